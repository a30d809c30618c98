// Order numbers and what the plan knows of each order, on a real PostgreSQL
// started for these tests: a database an older Korvelund left gets numbers
// top down at its owner's start; numbers and attributes survive the trip
// between clients through every kind of step; two clients adding orders at
// once get numbers of their own; the offline copy and a restore from the
// history keep them.
#include "historyentry.h"
#include "offlinecopy.h"
#include "planchange.h"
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

const QString Password = QStringLiteral("Nummer 5 lebt");
const QDate Base(2026, 11, 2);

void placeOrder(PlanTable& table, int row, OrderId id, const QByteArray& label, int first,
                int days) {
    table.clearRow(row);
    table.setCell(0, row, label);
    for (int col = first; col < first + days; ++col)
        table.setCell(col, row, "255");
    table.setOrderId(row, id);
}

// Four orders in rows 1 to 4, numbered 1 to 4, with something known of two.
ServerPlan numberedPlan() {
    ServerPlan plan;
    plan.baseDate = Base;
    placeOrder(plan.table, 1, 1, "Presse|Deckel", 12, 4);
    placeOrder(plan.table, 2, 2, "Presse|Boden", 3, 6);
    placeOrder(plan.table, 3, 3, "Säge|Rahmen", 20, 2);
    placeOrder(plan.table, 4, 4, "Montage|Gestell", 8, 9);
    plan.nextOrderId = 5;
    plan.attributes.insert(2, {40, QDate(2026, 12, 1), {}});
    plan.attributes.insert(4, {0, {}, {{2, 0}, {3, 2}}});
    return plan;
}

// Each order's number by its group and name.
QMap<QByteArray, OrderId> numbersByOrder(const PlanTable& table) {
    QMap<QByteArray, OrderId> numbers;
    for (int row = 1; row < table.rowCount(); ++row) {
        if (!table.isFreeRow(row))
            numbers.insert(table.cell(0, row), table.orderId(row));
    }
    return numbers;
}

using Step = std::function<void(ServerPlan&)>;

} // namespace

class TestOrderNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void anOlderDatabaseWaitsForItsOwnerAndGetsNumbersTopDown();
    void numbersAndAttributesReachTheOtherClient_data();
    void numbersAndAttributesReachTheOtherClient();
    void twoClientsAddingOrdersAtOnceGetNumbersOfTheirOwn();
    void whatIsKnownOfOneOrderChangedTwiceAtOnce();
    void theCopyAndARestoreFromTheHistoryKeepTheNumbers();

private:
    ServerOptions options(const QString& plan, const QString& database = {},
                          const QString& user = QStringLiteral("postgres")) const;
    std::unique_ptr<ServerPlanStore> open(const ServerOptions& options);
    std::unique_ptr<ServerPlanStore> openPlan(const QString& plan) { return open(options(plan)); }
    // A new plan filled with numberedPlan().
    std::unique_ptr<ServerPlanStore> seeded(const QString& plan);

    TestPostgres m_server;
    QTemporaryDir m_copies;
};

void TestOrderNumbers::initTestCase() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        QSKIP("Qt's PostgreSQL driver is missing (libqt6sql6-psql)");
    QString whyNot;
    if (!m_server.start(&whyNot))
        QSKIP(qPrintable(whyNot));
    QVERIFY(m_server.createDatabase(QStringLiteral("werkstatt")));
    QVERIFY(m_copies.isValid());
}

ServerOptions TestOrderNumbers::options(const QString& plan, const QString& database,
                                        const QString& user) const {
    ServerOptions options = quickServerOptions(
        m_server.connection(database.isEmpty() ? QStringLiteral("werkstatt") : database, user),
        plan);
    options.offlineCopyDelayMs = 10;
    return options;
}

std::unique_ptr<ServerPlanStore> TestOrderNumbers::open(const ServerOptions& options) {
    return openedServerStore(options, Password);
}

std::unique_ptr<ServerPlanStore> TestOrderNumbers::seeded(const QString& plan) {
    auto store = openPlan(plan);
    const ServerWriteResult filled = store->fillEmptyPlan(numberedPlan());
    if (!filled.saved())
        qWarning("fill: %s", qPrintable(filled.message));
    return store;
}

