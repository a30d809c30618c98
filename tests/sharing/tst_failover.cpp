// High availability with the connection string alone: two windows on a plan
// whose server has a standby (made with pg_basebackup, changes replicated
// synchronously), both writing, while the primary dies and the standby is
// promoted. libpq's multi-host string with target_session_attrs=read-write
// finds the new primary; nothing a window was told was saved is lost, and
// both windows go on editing.
#include "mainwindow.h"
#include "plangrid.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "serverplanstore.h"
#include "sharedplan.h"
#include "sqlhelpers.h"
#include "testpostgres.h"
#include "testserveroptions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// One PC: its own folder, server connection and window.
struct Window {
    QTemporaryDir dir;
    RecordingMessages messages;
    std::unique_ptr<ServerPlanStore> server;
    std::unique_ptr<PlanStore> store;
    std::unique_ptr<SharedPlan> shared;
    std::unique_ptr<MainWindow> window;
};

} // namespace

class TestFailover : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void thePromotedStandbyTakesOverDuringWrites();

private:
    std::unique_ptr<Window> open(const QString& connection);
    // Renames the order in `row` through the window's name field; true when
    // the server took it (the window's server plan holds it right away).
    bool rename(Window& window, int row, const QString& name);

    TestPostgres m_primary;
    TestPostgres m_standby;
};

void TestFailover::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString whyNot;
    if (!startForQtDriver(m_primary, &whyNot))
        QSKIP(qPrintable(whyNot));
    QVERIFY2(m_standby.startStandby(m_primary, &whyNot), qPrintable(whyNot));
    // Every commit waits for the standby: what a window was told is saved
    // is on both.
    const QString primary = m_primary.connection();
    QString error;
    QVERIFY2(executeSql(primary, QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '*'"),
                        &error),
             qPrintable(error));
    QVERIFY(executeSql(primary, QStringLiteral("SELECT pg_reload_conf()")));
    QTRY_COMPARE_WITH_TIMEOUT(
        queryValue(primary, QStringLiteral("SELECT string_agg(sync_state, ',') FROM "
                                           "pg_stat_replication"))
            .toString(),
        QStringLiteral("sync"), 10000);
}

std::unique_ptr<Window> TestFailover::open(const QString& connection) {
    auto client = std::make_unique<Window>();
    ServerOptions options = quickServerOptions(connection, QStringLiteral("Ausfallsicher"));
    options.offlineFolder = client->dir.filePath(QStringLiteral("kopie"));
    options.connectTimeoutSeconds = 2;
    client->server = std::make_unique<ServerPlanStore>(options);
    client->store = std::make_unique<PlanStore>(client->dir.filePath(QStringLiteral("korvelund")));
    if (!openServerPlan(*client->server, client->messages))
        return client;
    client->shared = std::make_unique<SharedPlan>(*client->server, client->messages);
    client->store->setPersistence(client->shared.get());
    client->window = std::make_unique<MainWindow>(*client->store, client->messages);
    client->shared->attach(*client->window);
    client->window->resize(1000, 600);
    QSignalSpy started(client->window.get(), &MainWindow::startUpFinished);
    client->window->show();
    if (started.isEmpty() && !started.wait(5000))
        qWarning("start-up sequence did not finish");
    return client;
}

bool TestFailover::rename(Window& window, int row, const QString& name) {
    if (!window.server->mayWrite())
        return false;
    auto* grid = window.window->findChild<PlanGrid*>(QStringLiteral("stgClient"));
    grid->setCurrentCell(grid->currentCell().x(), row);
    auto* field = window.window->findChild<QLineEdit*>(QStringLiteral("edtOrderName"));
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
    return window.server->table().cell(0, row).contains("|" + name.toUtf8() + " (");
}

void TestFailover::thePromotedStandbyTakesOverDuringWrites() {
    const QString both = QStringLiteral("host=%1,%2 port=5432,5432 dbname=postgres user=postgres "
                                        "target_session_attrs=read-write")
                             .arg(m_primary.folder(), m_standby.folder());
    const auto a = open(both);
    const auto b = open(both);
    QVERIFY(a->window && b->window);
    QVERIFY(a->server->mayWrite() && b->server->mayWrite());
    QVERIFY(a->messages.isEmpty() && b->messages.isEmpty());

    // Each window writes rows of its own: A the first three, B the next
    // three. Kept: the name each row was last saved with.
    QMap<int, QString> saved;
    int edit = 0;
    const auto writeRound = [&] {
        ++edit;
        for (auto [window, first] : {std::pair{a.get(), 1}, std::pair{b.get(), 4}}) {
            const int row = first + edit % 3;
            const QString name = QStringLiteral("Stand %1").arg(edit);
            if (rename(*window, row, name))
                saved[row] = name;
        }
        QTest::qWait(20);
    };
    for (int round = 0; round < 10; ++round)
        writeRound();
    QCOMPARE(saved.size(), 6);

    // The primary dies in the middle of the writing; the standby is promoted.
    QSignalSpy aLost(a->server.get(), &ServerPlanStore::connectionLost);
    QSignalSpy bLost(b->server.get(), &ServerPlanStore::connectionLost);
    QSignalSpy aBack(a->server.get(), &ServerPlanStore::reconnected);
    QSignalSpy bBack(b->server.get(), &ServerPlanStore::reconnected);
    QVERIFY(m_primary.kill());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_standby.promote());
    while (clock.elapsed() < 15000 && (aBack.isEmpty() || bBack.isEmpty()))
        writeRound();
    qInfo("both windows were back on the promoted standby after %lld ms", clock.elapsed());
    QCOMPARE(aLost.count(), 1);
    QCOMPARE(bLost.count(), 1);
    QCOMPARE(aBack.count(), 1);
    QCOMPARE(bBack.count(), 1);
    const QMap<int, QString> beforeTheEnd = saved;
    for (int round = 0; round < 10; ++round)
        writeRound();
    // The writing went on: every row has a newer name now.
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        QVERIFY2(it.value() != beforeTheEnd.value(it.key()), qPrintable(it.value()));

    // Every name a window was told was saved stands on the new primary, and
    // both windows show it.
    ServerOptions options;
    options.connection = m_standby.connection();
    options.planName = QStringLiteral("Ausfallsicher");
    ServerPlanStore reader(options);
    QVERIFY2(reader.open(), qPrintable(reader.lastError()));
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        QVERIFY2(
            reader.table().cell(0, it.key()).contains("|" + it.value().toUtf8() + " ("),
            qPrintable(QStringLiteral("row %1: %2, not %3")
                           .arg(it.key())
                           .arg(QString::fromUtf8(reader.table().cell(0, it.key())), it.value())));
    }
    QTRY_COMPARE_WITH_TIMEOUT(a->store->table(), reader.table(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(b->store->table(), reader.table(), 3000);
    QVERIFY(
        queryValue(m_standby.connection(), QStringLiteral("SELECT pg_is_in_recovery()")).toBool() ==
        false);
}

QTEST_MAIN(TestFailover)
#include "tst_failover.moc"
