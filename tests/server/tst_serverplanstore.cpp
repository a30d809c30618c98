// The shared plan against a real PostgreSQL server, started for these tests
// in a throw-away cluster.
#include "offlinecopy.h"
#include "ordersfile.h"
#include "planchange.h"
#include "serverplanstore.h"
#include "serverschema.h"
#include "sqlhelpers.h"
#include "testfiles.h"
#include "testpostgres.h"
#include "testserveroptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <latch>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Puts the label in column 0 and the code in `days` day columns from `first` on: first 5 and days
// 5 fill columns 5 to 9. Cells outside that span keep what they held, so placing an order again in
// a used row leaves the old days standing unless the row is cleared first.
void placeOrder(PlanTable& table, int row, const QByteArray& label, int first, int days,
                const QByteArray& code = "255") {
    table.setCell(0, row, label);
    // The second condition cuts an order off at the table's last column, so a long one never
    // writes past it.
    for (int col = first; col < first + days && col < table.colCount(); ++col)
        table.setCell(col, row, code);
}

// Fills rows 1 to 3 only, so that tests can use the rows from 4 up as free ones. Every call gives
// the same plan, which lets a test compare a stored plan with a fresh call instead of keeping its
// own copy.
ServerPlan samplePlan() {
    ServerPlan plan;
    plan.baseDate = QDate(2025, 1, 10);
    plan.dayWidth = 12;
    placeOrder(plan.table, 1, "Maschine 1|Gehäuse links (15.01.2025 - 20.01.2025)", 5, 5);
    placeOrder(plan.table, 2, "Maschine 2|Welle", 8, 10, "65280");
    placeOrder(plan.table, 3, "Montage|Rahmen", 20, 3, "16711680");
    return plan;
}

// Looks at the label as well as the day cells of each row, but starts at row 1: whatever stands in
// row 0 does not count.
bool allCellsEmpty(const PlanTable& table) {
    for (int row = 1; row < table.rowCount(); ++row)
        for (const QByteArray& cell : table.rowCells(row))
            if (!cell.isEmpty())
                return false;
    return true;
}

} // namespace

// All tests share one server, so each one works in a plan, or a whole database, of its own;
// versions and row contents would otherwise run into each other. Stores are opened inside the
// tests and closed with them, which anIdleClientSendsNothing relies on when it counts connections.
// A test that kills the server has to restart it for those that follow.
class TestServerPlanStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fiveClientsSetUpANewDatabaseTogether();
    void aNewerSchemaIsNotTouched();
    void fillEmptyPlanKeepsTheFileBytes();
    void twoClientsWriteAtTheSameMoment_data();
    void twoClientsWriteAtTheSameMoment();
    void aChangeReachesTheOtherClientWithinASecond();
    void aBurstOfChangesAnnouncesOnlyItsRows();
    void theCopyHoldsTheServersPlanAfterABurst_data();
    void theCopyHoldsTheServersPlanAfterABurst();
    void theRollHappensOnceWithFiveClientsStartingTogether();
    void twentyClientsEditDifferentRowsAtOnce();
    void fiveClientsEditTheSameRowAtOnce();
    void noServerAndNoCopy();
    void serverKilledMidSession();
    void anIdleClientSendsNothing();
    void lossNoticedAndReturnFoundWithinTwoSeconds();

private:
    // The default is the database every cluster is created with. Tests about setting up the schema
    // name another one, because the first store opened here already leaves its tables behind.
    ServerOptions options(const QString& plan,
                          const QString& database = QStringLiteral("postgres")) const;
    // Hands the store back even when opening failed, with only a warning in the log. The caller
    // notices through its next comparison, not through a null pointer.
    std::unique_ptr<ServerPlanStore> openStore(const QString& plan);

    // The server is stopped and the folder of copies removed with the test object, after the
    // stores the tests hold in local variables are gone.
    TestPostgres m_server;
    QTemporaryDir m_copies;
};

ServerOptions TestServerPlanStore::options(const QString& plan, const QString& database) const {
    return quickServerOptions(m_server.connection(database), plan);
}

std::unique_ptr<ServerPlanStore> TestServerPlanStore::openStore(const QString& plan) {
    auto store = std::make_unique<ServerPlanStore>(options(plan));
    if (!store->open())
        qWarning("open: %s", qPrintable(store->lastError()));
    return store;
}

void TestServerPlanStore::initTestCase() {
    QString whyNot;
    // A skip in initTestCase skips all tests of the class, so a machine where no such server can
    // be started reports the reason once instead of a row of failures.
    if (!startForQtDriver(m_server, &whyNot))
        QSKIP(qPrintable(whyNot));
    QVERIFY(m_copies.isValid());
}