// The schema of the release before numbers, with two orders in rows 2 and 5:
// a planner (who may not migrate) is told to start once as the owner and
// changes nothing; the owner's start numbers the orders top down, as a first
// read of ORDERS.TXT would, and adds the calendar on the way.
void TestOrderNumbers::anOlderDatabaseWaitsForItsOwnerAndGetsNumbersTopDown() {
    const QString database = QStringLiteral("alt");
    QVERIFY(m_server.createDatabase(database));
    const QString owner = m_server.connection(database);
    QString error;
    QVERIFY2(executeSqlFile(owner, QFINDTESTDATA("data/schema-level2.sql"), &error),
             qPrintable(error));
    for (const QString& sql :
         {QStringLiteral("CREATE ROLE anna_alt LOGIN PASSWORD '%1'").arg(Password),
          QStringLiteral("GRANT USAGE ON SCHEMA korvelund TO anna_alt"),
          QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA korvelund TO anna_alt"),
          QStringLiteral("GRANT INSERT, UPDATE ON korvelund.plans, korvelund.plan_rows "
                         "TO anna_alt"),
          // As that release's roles.sql: tables added later are readable.
          QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA korvelund GRANT SELECT ON TABLES "
                         "TO anna_alt")})
        QVERIFY2(executeSql(owner, sql, &error), qPrintable(error + u' ' + sql));

    ServerPlanStore planner(options(QStringLiteral("Alt"), database, QStringLiteral("anna_alt")));
    planner.setPassword(Password);
    QVERIFY(!planner.open());
    QCOMPARE(planner.lastFailure(), ServerFailure::SchemaNeedsOwner);
    QVERIFY2(planner.lastError().contains(QStringLiteral("Eigentümer")),
             qPrintable(planner.lastError()));
    QCOMPARE(queryNumber(owner, QStringLiteral("SELECT max(version) FROM "
                                               "korvelund.schema_version")),
             2);
    QCOMPARE(queryNumber(owner, QStringLiteral("SELECT (to_regclass('korvelund.order_attributes')"
                                               " IS NULL)::int")),
             1);

    const auto migrated = open(options(QStringLiteral("Alt"), database));
    QVERIFY(migrated->isOnline());
    QCOMPARE(migrated->table().orderId(2), 1);
    QCOMPARE(migrated->table().orderId(5), 2);
    QCOMPARE(migrated->table().orderId(1), 0);
    QCOMPARE(migrated->table().orderId(3), 0);
    QCOMPARE(migrated->plan().nextOrderId, 3);
    QCOMPARE(migrated->table().cell(0, 5), QByteArray("Säge|Rahmen (06.11.2026 - 08.11.2026)"));
    QCOMPARE(migrated->table().cell(4, 2), QByteArray("255"));
    QVERIFY(migrated->calendarAvailable());
    // The migration is no change of the plan: its version and history stay.
    QCOMPARE(migrated->version(), qint64(2));
    QVERIFY(migrated->history({}).isEmpty());
    QCOMPARE(queryNumber(owner, QStringLiteral("SELECT max(version) FROM "
                                               "korvelund.schema_version")),
             ServerSchema::compatibleFormat());
    QCOMPARE(queryNumber(owner, QStringLiteral("SELECT max(level) FROM korvelund.schema_level")),
             ServerSchema::currentVersion());

    // The planner opens it now, with the numbers, and a change of it keeps
    // the order's number in the history.
    QVERIFY2(planner.open(), qPrintable(planner.lastError()));
    QCOMPARE(planner.table().orderId(5), 2);
    PlanTable renamed = planner.table();
    renamed.setCell(0, 5, "Säge|Rahmen lang (06.11.2026 - 08.11.2026)");
    QCOMPARE(planner.writeTable(renamed).outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(planner.table().orderId(5), 2);
    const QList<HistoryEntry> history = planner.history({});
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().rows.size(), 1);
    QCOMPARE(history.first().rows.first().oldOrderId, 2);
    QCOMPARE(history.first().rows.first().orderId, 2);
}

