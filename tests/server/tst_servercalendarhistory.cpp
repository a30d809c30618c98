// The history of a shared plan's calendar and the states restores bring
// back, on a real PostgreSQL started for these tests: a calendar change by
// one PC is in the other's history with the calendar before and after, and
// its restore brings the calendar back on both; a restore names the entry
// whose state it brought back; a fill's calendar belongs to the fill; a
// database of level 6 keeps every plan and its calendar through the upgrade.
#include "calendartext.h"
#include "historytext.h"
#include "schemamigrations.h"
#include "serverplanstore.h"
#include "serverschema.h"
#include "sqlhelpers.h"
#include "testpostgres.h"
#include "testserveroptions.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QString Password = QStringLiteral("Kalender 1927");
const QString TimeFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

CalendarSettings bavaria() {
    CalendarSettings settings;
    settings.state = FederalState::BY;
    return settings;
}

CalendarSettings withClosure(CalendarSettings settings) {
    settings.closures.append({QDate(2027, 12, 24), QDate(2027, 12, 31), QStringLiteral("Urlaub")});
    return settings;
}

CalendarSettings withPress(CalendarSettings settings, int capacity) {
    settings.machines.append({QStringLiteral("Presse"), capacity});
    return settings;
}

} // namespace

class TestServerCalendarHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aCalendarChangeIsInTheOtherPcsHistoryAndComesBackOnBoth_data();
    void aCalendarChangeIsInTheOtherPcsHistoryAndComesBackOnBoth();
    void aRestoreNamesTheStateItBroughtBack();
    void aFillsCalendarBelongsToTheFill();
    void aDatabaseOfLevelSixKeepsEveryPlanAndItsCalendar();

private:
    ServerOptions options(const QString& plan, const QString& database = {},
                          const QString& user = QStringLiteral("postgres")) const;
    std::unique_ptr<ServerPlanStore> open(const ServerOptions& options);
    std::unique_ptr<ServerPlanStore> openPlan(const QString& plan) { return open(options(plan)); }

    TestPostgres m_server;
};

void TestServerCalendarHistory::initTestCase() {
    QString whyNot;
    if (!startForQtDriver(m_server, &whyNot))
        QSKIP(qPrintable(whyNot));
    QVERIFY(m_server.createDatabase(QStringLiteral("werkstatt")));
}

ServerOptions TestServerCalendarHistory::options(const QString& plan, const QString& database,
                                                 const QString& user) const {
    ServerOptions options = quickServerOptions(
        m_server.connection(database.isEmpty() ? QStringLiteral("werkstatt") : database, user),
        plan);
    return options;
}

std::unique_ptr<ServerPlanStore> TestServerCalendarHistory::open(const ServerOptions& options) {
    return openedServerStore(options, Password);
}

void TestServerCalendarHistory::aCalendarChangeIsInTheOtherPcsHistoryAndComesBackOnBoth_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // None stored yet is the nationwide days: a restore writes that back.
    QTest::newRow("the first calendar") << QByteArray() << calendarFileContent(bavaria());
    QTest::newRow("the federal state")
        << calendarFileContent(bavaria()) << calendarFileContent(CalendarSettings());
    QTest::newRow("a closure") << calendarFileContent(bavaria())
                               << calendarFileContent(withClosure(bavaria()));
    QTest::newRow("a machine's capacity") << calendarFileContent(withPress(bavaria(), 1))
                                          << calendarFileContent(withPress(bavaria(), 2));
}

// The entry holds both calendars as written, who wrote it and the plan's
// version then; its restore writes the calendar before back in one write,
// which the other PC hears, and is itself an entry: a restore of that one.
void TestServerCalendarHistory::aCalendarChangeIsInTheOtherPcsHistoryAndComesBackOnBoth() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString plan = QString::fromLatin1(QTest::currentDataTag());
    const auto first = openPlan(plan);
    const auto second = openPlan(plan);
    QVERIFY(first->isOnline() && second->isOnline());
    QVERIFY(first->calendarHistoryAvailable());
    if (!before.isEmpty())
        QVERIFY(first->writeCalendar(before).saved());
    QSignalSpy heard(second.get(), &ServerPlanStore::calendarChanged);
    QVERIFY(first->writeCalendar(after).saved());
    QVERIFY(heard.wait(1000));

    const QList<HistoryEntry> history = second->history({});
    QCOMPARE(history.size(), before.isEmpty() ? 1 : 2);
    const HistoryEntry& entry = history.first();
    QVERIFY(entry.calendar);
    QCOMPARE(entry.kind, ChangeKind::Edit);
    QCOMPARE(entry.user, QStringLiteral("postgres"));
    QCOMPARE(entry.version, first->version());
    QCOMPARE(entry.calendar->oldContent, before);
    QCOMPARE(entry.calendar->content, after);
    QCOMPARE(entry.calendar->before, readCalendarText(before).settings);
    QCOMPARE(entry.calendar->after, readCalendarText(after).settings);
    QVERIFY(entry.rows.isEmpty());
    // A row filter shows no calendar entry: the calendar is no row's.
    QVERIFY(second->history({100, 1, {}}).isEmpty());

    QSignalSpy firstHeard(first.get(), &ServerPlanStore::calendarChanged);
    const qint64 planVersion = second->version();
    QCOMPARE(second->restore(entry).outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(second->calendarContent(), before);
    QVERIFY(firstHeard.wait(1000));
    QCOMPARE(first->calendarContent(), before);
    QCOMPARE(openPlan(plan)->calendarContent(), before);
    QCOMPARE(second->version(), planVersion);

    const HistoryEntry restore = first->history({}).constFirst();
    QVERIFY(restore.calendar);
    QCOMPARE(restore.kind, ChangeKind::Restore);
    QCOMPARE(restore.calendar->version, entry.calendar->version + 1);
    QCOMPARE(restore.calendar->before, entry.calendar->after);
    QCOMPARE(restore.calendar->after, entry.calendar->before);
    QCOMPARE(restore.restoredVersion, entry.calendar->version);
    QCOMPARE(restore.restoredStateOf, entry.time);
}

