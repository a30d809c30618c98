/*
 * Runs the real main window in a test over a temporary folder and gives access to its files, its
 * table and its controls. A test may first put files into the folder, then calls start(), which
 * builds the store, the window, a model tester and the control lookup in that order and returns
 * once the start-up signal has come or a time limit has passed. Control goes in through
 * WindowControls as simulated input; results are read back from the store's table or as bytes from
 * disk. The accessors table(), grid() and expectedOrders() need start() to have run, because the
 * objects behind them do not exist earlier.
 */
#pragma once

#include "mainwindow.h"
#include "plangrid.h"
#include "planmodel.h"
#include "planstore.h"
#include "recordingmessages.h"

#include "anchoredpanel.h"
#include "ordercolorbox.h"
#include "updownbuttons.h"

#include <QAbstractItemModelTester>
#include <QByteArray>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace korvelund::test {

// The window's controls, found by their object names (the window keeps them
// private). Also stands in for the window where tests size or search it.
struct WindowControls {
    // The window must already have its child widgets, as the lookups below run during
    // construction, and it must outlive this object.
    explicit WindowControls(MainWindow& form)
        : window(form) {}

    // A missing control is reported by name but gives null, so tests that never touch it still
    // run.
    template <typename T> T* find(const char* name) const {
        T* control = window.findChild<T*>(QString::fromLatin1(name));
        if (!control)
            qWarning("no control %s", name);
        return control;
    }
    template <typename T> T findChild(const QString& name = {}) const {
        return window.findChild<T>(name);
    }
    int width() const { return window.width(); }
    int height() const { return window.height(); }
    void resize(int width, int height) { window.resize(width, height); }
    QString windowTitle() const { return window.windowTitle(); }

    // Has to stay the first member: members are initialised in the order of declaration, and each
    // pointer below is found through this reference.
    MainWindow& window;
    AnchoredPanel* pnlTop = find<AnchoredPanel>("pnlTop");
    PlanGrid* stgClient = find<PlanGrid>("stgClient");
    AnchoredPanel* pnlButton = find<AnchoredPanel>("pnlButton");
    QLabel* lblShowDate = find<QLabel>("lblShowDate");
    QLineEdit* edtShowDate = find<QLineEdit>("edtShowDate");
    QLabel* lblShowDateCur = find<QLabel>("lblShowDateCur");
    QLineEdit* edtShowDateCur = find<QLineEdit>("edtShowDateCur");
    QLabel* lblGridSize = find<QLabel>("lblGridSize");
    QLineEdit* edtGridSize = find<QLineEdit>("edtGridSize");
    UpDownButtons* UpDownGridSize = find<UpDownButtons>("UpDownGridSize");
    QPushButton* btnSortByStart = find<QPushButton>("btnSortByStart");
    QPushButton* btnSortByEnd = find<QPushButton>("btnSortByEnd");
    QPushButton* btnSortByDuration = find<QPushButton>("btnSortByDuration");
    QPushButton* btnSortByName = find<QPushButton>("btnSortByName");
    QLabel* lblOrderStart = find<QLabel>("lblOrderStart");
    QDateEdit* dtpOrderStart = find<QDateEdit>("dtpOrderStart");
    QLabel* lblOrderDuration = find<QLabel>("lblOrderDuration");
    QLineEdit* edtOrderDuration = find<QLineEdit>("edtOrderDuration");
    UpDownButtons* udwOrderDuration = find<UpDownButtons>("udwOrderDuration");
    QLabel* lblOrderName = find<QLabel>("lblOrderName");
    QLineEdit* edtOrderName = find<QLineEdit>("edtOrderName");
    QLabel* lblOrderColor = find<QLabel>("lblOrderColor");
    OrderColorBox* cbxOrderColor = find<OrderColorBox>("cbxOrderColor");
    QLabel* lblOrderPlace = find<QLabel>("lblOrderPlace");
    QLineEdit* edtOrderKind = find<QLineEdit>("edtOrderKind");
    QPushButton* btnNewOrder = find<QPushButton>("btnNewOrder");
    QPushButton* btnDelOrder = find<QPushButton>("btnDelOrder");
    QPushButton* btnViewInfo = find<QPushButton>("btnViewInfo");
};

// The real main window over a throw-away configuration folder, with message
// boxes recorded instead of shown.
class WindowFixture {
public:
    // Set before a window exists, for the whole process, so that dates and numbers come out in
    // German whatever the machine's locale is.
    WindowFixture() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    QString folder() const { return m_dir.path() + QStringLiteral("/korvelund"); }
    QString ordersPath() const { return folder() + QStringLiteral("/ORDERS.TXT"); }
    QString settingsPath() const { return folder() + QStringLiteral("/INIFILE.INI"); }

    // Creates the plan folder first, since the temporary directory starts without it. The path
    // should lie directly in that folder; no other one is made.
    void writeFile(const QString& path, const QByteArray& bytes) const {
        QDir().mkpath(folder());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file and an empty one both give empty bytes.
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray settingsBytes() const { return readFile(settingsPath()); }
    QByteArray ordersBytes() const { return readFile(ordersPath()); }

    // Creates the window, shows it, and waits until the start-up sequence ran.
    // `clock`, when given, is the store's today.
    WindowControls& start(Timeline::Clock clock = {}) {
        store = std::make_unique<PlanStore>(folder());
        // The clock is set before the window is built, so the start-up sequence already works with
        // the test's today.
        store->setClock(std::move(clock));
        window = std::make_unique<MainWindow>(*store, messages);
        // Every command of every window test also checks the model's signals.
        modelTester = std::make_unique<QAbstractItemModelTester>(
            window->findChild<PlanModel*>(),
            QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spy is attached before the window is shown, so a signal sent during show() or while
        // waiting for activation is not lost.
        QSignalSpy started(window.get(), &MainWindow::startUpFinished);
        window->resize(1200, 700);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("main window did not become active");
        // wait() looks only for a further signal, so one that has already arrived is checked for
        // first.
        if (started.isEmpty() && !started.wait(2000))
            qWarning("start-up sequence did not finish");
        controls = std::make_unique<WindowControls>(*window);
        return *controls;
    }

    const PlanTable& table() const { return store->table(); }
    PlanGrid& grid() { return *controls->stgClient; }
    // The store's today (its clock's, when the test gave one).
    QDate today() const { return store ? store->timeline().today() : QDate::currentDate(); }

    // The bytes that must be on disk for the table as it is.
    QByteArray expectedOrders() { return ordersFileContent(store->table()); }

    // The window holds references to the messages and the store. Members are destroyed in reverse
    // order, so both are declared before it, and the tester and the controls, which point into the
    // window, after it.
    RecordingMessages messages;
    std::unique_ptr<PlanStore> store;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowControls> controls;
    std::unique_ptr<QAbstractItemModelTester> modelTester;

private:
    QTemporaryDir m_dir;
};

} // namespace korvelund::test