void TestServerPlanStore::fiveClientsSetUpANewDatabaseTogether() {
    const QString database = QStringLiteral("neu");
    QVERIFY(m_server.createDatabase(database));

    constexpr int Clients = 5;
    // Nobody passes the latch before all five threads have reached it, so the calls to open()
    // really meet on a database that has no schema yet.
    std::latch start(Clients);
    // Each thread writes only the element with its own number, and the test reads the arrays after
    // wait() has returned, so no lock is needed.
    bool opened[Clients] = {};
    bool isNew[Clients] = {};
    bool empty[Clients] = {};
    QList<QThread*> threads;
    for (int i = 0; i < Clients; ++i) {
        // `i` is captured by value because the loop goes on counting while the threads run. The
        // store is made inside the thread since a Qt SQL connection may be used only in the thread
        // that created it.
        threads << QThread::create([&, i] {
            // They wait for each other's set-up as long as it takes: what is
            // tested is that it runs once, not how long a start may wait.
            ServerOptions patient = options(QStringLiteral("Plan"), database);
            patient.limits.lockTimeoutMs = 60000;
            ServerPlanStore store(patient);
            start.arrive_and_wait();
            opened[i] = store.open();
            if (!opened[i])
                qWarning("client %d: %s", i, qPrintable(store.lastError()));
            // All five must see the plan as new, not just the one that created it: new means that
            // nobody has filled it yet.
            isNew[i] = store.isNewPlan();
            empty[i] = allCellsEmpty(store.table());
        });
        threads.last()->start();
    }
    for (QThread* thread : std::as_const(threads)) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    for (int i = 0; i < Clients; ++i) {
        QVERIFY(opened[i]);
        QVERIFY(isNew[i]);
        QVERIFY(empty[i]);
    }
    // The format and the level are kept in two tables and compared with two different numbers.
    // Anything a second set-up had added would show in the counts below, as another plan or as
    // more than 49 rows.
    const QString connection = m_server.connection(database);
    QCOMPARE(queryNumber(connection, QStringLiteral("SELECT max(version) FROM "
                                                    "korvelund.schema_version")),
             ServerSchema::compatibleFormat());
    QCOMPARE(queryNumber(connection, QStringLiteral("SELECT max(level) FROM "
                                                    "korvelund.schema_level")),
             ServerSchema::currentVersion());
    QCOMPARE(queryNumber(connection, QStringLiteral("SELECT count(*) FROM korvelund.plans")), 1);
    QCOMPARE(queryNumber(connection, QStringLiteral("SELECT count(*) FROM korvelund.plan_rows")),
             49);
}

// Builds by hand a schema that holds nothing but a version number, one above the number this
// program knows. Because it is derived from currentVersion(), the test stays right when that
// number grows.
void TestServerPlanStore::aNewerSchemaIsNotTouched() {
    const QString database = QStringLiteral("neuer");
    QVERIFY(m_server.createDatabase(database));
    const QString connection = m_server.connection(database);
    QVERIFY(executeSql(connection, QStringLiteral("CREATE SCHEMA korvelund")));
    QVERIFY(executeSql(connection,
                       QStringLiteral("CREATE TABLE korvelund.schema_version (version integer)")));
    QVERIFY(executeSql(connection, QStringLiteral("INSERT INTO korvelund.schema_version VALUES "
                                                  "(%1)")
                                       .arg(ServerSchema::currentVersion() + 1)));

    // The spy stands before the first open(), so that a reconnect at any time later in the test is
    // counted.
    ServerPlanStore store(options(QStringLiteral("Plan"), database));
    QSignalSpy back(&store, &ServerPlanStore::reconnected);
    QVERIFY(!store.open());
    QVERIFY(!store.isOnline());
    QCOMPARE(store.lastError(), QStringLiteral("Die Datenbank hat ein neueres Format (Version %1); "
                                               "bitte Korvelund aktualisieren")
                                    .arg(ServerSchema::currentVersion() + 1));
    QCOMPARE(store.lastFailure(), ServerFailure::NewerSchema);
    QVERIFY(!store.lastFailureHeals());
    // Still the one table made above: open() has to read the version before it creates anything,
    // or its own tables would be counted here.
    QCOMPARE(queryNumber(connection, QStringLiteral("SELECT count(*) FROM pg_tables WHERE "
                                                    "schemaname = 'korvelund'")),
             1);
    // Waiting does not mend it, so it is not tried again: even once the
    // cause is gone, the store stays away until asked (200 ms between tries).
    QVERIFY(executeSql(connection, QStringLiteral("DROP SCHEMA korvelund CASCADE")));
    // Long enough for about five tries at 200 ms, so a store that did keep trying would have come
    // back by now.
    QTest::qWait(1000);
    QCOMPARE(back.count(), 0);
    QVERIFY(!store.isOnline());
    // An explicit open() starts afresh: it finds no schema after the DROP, sets one up and goes
    // online.
    QVERIFY(store.open());
    QVERIFY(store.isOnline());
}

