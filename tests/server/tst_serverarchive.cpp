// The plan's archive on a real PostgreSQL started for these tests: an order
// archived or brought back reaches the other client with its row, what is
// known of it and its entry, as one change that the history names as the
// window does; the same order taken by two clients at once is refused to
// the second; an order comes back to where it stood; a restore from the
// history takes an archive step back; the offline copy keeps the archive;
// a database of the level before keeps every plan through the upgrade.
#include "historytext.h"
#include "offlinecopy.h"
#include "planchange.h"
#include "plandocument.h"
#include "schemamigrations.h"
#include "serverplanstore.h"
#include "serverschema.h"
#include "sqlhelpers.h"
#include "testpostgres.h"
#include "testserveroptions.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QString Password = QStringLiteral("Archiv 1927");
const QDate Base(2026, 11, 2);
const QDate ArchivedOn(2026, 11, 20);

void placeOrder(PlanTable& table, int row, OrderId id, const QByteArray& label, int first,
                int days) {
    table.clearRow(row);
    table.setCell(0, row, label);
    for (int col = first; col < first + days; ++col)
        table.setCell(col, row, "255");
    table.setOrderId(row, id);
}

// Four orders in rows 1 to 4, numbered 1 to 4; 1 and 3 are done, 1 with a
// due date, and 4 follows 1.
ServerPlan finishedPlan() {
    ServerPlan plan;
    plan.baseDate = Base;
    placeOrder(plan.table, 1, 1, "Presse|Deckel", 12, 4);
    placeOrder(plan.table, 2, 2, "Presse|Boden", 3, 6);
    placeOrder(plan.table, 3, 3, "Säge|Rahmen", 20, 2);
    placeOrder(plan.table, 4, 4, "Montage|Gestell", 8, 9);
    plan.nextOrderId = 5;
    plan.attributes.insert(1, {100, QDate(2026, 11, 30), {}});
    plan.attributes.insert(3, {100, {}, {}});
    plan.attributes.insert(4, {0, {}, {{1, 0}}});
    return plan;
}

// A step as the window makes it: on a plan document holding `plan`.
using DocumentStep = std::function<void(PlanDocument&)>;

ServerPlan afterStep(const ServerPlan& plan, const DocumentStep& step) {
    PlanDocument document;
    document.resetOrders(plan.orders());
    step(document);
    return withOrdersOf(plan, document);
}

ServerPlan archived(const ServerPlan& plan, std::initializer_list<OrderId> ids) {
    return afterStep(plan, [&](PlanDocument& document) {
        for (OrderId id : ids)
            document.archiveOrder(document.rowOf(id), ArchivedOn);
    });
}

ServerPlan broughtBack(const ServerPlan& plan, OrderId id, int row) {
    return afterStep(plan, [&](PlanDocument& document) {
        if (!document.restoreArchived(id, row))
            qWarning("order %d not brought back", id);
    });
}

QList<OrderId> archivedNumbers(const ServerPlan& plan) {
    QList<OrderId> ids;
    for (const ArchivedOrder& entry : plan.archive)
        ids << entry.order.id;
    return ids;
}

// What a client holds of the orders, versions aside.
void compareOrders(const ServerPlan& actual, const ServerPlan& expected) {
    QCOMPARE(actual.table, expected.table);
    QCOMPARE(actual.attributes, expected.attributes);
    QCOMPARE(actual.archive, expected.archive);
    QCOMPARE(actual.nextOrderId, expected.nextOrderId);
}

using PlanStep = std::function<ServerPlan(const ServerPlan&)>;

} // namespace

class TestServerArchive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void anArchiveStepReachesTheOtherClient_data();
    void anArchiveStepReachesTheOtherClient();
    void theSameOrderTakenByTwoClientsAtOnce_data();
    void theSameOrderTakenByTwoClientsAtOnce();
    void anOrderComesBackToWhereItStood();
    void aRestoreFromTheHistoryTakesAnArchiveStepBack();
    void theOfflineCopyKeepsTheArchive();
    void aDatabaseOfTheLevelBeforeKeepsEveryPlan();