// A restore of an order change records the entry it put back; its words
// name that entry's time. The restore of that restore names the restore.
void TestServerCalendarHistory::aRestoreNamesTheStateItBroughtBack() {
    const QString plan = QStringLiteral("Stand");
    const auto store = openPlan(plan);
    PlanTable table = store->table();
    table.setCell(0, 1, "Presse|Deckel");
    QVERIFY(store->writeTable(table).saved());
    table.setCell(0, 1, "Presse|Boden");
    QVERIFY(store->writeTable(table).saved());

    const HistoryEntry renamed = store->history({}).constFirst();
    QCOMPARE(store->restore(renamed).outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(store->table().cell(0, 1), QByteArray("Presse|Deckel"));
    const HistoryEntry restore = openPlan(plan)->history({}).constFirst();
    QCOMPARE(restore.kind, ChangeKind::Restore);
    QCOMPARE(restore.restoredVersion, renamed.version);
    QCOMPARE(restore.restoredStateOf, renamed.time);
    HistoryEntry plain = restore;
    plain.kind = ChangeKind::Edit;
    QVERIFY(describeHistoryEntry(plain).contains(QStringLiteral("Presse|Deckel")));
    QCOMPARE(
        describeHistoryEntry(restore),
        QStringLiteral("Wiederhergestellt (Stand vom %1) – %2")
            .arg(renamed.time.toLocalTime().toString(TimeFormat), describeHistoryEntry(plain)));

    QCOMPARE(store->restore(restore).outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(store->table().cell(0, 1), QByteArray("Presse|Boden"));
    const HistoryEntry again = store->history({}).constFirst();
    QCOMPARE(again.restoredVersion, restore.version);
    QCOMPARE(again.restoredStateOf, restore.time);
}

// The calendar a fill brings in is recorded, as the fill's: the history
// lists the fill alone, and the next change's calendar before is the fill's.
void TestServerCalendarHistory::aFillsCalendarBelongsToTheFill() {
    const QString plan = QStringLiteral("Eingelesen");
    const auto store = openPlan(plan);
    ServerPlan local = store->plan();
    local.table.setCell(0, 1, "Presse|Deckel");
    const QByteArray filled = calendarFileContent(withClosure(bavaria()));
    QVERIFY(store->fillEmptyPlan(local, filled).saved());
    const QList<HistoryEntry> history = store->history({});
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().kind, ChangeKind::Fill);
    QCOMPARE(queryNumber(m_server.connection(QStringLiteral("werkstatt")),
                         QStringLiteral("SELECT count(*) FROM korvelund.plan_calendar_changes c "
                                        "JOIN korvelund.plans p ON p.id = c.plan_id WHERE "
                                        "p.name = 'Eingelesen' AND c.kind = 'fill'")),
             1);

    QVERIFY(store->writeCalendar(calendarFileContent(bavaria())).saved());
    const HistoryEntry change = store->history({}).constFirst();
    QVERIFY(change.calendar);
    QCOMPARE(change.calendar->oldContent, filled);
    QCOMPARE(store->restore(change).outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(openPlan(plan)->calendarContent(), filled);
}

// A database that Korvelund of level 6 left, with two plans: a planner (who
// may not migrate) opens and writes it as it is, without the calendar's
// history; the owner's start adds it and leaves every plan as it was: rows,
// numbers, what is known of orders, the archive, the calendar, the history.
// From then on the planner's calendar changes are in the history.
void TestServerCalendarHistory::aDatabaseOfLevelSixKeepsEveryPlanAndItsCalendar() {
    const QString database = QStringLiteral("stufe6");
    QVERIFY(m_server.createDatabase(database));
    const QString owner = m_server.connection(database);
    QString error;
    QVERIFY2(executeSqlFile(owner, QFINDTESTDATA("data/schema-level4.sql"), &error),
             qPrintable(error));
    for (const QString& sql :
         {QStringLiteral("CREATE ROLE anna_stufe6 LOGIN PASSWORD '%1'").arg(Password),
          QStringLiteral("GRANT USAGE ON SCHEMA korvelund TO anna_stufe6"),
          QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA korvelund TO anna_stufe6"),
          QStringLiteral("GRANT INSERT, UPDATE ON korvelund.plans, korvelund.plan_rows "
                         "TO anna_stufe6"),
          QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA korvelund GRANT SELECT ON TABLES "
                         "TO anna_stufe6")})
        QVERIFY2(executeSql(owner, sql, &error), qPrintable(error + u' ' + sql));
    // Levels 5 and 6 as the programs of those levels brought the database there.
    constexpr int levelBefore = 6;
    for (int level = 5; level <= levelBefore; ++level) {
        for (const QString& sql : schemaMigrations()[level - 1])
            QVERIFY2(executeSql(owner, sql, &error), qPrintable(error + u' ' + sql));
    }
    for (const QString& sql :
         {QStringLiteral("UPDATE korvelund.schema_version SET version = %1")
              .arg(ServerSchema::compatibleFormat()),
          QStringLiteral("UPDATE korvelund.schema_level SET level = %1").arg(levelBefore)})
        QVERIFY2(executeSql(owner, sql, &error), qPrintable(error + u' ' + sql));

    struct Seen {
        ServerPlan plan;
        QByteArray orders;
        QByteArray calendar;
        QStringList history;
    };
    const QStringList plans{QStringLiteral("Werkstatt"), QStringLiteral("Lager")};
    const QByteArray calendarOfLevelSix = calendarFileContent(withPress(bavaria(), 3));
    QMap<QString, Seen> before;
    for (const QString& name : plans) {
        const auto planner = open(options(name, database, QStringLiteral("anna_stufe6")));
        QVERIFY2(planner->isOnline(), qPrintable(planner->lastError()));
        QVERIFY(planner->archiveAvailable());
        QVERIFY(!planner->calendarHistoryAvailable());
        // Level 6 writes the calendar and restores as it always did.
        if (name == plans.first()) {
            QVERIFY(planner->writeCalendar(calendarOfLevelSix).saved());
            PlanTable table = planner->table();
            table.setCell(0, 5, "Säge|Rahmen");
            QVERIFY(planner->writeTable(table).saved());
            QVERIFY(planner->restore(planner->history({}).constFirst()).saved());
        }
        Seen seen{planner->plan(), planner->ordersFileBytes(), planner->calendarContent(), {}};
        for (const HistoryEntry& entry : planner->history({}))
            seen.history << historyLine(entry);
        before.insert(name, seen);
    }
    QCOMPARE(before[plans.first()].calendar, calendarOfLevelSix);
    QVERIFY2(
        before[plans.first()].history.first().contains(QStringLiteral("\tWiederhergestellt – ")),
        qPrintable(before[plans.first()].history.first()));

    for (const QString& name : plans) {
        const auto migrated = open(options(name, database));
        QVERIFY2(migrated->isOnline(), qPrintable(migrated->lastError()));
        QVERIFY(migrated->calendarHistoryAvailable());
        const Seen& seen = before[name];
        QCOMPARE(migrated->ordersFileBytes(), seen.orders);
        for (int row = 1; row < seen.plan.table.rowCount(); ++row)
            QCOMPARE(migrated->table().orderId(row), seen.plan.table.orderId(row));
        QCOMPARE(migrated->plan().attributes, seen.plan.attributes);
        QCOMPARE(migrated->plan().archive, seen.plan.archive);
        QCOMPARE(migrated->plan().nextOrderId, seen.plan.nextOrderId);
        QCOMPARE(migrated->version(), seen.plan.version);
        QCOMPARE(migrated->baseDate(), seen.plan.baseDate);
        QCOMPARE(migrated->dayWidth(), seen.plan.dayWidth);
        QCOMPARE(migrated->calendarContent(), seen.calendar);
        QStringList history;
        for (const HistoryEntry& entry : migrated->history({}))
            history << historyLine(entry);
        QCOMPARE(history, seen.history);
    }
    QCOMPARE(queryNumber(owner, QStringLiteral("SELECT max(level) FROM korvelund.schema_level")),
             ServerSchema::currentVersion());
    QCOMPARE(queryNumber(owner, QStringLiteral("SELECT max(version) FROM "
                                               "korvelund.schema_version")),
             ServerSchema::compatibleFormat());

    // The planner's next change of the calendar starts its history, from the
    // calendar level 6 left; its restore puts that one back.
    const auto planner = open(options(plans.first(), database, QStringLiteral("anna_stufe6")));
    QVERIFY(planner->calendarHistoryAvailable());
    QVERIFY(planner->writeCalendar(calendarFileContent(bavaria())).saved());
    const HistoryEntry change = planner->history({}).constFirst();
    QVERIFY(change.calendar);
    QCOMPARE(change.user, QStringLiteral("anna_stufe6"));
    QCOMPARE(change.calendar->oldContent, calendarOfLevelSix);
    QCOMPARE(planner->restore(change).outcome, ServerWriteResult::Outcome::Written);
    QCOMPARE(open(options(plans.first(), database))->calendarContent(), calendarOfLevelSix);
}

QTEST_GUILESS_MAIN(TestServerCalendarHistory)
#include "tst_servercalendarhistory.moc"