void TestOrderNumbers::numbersAndAttributesReachTheOtherClient_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<ChangeKind>("kind");

    QTest::newRow("sort") << Step([](ServerPlan& plan) {
        plan.table.packRows({4, 3, 2, 1});
    }) << ChangeKind::Sort;
    QTest::newRow("row dragged") << Step([](ServerPlan& plan) { plan.table.moveRow(1, 4); })
                                 << ChangeKind::Move;
    QTest::newRow("another order deleted") << Step([](ServerPlan& plan) {
        plan.table.moveRow(2, plan.table.rowCount() - 1);
        plan.table.clearRow(plan.table.rowCount() - 1);
        plan.attributes.remove(2);
    }) << ChangeKind::Edit;
    QTest::newRow("new order") << Step([](ServerPlan& plan) {
        placeOrder(plan.table, 7, plan.nextOrderId++, "Lack|Tür", 30, 3);
    }) << ChangeKind::Edit;
    QTest::newRow("attributes changed") << Step([](ServerPlan& plan) {
        plan.attributes[2].progress = 90;
        plan.attributes.insert(1, {0, QDate(2027, 1, 4), {{4, 1}}});
        plan.attributes.remove(4);
    }) << ChangeKind::Edit;
    QTest::newRow("a number alone changed")
        << Step([](ServerPlan& plan) { plan.table.setOrderId(3, plan.nextOrderId++); })
        << ChangeKind::Edit;
}

// One client's step reaches the other with every order under its own
// number and what is known of it; a client opening afterwards reads the same.
void TestOrderNumbers::numbersAndAttributesReachTheOtherClient() {
    QFETCH(Step, step);
    QFETCH(ChangeKind, kind);
    const QString plan = QStringLiteral("Hin und her %1").arg(QTest::currentDataTag());
    const auto writer = seeded(plan);
    const auto watcher = openPlan(plan);
    QCOMPARE(numbersByOrder(watcher->table()), numbersByOrder(numberedPlan().table));
    QCOMPARE(watcher->plan().attributes, numberedPlan().attributes);
    QSignalSpy heard(watcher.get(), &ServerPlanStore::planChanged);

    ServerPlan after = writer->plan();
    step(after);
    const PlanChange change = changeBetween(writer->plan(), after);
    QCOMPARE(change.kind, kind);
    const ServerWriteResult written = writer->writeChanges(after);
    QCOMPARE(written.outcome, ServerWriteResult::Outcome::Written);
    QVERIFY(!written.renumbered);
    QCOMPARE(writer->table(), after.table);
    QCOMPARE(writer->plan().attributes, after.attributes);

    QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), 1000);
    QCOMPARE(watcher->table(), after.table);
    QCOMPARE(watcher->plan().attributes, after.attributes);
    QCOMPARE(watcher->plan().nextOrderId, after.nextOrderId);
    const auto later = openPlan(plan);
    QCOMPARE(later->table(), after.table);
    QCOMPARE(later->plan().attributes, after.attributes);
    QCOMPARE(later->plan().nextOrderId, after.nextOrderId);
}

// Both add an order before either hears of the other: both are written (to
// different rows nothing refuses), and the second one's order moves past the
// number the first one took, with what is known of it and its links.
void TestOrderNumbers::twoClientsAddingOrdersAtOnceGetNumbersOfTheirOwn() {
    const QString plan = QStringLiteral("Zwei neue");
    seeded(plan);
    const auto first = openPlan(plan);
    const auto second = openPlan(plan);
    QCOMPARE(first->plan().nextOrderId, 5);

    ServerPlan mine = first->plan();
    placeOrder(mine.table, 6, mine.nextOrderId++, "Lack|Erste", 30, 3);
    ServerPlan theirs = second->plan();
    placeOrder(theirs.table, 8, theirs.nextOrderId++, "Lack|Zweite", 40, 3);
    theirs.attributes.insert(5, {10, {}, {{1, 0}}});
    // An order that follows the new one names its new number.
    theirs.attributes.insert(3, {0, {}, {{5, 2}}});

    const ServerWriteResult firstWritten = first->writeChanges(mine);
    QCOMPARE(firstWritten.outcome, ServerWriteResult::Outcome::Written);
    QVERIFY(!firstWritten.renumbered);
    const ServerWriteResult secondWritten = second->writeChanges(theirs);
    QCOMPARE(secondWritten.outcome, ServerWriteResult::Outcome::Written);
    QVERIFY(secondWritten.renumbered);

    const auto reader = openPlan(plan);
    QCOMPARE(reader->table().orderId(6), 5);
    QCOMPARE(reader->table().orderId(8), 6);
    QCOMPARE(reader->plan().nextOrderId, 7);
    QCOMPARE(reader->plan().attributes.value(6), (OrderAttributes{10, {}, {{1, 0}}}));
    QCOMPARE(reader->plan().attributes.value(3), (OrderAttributes{0, {}, {{6, 2}}}));
    QVERIFY(!reader->plan().attributes.contains(5));
    // The second client holds the server's numbers at once, the first one
    // as soon as it hears of the second's write.
    QCOMPARE(second->table(), reader->table());
    QCOMPARE(second->plan().attributes, reader->plan().attributes);
    QTRY_COMPARE_WITH_TIMEOUT(first->table(), reader->table(), 1000);
    QCOMPARE(first->plan().nextOrderId, 7);
}