void TestServerPlanStore::fillEmptyPlanKeepsTheFileBytes() {
    ServerPlan local = samplePlan();
    // Bytes that are not UTF-8, umlauts, and a row wider than the plan.
    local.table.setCell(0, 5, QByteArray("Gr\xfc\x70pe|\xc3\xa4\xc3\xb6\xc3\xbc\xff", 14));
    // The table is widened before the cell is set. Columns count from 0, so 799 is the last of
    // 800, and the stored plan must keep it.
    local.table.setColCount(800);
    local.table.setCell(799, 6, "16777215");

    auto first = openStore(QStringLiteral("Bytes"));
    QVERIFY(first->isOnline());
    // Opening an unknown plan name creates the plan, empty and marked as new. The mark goes with
    // the fill, as checked below.
    QVERIFY(first->isNewPlan());
    QVERIFY(allCellsEmpty(first->table()));
    QCOMPARE(first->fillEmptyPlan(local).outcome, ServerWriteResult::Outcome::Written);
    QVERIFY(!first->isNewPlan());

    // A second store has nothing in memory from the first, so what it shows was read back from the
    // server.
    auto second = openStore(QStringLiteral("Bytes"));
    QCOMPARE(second->ordersFileBytes(), ordersFileContent(local.table));
    QCOMPARE(second->baseDate(), local.baseDate);
    QCOMPARE(second->dayWidth(), local.dayWidth);
    QCOMPARE(second->version(), first->version());

    // The test does not create the `export` folder; the export has to do so. It answers with an
    // error text, and an empty one means success.
    const QString exported = m_copies.filePath(QStringLiteral("export/ORDERS.TXT"));
    QCOMPARE(second->exportOrdersFile(exported), QString());
    QCOMPARE(readBytes(exported), ordersFileContent(local.table));

    // Only into an empty plan: what is there stays.
    const ServerWriteResult again = second->fillEmptyPlan(samplePlan());
    // Refused although this store could write: isNewPlan() is over once anyone has filled the
    // plan. The third store then shows that the sample plan left no trace.
    QCOMPARE(again.outcome, ServerWriteResult::Outcome::Refused);
    QVERIFY2(again.message.contains(QStringLiteral("„Bytes“")), qPrintable(again.message));
    auto third = openStore(QStringLiteral("Bytes"));
    QCOMPARE(third->ordersFileBytes(), ordersFileContent(local.table));
}

void TestServerPlanStore::twoClientsWriteAtTheSameMoment_data() {
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("secondRow");
    // The expected outcome is a column of its own, so one test body serves both cases and branches
    // on it at the end.
    QTest::addColumn<ServerWriteResult::Outcome>("secondOutcome");

    // Changes to different rows never refuse each other: both are written as
    // they were, and the second client gets the first one's row along.
    QTest::newRow("different rows") << 2 << 4 << ServerWriteResult::Outcome::Written;
    QTest::newRow("same row") << 2 << 2 << ServerWriteResult::Outcome::Conflict;
}