private:
    ServerOptions options(const QString& plan, const QString& database = {},
                          const QString& user = QStringLiteral("postgres")) const;
    std::unique_ptr<ServerPlanStore> open(const ServerOptions& options);
    std::unique_ptr<ServerPlanStore> openPlan(const QString& plan) { return open(options(plan)); }
    // A new plan filled with `plan`; the store that filled it.
    std::unique_ptr<ServerPlanStore> seeded(const QString& name,
                                            const ServerPlan& plan = finishedPlan());

    TestPostgres m_server;
    QTemporaryDir m_copies;
};

void TestServerArchive::initTestCase() {
    QString whyNot;
    if (!startForQtDriver(m_server, &whyNot))
        QSKIP(qPrintable(whyNot));
    QVERIFY(m_server.createDatabase(QStringLiteral("werkstatt")));
    QVERIFY(m_copies.isValid());
}

ServerOptions TestServerArchive::options(const QString& plan, const QString& database,
                                         const QString& user) const {
    ServerOptions options = quickServerOptions(
        m_server.connection(database.isEmpty() ? QStringLiteral("werkstatt") : database, user),
        plan);
    options.offlineCopyDelayMs = 10;
    return options;
}

std::unique_ptr<ServerPlanStore> TestServerArchive::open(const ServerOptions& options) {
    return openedServerStore(options, Password);
}

std::unique_ptr<ServerPlanStore> TestServerArchive::seeded(const QString& name,
                                                           const ServerPlan& plan) {
    auto store = openPlan(name);
    const ServerWriteResult filled = store->fillEmptyPlan(plan);
    if (!filled.saved())
        qWarning("fill: %s", qPrintable(filled.message));
    return store;
}

void TestServerArchive::anArchiveStepReachesTheOtherClient_data() {
    QTest::addColumn<ServerPlan>("start");
    QTest::addColumn<PlanStep>("step");
    QTest::addColumn<QString>("named");

    const ServerPlan oneArchived = archived(finishedPlan(), {3});
    QTest::newRow("one order archived")
        << finishedPlan() << PlanStep([](const ServerPlan& plan) { return archived(plan, {1}); })
        << QStringLiteral("Auftrag archivieren: Nr. 1 „Presse|Deckel“; Nr. 4: Vorgänger Nr. 1 "
                          "→ keine");
    QTest::newRow("every finished order archived")
        << finishedPlan() << PlanStep([](const ServerPlan& plan) {
               return archived(plan, {1, 3});
           })
        << QStringLiteral("Fertige Aufträge archivieren: Nr. 1 „Presse|Deckel“, "
                          "Nr. 3 „Säge|Rahmen“; Nr. 4: Vorgänger Nr. 1 → keine");
    QTest::newRow("brought back into another row")
        << oneArchived << PlanStep([](const ServerPlan& plan) { return broughtBack(plan, 3, 7); })
        << QStringLiteral("Aus dem Archiv zurückholen: Nr. 3 „Säge|Rahmen“ in Zeile 7");
    QTest::newRow("archived beside a due date changed")
        << finishedPlan() << PlanStep([](const ServerPlan& plan) {
               ServerPlan after = archived(plan, {3});
               after.attributes[2].dueDate = QDate(2027, 1, 8);
               return after;
           })
        << QStringLiteral("Auftrag archivieren: Nr. 3 „Säge|Rahmen“; Nr. 2: Liefertermin "
                          "keiner → 08.01.2027");
}

// The step's rows, what is known of its orders and their entries reach the
// other client as one change; a client opening later reads the same; the
// history names the step as the window does.
void TestServerArchive::anArchiveStepReachesTheOtherClient() {
    QFETCH(ServerPlan, start);
    QFETCH(PlanStep, step);
    QFETCH(QString, named);
    const QString plan = QStringLiteral("Archiv %1").arg(QTest::currentDataTag());
    const auto writer = seeded(plan, start);
    QVERIFY(writer->archiveAvailable());
    const auto watcher = openPlan(plan);
    compareOrders(watcher->plan(), writer->plan());
    QCOMPARE(watcher->plan().archive, start.archive);
    QSignalSpy heard(watcher.get(), &ServerPlanStore::planChanged);

    const ServerPlan after = step(writer->plan());
    QVERIFY(after.archive != start.archive);
    const qint64 before = writer->version();
    const ServerWriteResult written = writer->writeChanges(after);
    QCOMPARE(written.outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(written.version, before + 1);
    compareOrders(writer->plan(), after);

    QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), 1000);
    compareOrders(watcher->plan(), after);
    const auto later = openPlan(plan);
    compareOrders(later->plan(), after);
    // No archived order keeps a row, and its number stays taken.
    for (const ArchivedOrder& entry : later->plan().archive) {
        QCOMPARE(later->table().rowOfOrder(entry.order.id), -1);
        QVERIFY(entry.order.id < later->plan().nextOrderId);
    }

    const QList<HistoryEntry> history = later->history({});
    QVERIFY(!history.isEmpty());
    QCOMPARE(history.first().version, written.version);
    QCOMPARE(describeHistoryEntry(history.first()), named);
}

