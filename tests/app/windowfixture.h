#pragma once

#include "plangrid.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "tfrmkorvelundform.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace korvelund::test {

// The real main window over a throw-away configuration folder, with message
// boxes recorded instead of shown.
class WindowFixture {
public:
    WindowFixture() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    QString folder() const { return m_dir.path() + QStringLiteral("/korvelund"); }
    QString ordersPath() const { return folder() + QStringLiteral("/ORDERS.TXT"); }
    QString settingsPath() const { return folder() + QStringLiteral("/INIFILE.INI"); }

    void writeFile(const QString& path, const QByteArray& bytes) const {
        QDir().mkpath(folder());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray settingsBytes() const { return readFile(settingsPath()); }
    QByteArray ordersBytes() const { return readFile(ordersPath()); }

    // Creates the window, shows it, and waits until the start-up sequence ran.
    TfrmKorvelundForm& start() {
        store = std::make_unique<PlanStore>(folder(), messages);
        window = std::make_unique<TfrmKorvelundForm>(*store, messages);
        window->resize(1200, 700);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("main window did not become active");
        for (int i = 0; i < 200 && !window->startUpDone(); ++i)
            QTest::qWait(10);
        return *window;
    }

    PlanTable& table() { return store->table(); }
    PlanGrid& grid() { return *window->stgClient; }
    QDate today() const { return QDate::currentDate(); }

    // The bytes that must be on disk for the table as it is.
    QByteArray expectedOrders() { return ordersFileContent(store->table()); }

    RecordingMessages messages;
    std::unique_ptr<PlanStore> store;
    std::unique_ptr<TfrmKorvelundForm> window;

private:
    QTemporaryDir m_dir;
};

} // namespace korvelund::test