void TestServerPlanStore::twoClientsWriteAtTheSameMoment() {
    QFETCH(int, firstRow);
    QFETCH(int, secondRow);
    QFETCH(ServerWriteResult::Outcome, secondOutcome);

    // The data tag is part of the plan's name, because the second run would otherwise find the
    // plan already filled and its fill refused.
    const QString plan = QStringLiteral("Gleichzeitig %1").arg(QTest::currentDataTag());
    auto seed = openStore(plan);
    QCOMPARE(seed->fillEmptyPlan(samplePlan()).outcome, ServerWriteResult::Outcome::Written);

    // Both read the same plan, then both write before either hears of the other.
    auto first = openStore(plan);
    auto second = openStore(plan);
    // Both edits start from this version. Each written change adds one to it and a refused one
    // adds nothing, which is what the version checks below count on.
    const qint64 readVersion = first->version();
    QCOMPARE(second->version(), readVersion);

    PlanTable firstEdit = first->table();
    placeOrder(firstEdit, firstRow, "Büro|Erster", 30, 4);
    PlanTable secondEdit = second->table();
    placeOrder(secondEdit, secondRow, "Schicht|Zweiter", 40, 6, "128");

    // The two writes follow each other without the test running the event loop in between, so the
    // second store still holds the old version when it writes.
    const ServerWriteResult firstResult = first->writeTable(firstEdit);
    const ServerWriteResult secondResult = second->writeTable(secondEdit);
    QCOMPARE(firstResult.outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(secondResult.outcome, secondOutcome);
    // Holds in both cases: whether written or in conflict, the result names the rows that others
    // changed in the meantime.
    QVERIFY(secondResult.otherRows.contains(firstRow));

    auto reader = openStore(plan);
    // The first change always survives.
    QCOMPARE(reader->table().rowCells(firstRow), firstEdit.rowCells(firstRow));
    if (secondOutcome == ServerWriteResult::Outcome::Written) {
        QCOMPARE(reader->table().rowCells(secondRow), secondEdit.rowCells(secondRow));
        QCOMPARE(reader->version(), readVersion + 2);
        // No waiting is needed here, since the second store took over the first one's row during
        // its own write.
        QCOMPARE(second->ordersFileBytes(), reader->ordersFileBytes());
        return;
    }
    // The second client is told what the first one did and sees it now;
    // nothing of its own was written, and it can write it again on purpose.
    QVERIFY2(secondResult.message.contains(QStringLiteral("Zeile %1").arg(firstRow)),
             qPrintable(secondResult.message));
    QVERIFY(secondResult.message.contains(QStringLiteral("Büro|Erster")));
    // One up for the first change only; the conflicting write used no version.
    QCOMPARE(reader->version(), readVersion + 1);
    QCOMPARE(second->table().rowCells(firstRow), firstEdit.rowCells(firstRow));
    QCOMPARE(second->version(), reader->version());

    // The new edit has to start from the store's table as it is now. It therefore keeps the first
    // client's days 30 to 33 beside its own 40 to 45, and only the label is replaced.
    PlanTable onPurpose = second->table();
    placeOrder(onPurpose, secondRow, "Schicht|Zweiter", 40, 6, "128");
    QCOMPARE(second->writeTable(onPurpose).outcome, ServerWriteResult::Outcome::Written);
    auto later = openStore(plan);
    QCOMPARE(later->table().cell(0, secondRow), QByteArray("Schicht|Zweiter"));
}

void TestServerPlanStore::aChangeReachesTheOtherClientWithinASecond() {
    // Quotes and a backslash in the name reach the server as text, never as SQL.
    const QString plan = QStringLiteral("Halle 'Süd' \\ Live");
    auto writer = openStore(plan);
    // The dollar quotes let the query hold the apostrophes and the backslash just as they are, so
    // the name is compared without any escaping of its own.
    QCOMPARE(queryNumber(m_server.connection(),
                         QStringLiteral("SELECT count(*) FROM korvelund.plans WHERE name = "
                                        "$$Halle 'Süd' \\ Live$$")),
             1);
    QCOMPARE(writer->fillEmptyPlan(samplePlan()).outcome, ServerWriteResult::Outcome::Written);
    // Opened after the fill, so the fill is part of what it loads and not a change it announces.
    // That is why exactly one signal is expected later.
    auto watcher = openStore(plan);
    QSignalSpy watcherSpy(watcher.get(), &ServerPlanStore::planChanged);
    QSignalSpy writerSpy(writer.get(), &ServerPlanStore::planChanged);

    PlanTable edit = writer->table();
    placeOrder(edit, 7, "Versand|Palette", 12, 3);
    QCOMPARE(writer->writeTable(edit).outcome, ServerWriteResult::Outcome::Written);

    QTRY_COMPARE_WITH_TIMEOUT(watcherSpy.count(), 1, 1000);
    QCOMPARE(watcherSpy.at(0).at(0).value<QList<int>>(), QList<int>{7});
    QCOMPARE(watcherSpy.at(0).at(1).toBool(), false);
    QCOMPARE(watcher->ordersFileBytes(), ordersFileContent(edit));
    QCOMPARE(watcher->version(), writer->version());
    // The writer already has its own change: its own notification is not news.
    QTest::qWait(200);
    // The count is 0 from the start, so checking it without the wait before would pass even if a
    // signal were still on its way.
    QCOMPARE(writerSpy.count(), 0);

    QCOMPARE(writer->writeDayWidth(20).outcome, ServerWriteResult::Outcome::Written);
    QTRY_COMPARE_WITH_TIMEOUT(watcher->dayWidth(), 20, 1000);
    // The same width again is no change: every window stores its width at start.
    const qint64 widthVersion = writer->version();
    // "Written" here means that the server holds the wanted width, not that a new version was
    // made. Code that waits for a higher version after such a write would wait in vain.
    QCOMPARE(writer->writeDayWidth(20).outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(writer->version(), widthVersion);
    // A fresh store asks the server itself, so a version that rose there without the writer
    // noticing would be found too.
    QCOMPARE(openStore(plan)->version(), widthVersion);
}

// Five quick changes by another client: the watcher reads and announces
// exactly the rows they changed, each once it is there.
void TestServerPlanStore::aBurstOfChangesAnnouncesOnlyItsRows() {
    const QString plan = QStringLiteral("Serie");
    auto writer = openStore(plan);
    QCOMPARE(writer->fillEmptyPlan(samplePlan()).outcome, ServerWriteResult::Outcome::Written);
    auto watcher = openStore(plan);
    QSignalSpy changed(watcher.get(), &ServerPlanStore::planChanged);
    // Row 2 comes twice, so five changes announce four different rows.
    const QList<int> rows{2, 9, 4, 2, 30};
    for (int i = 0; i < rows.size(); ++i) {
        // Each edit starts from the writer's current table; starting from an older one would take
        // the earlier orders out again.
        PlanTable edit = writer->table();
        placeOrder(edit, rows[i], "Serie|Teil " + QByteArray::number(i), 10 + i, 4);
        QCOMPARE(writer->writeTable(edit).outcome, ServerWriteResult::Outcome::Written);
    }
    QTRY_COMPARE_WITH_TIMEOUT(watcher->version(), writer->version(), 2000);
    // How many signals arrive is left open, because the watcher may read several changes in one
    // go. Only the rows of all signals together are compared, and no signal may come without rows.
    QSet<int> announced;
    for (const QList<QVariant>& signal : std::as_const(changed)) {
        const QList<int> some = signal.at(0).value<QList<int>>();
        QVERIFY(!some.isEmpty());
        announced.unite(QSet<int>(some.begin(), some.end()));
    }
    QCOMPARE(announced, QSet<int>(rows.begin(), rows.end()));
    QCOMPARE(watcher->ordersFileBytes(), writer->ordersFileBytes());
}

// The watcher's offline copy is written once after a burst of other
// clients' changes (`delay` later), or at once when the watcher ends before
// that: either way it holds the server's plan as last seen.
void TestServerPlanStore::theCopyHoldsTheServersPlanAfterABurst_data() {
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("endsBefore");
    // 200 ms passes well within the wait at the end of the test. 60000 ms lies far beyond it, so
    // in the second case only the end of the watcher can have written the copy.
    QTest::addRow("written after the burst") << 200 << false;
    QTest::addRow("the watcher ends before the delay") << 60000 << true;
}

void TestServerPlanStore::theCopyHoldsTheServersPlanAfterABurst() {
    QFETCH(int, delayMs);
    QFETCH(bool, endsBefore);
    const QString plan = QStringLiteral("Kopie nach Serie %1").arg(delayMs);
    auto writer = openStore(plan);
    QCOMPARE(writer->fillEmptyPlan(samplePlan()).outcome, ServerWriteResult::Outcome::Written);
    ServerOptions withCopy = options(plan);
    // The delay in the folder's name keeps the two runs apart; the second would otherwise find the
    // copy of the first.
    withCopy.offlineFolder = m_copies.filePath(QStringLiteral("serie-%1").arg(delayMs));
    withCopy.offlineCopyDelayMs = delayMs;
    auto watcher = std::make_unique<ServerPlanStore>(withCopy);
    QVERIFY(watcher->open());
    const QString copyPath = withCopy.offlineFolder + QStringLiteral("/ORDERS.TXT");
    // Reads the file anew at each call, which the repeated comparison below needs: a value read
    // once would never change.
    const auto copied = [&copyPath] { return readBytes(copyPath); };
    for (int row = 1; row <= 6; ++row) {
        PlanTable edit = writer->table();
        placeOrder(edit, row, "Serie|Kopie " + QByteArray::number(row), 3 * row, 5);
        QCOMPARE(writer->writeTable(edit).outcome, ServerWriteResult::Outcome::Written);
        // The day width changes in the middle of the burst.
        if (row == 3)
            QCOMPARE(writer->writeDayWidth(17).outcome, ServerWriteResult::Outcome::Written);
    }
    QTRY_COMPARE_WITH_TIMEOUT(watcher->version(), writer->version(), 2000);
    const QByteArray server = writer->ordersFileBytes();
    QCOMPARE(watcher->ordersFileBytes(), server);
    if (endsBefore) {
        // Checks the starting point: if the copy were already up to date, ending the watcher would
        // prove nothing.
        QVERIFY(copied() != server);
        watcher.reset();
        QCOMPARE(copied(), server);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(copied(), server, 3000);
    }
    QStringList problems;
    // Loaded the way a program would load it, because ORDERS.TXT alone does not show whether the
    // width and the base date were saved with it. The width must be 17 from the middle of the
    // burst, not the sample's 12.
    const std::optional<ServerPlan> copy = OfflineCopy(withCopy.offlineFolder).load(problems);
    QVERIFY2(copy && problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(copy->dayWidth, 17);
    QCOMPARE(copy->baseDate, writer->baseDate());
}

void TestServerPlanStore::theRollHappensOnceWithFiveClientsStartingTogether() {
    const QString plan = QStringLiteral("Rollen");
    // Asked once and used by all threads and checks, so a test running over midnight still counts
    // from one day.
    const QDate today = QDate::currentDate();
    ServerPlan seed;
    seed.baseDate = today.addDays(-100);
    // The order's first day is 30 days before today: the roll stops with it in
    // day column 2, after 68 days.
    placeOrder(seed.table, 4, "Lager|Inventur", 70, 5);
    {
        auto seeder = openStore(plan);
        QCOMPARE(seeder->fillEmptyPlan(seed).outcome, ServerWriteResult::Outcome::Written);
    }
    // Read by a store of its own after the seeder is closed; the one roll must raise it by exactly
    // one.
    const qint64 seededVersion = openStore(plan)->version();

    constexpr int Clients = 5;
    std::latch start(Clients);
    int days[Clients] = {};
    QByteArray bytes[Clients];
    QList<QThread*> threads;
    for (int i = 0; i < Clients; ++i) {
        threads << QThread::create([&, i] {
            ServerPlanStore store(options(plan));
            if (!store.open())
                return;
            start.arrive_and_wait();
            // Returns the days this client itself rolled. All five loaded the plan with its old
            // date, so those who come too late must find that out from the server and return 0
            // instead of rolling another 68 days.
            days[i] = store.rollStartDate(today);
            bytes[i] = store.ordersFileBytes();
        });
        threads.last()->start();
    }
    for (QThread* thread : std::as_const(threads)) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }

    // One client reports 68 and the other four report 0; two that had both rolled would fail here
    // even if the plan looked right.
    QCOMPARE(std::count(std::begin(days), std::end(days), 68), 1);
    QCOMPARE(std::count(std::begin(days), std::end(days), 0), Clients - 1);
    auto after = openStore(plan);
    QCOMPARE(after->version(), seededVersion + 1);
    // 100 days back less the 68 rolled leaves 32. The order's cells move from columns 70 to 74 to
    // columns 2 to 6, so column 7 must be empty.
    QCOMPARE(after->baseDate(), today.addDays(-32));
    QCOMPARE(after->table().cell(2, 4), QByteArray("255"));
    QCOMPARE(after->table().cell(6, 4), QByteArray("255"));
    QVERIFY(after->table().cell(7, 4).isEmpty());
    // Every client shows the rolled plan.
    for (const QByteArray& seen : bytes)
        QCOMPARE(seen, after->ordersFileBytes());
}

void TestServerPlanStore::twentyClientsEditDifferentRowsAtOnce() {
    const QString plan = QStringLiteral("Zwanzig");
    {
        auto seeder = openStore(plan);
        QCOMPARE(seeder->fillEmptyPlan(samplePlan()).outcome, ServerWriteResult::Outcome::Written);
    }
    const qint64 seeded = openStore(plan)->version();

    // Each client edits a row of its own, again and again, all at the same time.
    constexpr int Clients = 20;
    constexpr int Edits = 5;
    std::latch start(Clients);
    // One list and one label per client, each touched by its own thread only and read after all
    // have ended.
    QList<ServerWriteResult::Outcome> outcomes[Clients];
    QByteArray lastLabel[Clients];
    QList<QThread*> threads;
    for (int i = 0; i < Clients; ++i) {
        threads << QThread::create([&, i] {
            ServerPlanStore store(options(plan));
            const bool opened = store.open();
            // Arrives even when opening failed, since the other 19 would wait at the latch for
            // ever otherwise. The missing outcomes then fail the comparison at the end.
            start.arrive_and_wait();
            if (!opened)
                return;
            // Rows 10 to 29, clear of the sample's orders in rows 1 to 3.
            const int row = 10 + i;
            for (int edit = 0; edit < Edits; ++edit) {
                // Fetched again for every edit, as each write may have brought in rows of other
                // clients.
                PlanTable table = store.table();
                lastLabel[i] =
                    "Platz " + QByteArray::number(i) + "|Änderung " + QByteArray::number(edit);
                // The order starts one day later with each edit, and placeOrder only adds cells;
                // without clearing, the days of earlier edits would stay.
                table.clearRow(row);
                placeOrder(table, row, lastLabel[i], 5 + edit, 3 + i % 4);
                outcomes[i].append(store.writeTable(table).outcome);
            }
        });
        threads.last()->start();
    }
    for (QThread* thread : std::as_const(threads)) {
        QVERIFY(thread->wait(120000));
        delete thread;
    }
    // No refusal, nothing lost: every edit written as it was, and the plan
    // holds each client's last one.
    auto after = openStore(plan);
    for (int i = 0; i < Clients; ++i) {
        QCOMPARE(outcomes[i],
                 QList<ServerWriteResult::Outcome>(Edits, ServerWriteResult::Outcome::Written));
        const int row = 10 + i;
        QCOMPARE(after->table().cell(0, row), lastLabel[i]);
        // The last edit, number 4, starts in column 9. Column 8 was filled by the edit before it
        // and must be empty again.
        QCOMPARE(after->table().cell(5 + Edits - 1, row), QByteArray("255"));
        QVERIFY(after->table().cell(5 + Edits - 2, row).isEmpty());
    }
    // 20 clients with 5 edits each make exactly 100 new versions: none was merged, repeated or
    // dropped.
    QCOMPARE(after->version(), seeded + Clients * Edits);
    QCOMPARE(after->table().rowCells(2), samplePlan().table.rowCells(2));
}

void TestServerPlanStore::fiveClientsEditTheSameRowAtOnce() {
    const QString plan = QStringLiteral("Eine Zeile");
    {
        auto seeder = openStore(plan);
        QCOMPARE(seeder->fillEmptyPlan(samplePlan()).outcome, ServerWriteResult::Outcome::Written);
    }
    constexpr int Clients = 5;
    std::latch start(Clients);
    ServerWriteResult results[Clients];
    QList<QThread*> threads;
    for (int i = 0; i < Clients; ++i) {
        threads << QThread::create([&, i] {
            ServerPlanStore store(options(plan));
            const bool opened = store.open();
            // Read and edited before the latch, so all five changes rest on the same state of row
            // 3 and only one of them can still fit when it is written.
            PlanTable table = store.table();
            placeOrder(table, 3, "Montage|Fassung " + QByteArray::number(i), 20, 3);
            start.arrive_and_wait();
            if (opened)
                results[i] = store.writeTable(table);
        });
        threads.last()->start();
    }
    for (QThread* thread : std::as_const(threads)) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    // One is written; each of the others is told what it met, and nothing of it is written.
    int written = -1;
    // Which client wins is left to chance. `written` keeps its number and is still -1 when the
    // first success is met, so a second success fails at once.
    for (int i = 0; i < Clients; ++i) {
        if (results[i].outcome == ServerWriteResult::Outcome::Written) {
            QCOMPARE(written, -1);
            written = i;
            continue;
        }
        QCOMPARE(results[i].outcome, ServerWriteResult::Outcome::Conflict);
        QVERIFY2(results[i].message.contains(QStringLiteral("Zeile 3")),
                 qPrintable(results[i].message));
    }
    QVERIFY(written >= 0);
    // Comparing the label is enough to tell the winner, as all five place the same days.
    QCOMPARE(openStore(plan)->table().cell(0, 3), "Montage|Fassung " + QByteArray::number(written));
}

void TestServerPlanStore::noServerAndNoCopy() {
    ServerOptions unreachable = options(QStringLiteral("Plan"));
    // A host that is a path means a socket folder to the PostgreSQL client library. This one does
    // not exist, so the connection fails at once and without any network.
    unreachable.connection = QStringLiteral("host=%1 port=1 user=postgres")
                                 .arg(m_copies.filePath(QStringLiteral("kein-server")));
    unreachable.offlineFolder = m_copies.filePath(QStringLiteral("keine-kopie"));
    ServerPlanStore store(unreachable);
    // With neither server nor copy there is nothing to show, so open() fails. With a copy it
    // succeeds, as the next test shows.
    QVERIFY(!store.open());
    QVERIFY(!store.isOnline());
    QVERIFY2(store.lastError().contains(QStringLiteral("nicht erreichbar")),
             qPrintable(store.lastError()));
    QCOMPARE(store.write(PlanChange{{{1, {{"A|B"}, 1}}}, {}, 2, {}}).outcome,
             ServerWriteResult::Outcome::Offline);
}

void TestServerPlanStore::serverKilledMidSession() {
    const QString plan = QStringLiteral("Ausfall");
    ServerOptions withCopy = options(plan);
    withCopy.offlineFolder = m_copies.filePath(QStringLiteral("kopie"));
    ServerPlanStore store(withCopy);
    QVERIFY(store.open());
    QCOMPARE(store.fillEmptyPlan(samplePlan()).outcome, ServerWriteResult::Outcome::Written);
    // Kept as the measure for everything below: the refused edit must show neither in the store,
    // nor in the copy, nor after the reconnect.
    const QByteArray shown = store.ordersFileBytes();

    QSignalSpy lost(&store, &ServerPlanStore::connectionLost);
    QSignalSpy back(&store, &ServerPlanStore::reconnected);
    QVERIFY(m_server.kill());

    PlanTable edit = store.table();
    placeOrder(edit, 9, "Büro|Verloren?", 30, 2);
    // Written right after the kill, before the test has run the event loop to hear of the loss:
    // the write itself must end as Offline and leave the shown plan alone.
    const ServerWriteResult refused = store.writeTable(edit);
    QCOMPARE(refused.outcome, ServerWriteResult::Outcome::Offline);
    QVERIFY(!refused.message.isEmpty());
    QCOMPARE(store.ordersFileBytes(), shown);
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    QVERIFY(!store.isOnline());
    // The last plan seen is on disk, in the orders file's bytes.
    const QString copy = withCopy.offlineFolder + QStringLiteral("/ORDERS.TXT");
    QCOMPARE(readBytes(copy), shown);
    // Only its owner may enter the copy's folder.
    QCOMPARE(QFileInfo(withCopy.offlineFolder).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                  QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    QVERIFY(QFileInfo(withCopy.offlineFolder)
                .permissions()
                .testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!store.offlineNotice().isEmpty());
    // The sample's base date is long past, so the 0 comes from being offline and not from a plan
    // that is up to date.
    QCOMPARE(store.rollStartDate(QDate::currentDate()), 0);

    // A program started while the server is away shows the copy, read-only.
    const QDateTime copied = QFileInfo(copy).lastModified();
    // Stands for a second start of the program, with the same options and folder while `store` is
    // still alive.
    ServerPlanStore restarted(withCopy);
    // True although there is no server: open() says that there is a plan to show. Whether it can
    // be changed is told by isOnline().
    QVERIFY(restarted.open());
    QVERIFY(!restarted.isOnline());
    // It says that it shows a copy, and from when.
    QVERIFY(restarted.isShowingCopy());
    // The first store went offline too, but it shows the plan it had loaded from the server and
    // not one read from disk.
    QVERIFY(!store.isShowingCopy());
    QCOMPARE(restarted.copyTime(), copied);
    QCOMPARE(restarted.lastFailure(), ServerFailure::Unreachable);
    QVERIFY(restarted.lastFailureHeals());
    QCOMPARE(restarted.ordersFileBytes(), shown);
    QCOMPARE(restarted.baseDate(), samplePlan().baseDate);
    QCOMPARE(restarted.dayWidth(), samplePlan().dayWidth);
    QCOMPARE(restarted.writeTable(edit).outcome, ServerWriteResult::Outcome::Offline);
    QSignalSpy restartedBack(&restarted, &ServerPlanStore::reconnected);

    QVERIFY(m_server.restart());
    // Nobody calls open() again; both stores have to find the server by their own repeated tries.
    QTRY_COMPARE_WITH_TIMEOUT(back.count(), 1, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(restartedBack.count(), 1, 15000);
    QVERIFY(store.isOnline());
    QVERIFY(store.offlineNotice().isEmpty());
    // The edit refused while offline was not kept and sent later. It is written only when asked
    // for again below.
    QCOMPARE(store.ordersFileBytes(), shown);

    // Both follow the plan again.
    QSignalSpy restartedChanged(&restarted, &ServerPlanStore::planChanged);
    QCOMPARE(store.writeTable(edit).outcome, ServerWriteResult::Outcome::Written);
    QTRY_COMPARE_WITH_TIMEOUT(restartedChanged.count(), 1, 1000);
    QCOMPARE(restarted.ordersFileBytes(), ordersFileContent(edit));
}

void TestServerPlanStore::anIdleClientSendsNothing() {
    // The program's own intervals, not the quicker ones of the other tests.
    ServerOptions defaults;
    // Options filled in by hand, because options() would bring the shorter intervals and with them
    // statements during the wait.
    defaults.connection = m_server.connection();
    defaults.planName = QStringLiteral("Ruhig");
    ServerPlanStore idle(defaults);
    QVERIFY(idle.open());
    // query_start is the time a connection's last statement began. The query counts the program's
    // connections that have been silent for longer than the given time, so any store left open by
    // another test would be counted as well.
    const QString asked = QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                         "application_name LIKE 'korvelund@%' AND "
                                         "query_start < now() - interval '%1 milliseconds'");
    // Its last statement was the loading; for two and a half seconds after
    // that the server hears nothing from it.
    QTest::qWait(2500);
    // 2400 ms asked for after a wait of 2500 leaves 100 ms of room. Any statement sent during the
    // wait would reset the time and make the count 0.
    QCOMPARE(queryNumber(m_server.connection(), asked.arg(2400)), 1);
    QVERIFY(idle.isOnline());
    // Yet it still hears the others.
    QSignalSpy changed(&idle, &ServerPlanStore::planChanged);
    // Opening the writer and its edit must reach the idle store as a single change, heard through
    // the notification and not by asking.
    auto writer = openStore(defaults.planName);
    PlanTable edit = writer->table();
    placeOrder(edit, 1, "Büro|Post", 3, 2);
    QCOMPARE(writer->writeTable(edit).outcome, ServerWriteResult::Outcome::Written);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 1000);
}

void TestServerPlanStore::lossNoticedAndReturnFoundWithinTwoSeconds() {
    // The default intervals again, since the time they allow is what is tested here.
    ServerOptions defaults;
    defaults.connection = m_server.connection();
    defaults.planName = QStringLiteral("Schnell zurück");
    ServerPlanStore store(defaults);
    QVERIFY(store.open());
    QSignalSpy lost(&store, &ServerPlanStore::connectionLost);
    QSignalSpy back(&store, &ServerPlanStore::reconnected);

    QVERIFY(m_server.kill());
    // The two seconds run from the moment kill() has returned, with no write in between that could
    // uncover the loss: the store has to notice it by itself.
    QTRY_VERIFY_WITH_TIMEOUT(lost.count() == 1, 2000);
    QVERIFY(!store.isOnline());
    QVERIFY(store.lastFailureHeals());
    QVERIFY(m_server.restart());
    QTRY_VERIFY_WITH_TIMEOUT(back.count() == 1, 2000);
    // Being connected again is not enough; the store must also allow changes without a new open().
    QVERIFY(store.mayWrite());
}

// Runs the tests with an event loop but without a display, which notifications and timers need and
// a build machine may lack.
QTEST_GUILESS_MAIN(TestServerPlanStore)
#include "tst_serverplanstore.moc"