void TestServerArchive::theSameOrderTakenByTwoClientsAtOnce_data() {
    QTest::addColumn<ServerPlan>("start");
    QTest::addColumn<PlanStep>("first");
    QTest::addColumn<PlanStep>("second");
    QTest::addColumn<QString>("told");

    QTest::newRow("archived, then its progress changed")
        << finishedPlan() << PlanStep([](const ServerPlan& plan) { return archived(plan, {1}); })
        << PlanStep([](const ServerPlan& plan) {
               ServerPlan after = plan;
               after.attributes[1].progress = 90;
               return after;
           })
        << QStringLiteral("Auftrag Nr. 1 „Presse|Deckel“: archiviert");
    QTest::newRow("brought back into two rows")
        << archived(finishedPlan(), {3})
        << PlanStep([](const ServerPlan& plan) { return broughtBack(plan, 3, 6); })
        << PlanStep([](const ServerPlan& plan) { return broughtBack(plan, 3, 9); })
        << QStringLiteral("Auftrag Nr. 3 „Säge|Rahmen (");
}

// Both write before either hears of the other: the first is written, the
// second refused with what the first did; nothing holds an order twice.
void TestServerArchive::theSameOrderTakenByTwoClientsAtOnce() {
    QFETCH(ServerPlan, start);
    QFETCH(PlanStep, first);
    QFETCH(PlanStep, second);
    QFETCH(QString, told);
    const QString plan = QStringLiteral("Zugleich %1").arg(QTest::currentDataTag());
    seeded(plan, start);
    const auto one = openPlan(plan);
    const auto two = openPlan(plan);
    const ServerPlan mine = first(one->plan());
    const ServerPlan theirs = second(two->plan());

    QCOMPARE(one->writeChanges(mine).outcome, ServerWriteResult::Outcome::Written);
    const ServerWriteResult refused = two->writeChanges(theirs);
    QCOMPARE(refused.outcome, ServerWriteResult::Outcome::Conflict);
    QVERIFY2(refused.message.contains(told), qPrintable(refused.message));
    compareOrders(two->plan(), mine);
    const auto reader = openPlan(plan);
    compareOrders(reader->plan(), mine);
}

// An undo of a bring-back puts the order back where it stood in the
// archive; archived anew, it comes last, as in the window.
void TestServerArchive::anOrderComesBackToWhereItStood() {
    const QString plan = QStringLiteral("Reihenfolge");
    const auto writer = seeded(plan, archived(finishedPlan(), {1, 3}));
    const auto watcher = openPlan(plan);
    QCOMPARE(archivedNumbers(watcher->plan()), (QList<OrderId>{1, 3}));

    const ServerPlan bothArchived = writer->plan();
    QVERIFY(writer->writeChanges(broughtBack(bothArchived, 1, 8)).saved());
    QCOMPARE(archivedNumbers(writer->plan()), QList<OrderId>{3});
    QTRY_COMPARE_WITH_TIMEOUT(archivedNumbers(watcher->plan()), QList<OrderId>{3}, 1000);
    // The undo: the orders as they stood before.
    ServerPlan undone = writer->plan();
    undone.table = bothArchived.table;
    undone.attributes = bothArchived.attributes;
    undone.archive = bothArchived.archive;
    QVERIFY(writer->writeChanges(undone).saved());
    QTRY_COMPARE_WITH_TIMEOUT(archivedNumbers(watcher->plan()), (QList<OrderId>{1, 3}), 1000);
    QCOMPARE(watcher->plan().archive, bothArchived.archive);
    // Only the order that came back was written: the other entry stays as
    // it was, so that it refuses nobody's change.
    QCOMPARE(watcher->plan().archiveVersion(3), bothArchived.archiveVersion(3));

    QVERIFY(writer->writeChanges(broughtBack(writer->plan(), 1, 8)).saved());
    QVERIFY(writer->writeChanges(archived(writer->plan(), {1})).saved());
    QTRY_COMPARE_WITH_TIMEOUT(archivedNumbers(watcher->plan()), (QList<OrderId>{3, 1}), 1000);
    QCOMPARE(archivedNumbers(openPlan(plan)->plan()), (QList<OrderId>{3, 1}));
}