void TestOrderNumbers::whatIsKnownOfOneOrderChangedTwiceAtOnce() {
    const QString plan = QStringLiteral("Dasselbe");
    seeded(plan);
    const auto first = openPlan(plan);
    const auto second = openPlan(plan);
    ServerPlan mine = first->plan();
    mine.attributes[2].progress = 60;
    ServerPlan theirs = second->plan();
    theirs.attributes[2].progress = 70;
    // Another order's attributes come along untouched.
    theirs.attributes[1].progress = 5;

    QCOMPARE(first->writeChanges(mine).outcome, ServerWriteResult::Outcome::Written);
    const ServerWriteResult refused = second->writeChanges(theirs);
    QCOMPARE(refused.outcome, ServerWriteResult::Outcome::Conflict);
    QVERIFY2(refused.message.contains(QStringLiteral("Auftrag Nr. 2 „Presse|Boden“")),
             qPrintable(refused.message));
    QCOMPARE(second->plan().attributes.value(2).progress, 60);
    QVERIFY(!second->plan().attributes.contains(1));

    // What is known of different orders never refuses each other.
    ServerPlan other = second->plan();
    other.attributes[1].progress = 5;
    ServerPlan again = first->plan();
    again.attributes[4].dueDate = QDate(2027, 2, 1);
    QCOMPARE(first->writeChanges(again).outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(second->writeChanges(other).outcome, ServerWriteResult::Outcome::Written);
    const auto reader = openPlan(plan);
    QCOMPARE(reader->plan().attributes.value(1).progress, 5);
    QCOMPARE(reader->plan().attributes.value(2).progress, 60);
    QCOMPARE(reader->plan().attributes.value(4).dueDate, QDate(2027, 2, 1));
}

// A sort leaves numbers that ORDERS.TXT alone would not give again: the copy
// for the time without the server keeps them, and what is known of orders.
// A deleted order restored from the history comes back under its number,
// with what was known of it.
void TestOrderNumbers::theCopyAndARestoreFromTheHistoryKeepTheNumbers() {
    const QString plan = QStringLiteral("Kopie");
    ServerOptions withCopy = options(plan);
    withCopy.offlineFolder = m_copies.filePath(QStringLiteral("kopie"));
    {
        auto store = open(withCopy);
        QVERIFY(store->fillEmptyPlan(numberedPlan()).saved());
        ServerPlan sorted = store->plan();
        sorted.table.packRows({3, 1, 4, 2});
        QVERIFY(store->writeChanges(sorted).saved());
    }
    QStringList problems;
    const std::optional<ServerPlan> copy = OfflineCopy(withCopy.offlineFolder).load(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY(copy);
    QCOMPARE(copy->table.orderId(1), 3);
    QCOMPARE(copy->table.orderId(4), 2);
    QCOMPARE(copy->nextOrderId, 5);
    QCOMPARE(copy->attributes, numberedPlan().attributes);

    auto store = open(withCopy);
    ServerPlan deleted = store->plan();
    deleted.table.moveRow(4, deleted.table.rowCount() - 1); // order 2, known 40 % done
    deleted.table.clearRow(deleted.table.rowCount() - 1);
    deleted.attributes.remove(2);
    QVERIFY(store->writeChanges(deleted).saved());
    QCOMPARE(store->table().rowOfOrder(2), -1);
    const QList<HistoryEntry> history = store->history({});
    QVERIFY(!history.isEmpty());
    QCOMPARE(history.first().attributes.size(), 1);
    const ServerWriteResult restored = store->restore(history.first());
    QCOMPARE(restored.outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(store->table().rowOfOrder(2), 4);
    QCOMPARE(store->table().cell(0, 4), QByteArray("Presse|Boden"));
    QCOMPARE(store->plan().attributes.value(2), numberedPlan().attributes.value(2));
    QCOMPARE(store->plan().nextOrderId, 5);
}

QTEST_GUILESS_MAIN(TestOrderNumbers)
#include "tst_ordernumbers.moc"
