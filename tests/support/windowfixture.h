#pragma once

#include "mainwindow.h"
#include "plangrid.h"
#include "planmodel.h"
#include "planstore.h"
#include "recordingmessages.h"

#include "findcontrol.h"
#include "testfiles.h"

#include "anchoredpanel.h"
#include "ordercolorbox.h"
#include "updownbuttons.h"

#include <QAbstractItemModelTester>
#include <QByteArray>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace korvelund::test {

// The window's controls, found by their object names (the window keeps them
// private). Also stands in for the window where tests size or search it.
struct WindowControls {
    explicit WindowControls(MainWindow& form)
        : window(form) {}

    template <typename T> T* find(const char* name) const { return findControl<T>(window, name); }
    template <typename T> T findChild(const QString& name = {}) const {
        return window.findChild<T>(name);
    }
    int width() const { return window.width(); }
    int height() const { return window.height(); }
    void resize(int width, int height) { window.resize(width, height); }
    QString windowTitle() const { return window.windowTitle(); }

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

// What the window's line about its server says; empty while it is hidden.
inline QString serverStateLine(const QWidget& window) {
    auto* line = window.findChild<QWidget*>(QStringLiteral("pnlServerState"));
    auto* text = window.findChild<QLabel*>(QStringLiteral("lblServerState"));
    return line && text && !line->isHidden() ? text->text() : QString();
}

// Shows the window and waits until its start-up sequence has run; false
// when it did not within `timeoutMs`.
inline bool showAndWaitForStartUp(MainWindow& window, int timeoutMs = 5000) {
    QSignalSpy started(&window, &MainWindow::startUpFinished);
    window.show();
    return !started.isEmpty() || started.wait(timeoutMs);
}

// The real main window over a throw-away configuration folder, with message
// boxes recorded instead of shown.
class WindowFixture {
public:
    WindowFixture() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    QString folder() const { return m_home.planFolder(); }
    QString ordersPath() const { return m_home.ordersPath(); }
    QString settingsPath() const { return m_home.settingsPath(); }

    // Writes a file of the plan's folder (made first when missing).
    void writeFile(const QString& path, const QByteArray& bytes) const {
        QDir().mkpath(folder());
        QVERIFY(writeBytes(path, bytes));
    }
    QByteArray settingsBytes() const { return readBytes(settingsPath()); }
    QByteArray ordersBytes() const { return readBytes(ordersPath()); }

    // Creates the window, shows it, and waits until the start-up sequence ran.
    // `clock`, when given, is the store's today.
    WindowControls& start(Timeline::Clock clock = {}) {
        store = std::make_unique<PlanStore>(folder());
        store->setClock(std::move(clock));
        window = std::make_unique<MainWindow>(*store, messages);
        // Every command of every window test also checks the model's signals.
        modelTester = std::make_unique<QAbstractItemModelTester>(
            window->findChild<PlanModel*>(),
            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy started(window.get(), &MainWindow::startUpFinished);
        window->resize(1200, 700);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("main window did not become active");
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

    RecordingMessages messages;
    std::unique_ptr<PlanStore> store;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowControls> controls;
    std::unique_ptr<QAbstractItemModelTester> modelTester;

private:
    TemporaryConfigHome m_home;
};

} // namespace korvelund::test