// The archive step's entry, restored, gives the order its row back with
// what was known of it; the restore's own entry, restored, archives it
// again where it stood.
void TestServerArchive::aRestoreFromTheHistoryTakesAnArchiveStepBack() {
    const QString plan = QStringLiteral("Wiederhergestellt");
    const auto store = seeded(plan, archived(finishedPlan(), {3}));
    const ServerPlan before = store->plan();
    QVERIFY(store->writeChanges(archived(before, {1})).saved());
    QCOMPARE(archivedNumbers(store->plan()), (QList<OrderId>{3, 1}));

    const QList<HistoryEntry> history = store->history({});
    QVERIFY(!history.isEmpty());
    QCOMPARE(history.first().archive.size(), 1);
    QCOMPARE(store->restore(history.first()).outcome, ServerWriteResult::Outcome::Written);
    compareOrders(store->plan(), before);
    const QList<HistoryEntry> restored = store->history({});
    // Named with the state it brought back: the archive step's.
    const QString restoredText = describeHistoryEntry(restored.first());
    QVERIFY2(restoredText.startsWith(
                 QStringLiteral("Wiederhergestellt (Stand vom %1) – Aus dem Archiv zurückholen: "
                                "Nr. 1 „Presse|Deckel“ in Zeile 1")
                     .arg(history.first().time.toLocalTime().toString(
                         QStringLiteral("dd.MM.yyyy HH:mm:ss")))),
             qPrintable(restoredText));

    QCOMPARE(store->restore(restored.first()).outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(archivedNumbers(store->plan()), (QList<OrderId>{3, 1}));
    QCOMPARE(store->table().rowOfOrder(1), -1);
    QVERIFY(!store->plan().attributes.contains(1));
    compareOrders(openPlan(plan)->plan(), store->plan());
}

// The copy for the time without the server holds the archive; a client that
// starts without the server shows it.
void TestServerArchive::theOfflineCopyKeepsTheArchive() {
    const QString plan = QStringLiteral("Kopie");
    ServerOptions withCopy = options(plan);
    withCopy.offlineFolder = m_copies.filePath(QStringLiteral("kopie"));
    ServerPlan expected;
    {
        auto store = open(withCopy);
        QVERIFY(store->fillEmptyPlan(finishedPlan()).saved());
        QVERIFY(store->writeChanges(archived(store->plan(), {3, 1})).saved());
        expected = store->plan();
    }
    QStringList problems;
    const std::optional<ServerPlan> copy = OfflineCopy(withCopy.offlineFolder).load(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY(copy);
    compareOrders(*copy, expected);

    // Everything brought back: the copy has no archive any more.
    {
        auto store = open(withCopy);
        ServerPlan back = broughtBack(store->plan(), 1, 10);
        back = broughtBack(back, 3, 11);
        QVERIFY(store->writeChanges(back).saved());
        expected = store->plan();
    }
    const std::optional<ServerPlan> emptied = OfflineCopy(withCopy.offlineFolder).load(problems);
    QVERIFY(emptied);
    QVERIFY(emptied->archive.isEmpty());
    compareOrders(*emptied, expected);
}

// A database that Korvelund of the level before left, with two plans: a
// planner (who may not migrate) opens it as it is, without an archive; the
// owner's start adds the archive and leaves every plan as it was: rows,
// numbers, what is known of orders, the calendar with its machines, the
// history. The planner then archives like everybody.
void TestServerArchive::aDatabaseOfTheLevelBeforeKeepsEveryPlan() {
    const QString database = QStringLiteral("vorher");
    QVERIFY(m_server.createDatabase(database));
    const QString owner = m_server.connection(database);
    QString error;
    QVERIFY2(executeSqlFile(owner, QFINDTESTDATA("data/schema-level4.sql"), &error),
             qPrintable(error));
    for (const QString& sql :
         {QStringLiteral("CREATE ROLE anna_vorher LOGIN PASSWORD '%1'").arg(Password),
          QStringLiteral("GRANT USAGE ON SCHEMA korvelund TO anna_vorher"),
          QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA korvelund TO anna_vorher"),
          QStringLiteral("GRANT INSERT, UPDATE ON korvelund.plans, korvelund.plan_rows "
                         "TO anna_vorher"),
          QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA korvelund GRANT SELECT ON TABLES "
                         "TO anna_vorher")})
        QVERIFY2(executeSql(owner, sql, &error), qPrintable(error + u' ' + sql));
    // The level before the archive is the one of the owner's write
    // functions: the database moves there as the program of that level
    // moved it (its planner kept her right to change the plan, now through
    // the functions).
    constexpr int levelBefore = 5;
    for (const QString& sql : schemaMigrations()[levelBefore - 1])
        QVERIFY2(executeSql(owner, sql, &error), qPrintable(error + u' ' + sql));
    // Only additions came since (the archive, the calendar's history): the
    // format is still today's.
    for (const QString& sql :
         {QStringLiteral("UPDATE korvelund.schema_version SET version = %1")
              .arg(ServerSchema::compatibleFormat()),
          QStringLiteral("UPDATE korvelund.schema_level SET level = %1").arg(levelBefore)})
        QVERIFY2(executeSql(owner, sql, &error), qPrintable(error + u' ' + sql));

    struct Seen {
        ServerPlan plan;
        QByteArray calendar;
        QList<HistoryEntry> history;
    };
    const QStringList plans{QStringLiteral("Werkstatt"), QStringLiteral("Lager")};
    QMap<QString, Seen> before;
    for (const QString& name : plans) {
        const auto planner = open(options(name, database, QStringLiteral("anna_vorher")));
        QVERIFY2(planner->isOnline(), qPrintable(planner->lastError()));
        QVERIFY(!planner->archiveAvailable());
        QVERIFY(!planner->table().isFreeRow(name == plans.first() ? 1 : 4));
        before.insert(name, {planner->plan(), planner->calendarContent(), planner->history({})});
    }
    QVERIFY(before[plans.first()].calendar.contains("[Maschinen]\nPresse=2\n"));
    QCOMPARE(before[plans.first()].plan.attributes.size(), 2);
    QCOMPARE(before[plans.first()].history.size(), 1);
    QCOMPARE(queryNumber(owner, QStringLiteral("SELECT max(level) FROM korvelund.schema_level")),
             levelBefore);

    for (const QString& name : plans) {
        const auto migrated = open(options(name, database));
        QVERIFY2(migrated->isOnline(), qPrintable(migrated->lastError()));
        QVERIFY(migrated->archiveAvailable());
        const Seen& seen = before[name];
        compareOrders(migrated->plan(), seen.plan);
        QCOMPARE(migrated->version(), seen.plan.version);
        QCOMPARE(migrated->baseDate(), seen.plan.baseDate);
        QCOMPARE(migrated->dayWidth(), seen.plan.dayWidth);
        QCOMPARE(migrated->calendarContent(), seen.calendar);
        const QList<HistoryEntry> history = migrated->history({});
        QCOMPARE(history.size(), seen.history.size());
        for (qsizetype i = 0; i < history.size(); ++i)
            QCOMPARE(historyLine(history[i]), historyLine(seen.history[i]));
    }
    QCOMPARE(queryNumber(owner, QStringLiteral("SELECT max(level) FROM korvelund.schema_level")),
             ServerSchema::currentVersion());
    QCOMPARE(queryNumber(owner, QStringLiteral("SELECT max(version) FROM "
                                               "korvelund.schema_version")),
             ServerSchema::compatibleFormat());

    const auto planner = open(options(plans.first(), database, QStringLiteral("anna_vorher")));
    QVERIFY(planner->archiveAvailable());
    QCOMPARE(planner->writeChanges(archived(planner->plan(), {1})).outcome,
             ServerWriteResult::Outcome::Written);
    QCOMPARE(archivedNumbers(open(options(plans.first(), database))->plan()), QList<OrderId>{1});
}

QTEST_GUILESS_MAIN(TestServerArchive)
#include "tst_serverarchive.moc"
