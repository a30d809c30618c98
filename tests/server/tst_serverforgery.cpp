// A history nobody can bend, against a real PostgreSQL started for these
// tests with the roles of server/roles.sql: every way a planner found to
// forge the history or to change the plan past it is refused, the server
// sets version, kind, login and address itself, and functions that another
// login puts into a writable "public" never run inside a planner's writes.
#include "historyentry.h"
#include "serverplanstore.h"
#include "sqlhelpers.h"
#include "testpostgres.h"

#include <QTest>

#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QString Password = QStringLiteral("Nur mit Funktion 3");
const QString Plan = QStringLiteral("Halle");

void placeOrder(PlanTable& table, int row, const QByteArray& label, int first, int days) {
    table.setCell(0, row, label);
    for (int col = first; col < first + days; ++col)
        table.setCell(col, row, "255");
}

// What the history and the plan hold: a forgery must change none of it.
struct Record {
    qint64 entries = 0;
    qint64 version = 0;
    QString rows;
    QString attributes;
    QString calendar;
    bool operator==(const Record&) const = default;
};

} // namespace

class TestServerForgery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aPlannerCannotForge_data();
    void aPlannerCannotForge();
    void theServerRecordsKindLoginAndAddress();
    void functionsInAWritablePublicNeverRun();

private:
    QString as(const QString& user, bool tcp = false) const;
    std::unique_ptr<ServerPlanStore> openAs(const QString& user, bool tcp = false,
                                            const QString& plan = Plan);
    Record record() const;

    TestPostgres m_server;
};

QString TestServerForgery::as(const QString& user, bool tcp) const {
    return tcp ? m_server.tcpConnection(QStringLiteral("werkstatt"), user)
               : m_server.connection(QStringLiteral("werkstatt"), user);
}

std::unique_ptr<ServerPlanStore> TestServerForgery::openAs(const QString& user, bool tcp,
                                                           const QString& plan) {
    ServerOptions options;
    options.connection = as(user, tcp);
    options.planName = plan;
    auto store = std::make_unique<ServerPlanStore>(options);
    store->setPassword(Password);
    if (!store->open())
        qWarning("open as %s: %s", qPrintable(user), qPrintable(store->lastError()));
    return store;
}

Record TestServerForgery::record() const {
    const QString owner = as(QStringLiteral("postgres"));
    Record now;
    now.entries = queryNumber(owner, QStringLiteral("SELECT count(*) FROM korvelund.plan_changes"));
    now.version = queryNumber(owner, QStringLiteral("SELECT sum(version) FROM korvelund.plans"));
    now.rows = queryValue(owner, QStringLiteral("SELECT string_agg(md5(label || day_cells) || "
                                                "order_id::text || '@' || version::text, ',' "
                                                "ORDER BY plan_id, row_no) FROM "
                                                "korvelund.plan_rows"))
                   .toString();
    now.attributes =
        queryValue(owner, QStringLiteral("SELECT string_agg(order_id::text || ':' || "
                                         "progress::text || '@' || version::text, ',' ORDER BY "
                                         "order_id) FROM korvelund.order_attributes"))
            .toString();
    now.calendar = queryValue(owner, QStringLiteral("SELECT string_agg(md5(content) || '@' || "
                                                    "version::text, ',') FROM "
                                                    "korvelund.plan_calendars"))
                       .toString();
    return now;
}

void TestServerForgery::initTestCase() {
    QString whyNot;
    TestPostgres::Settings tcp;
    tcp.tcp = true;
    if (!startForQtDriver(m_server, &whyNot, tcp))
        QSKIP(qPrintable(whyNot));
    QVERIFY(m_server.createDatabase(QStringLiteral("werkstatt")));
    const QString owner = as(QStringLiteral("postgres"));
    {
        auto first = openAs(QStringLiteral("postgres"));
        QVERIFY(first->isOnline());
    }
    QString error;
    QVERIFY2(executeSqlFile(owner, QStringLiteral(KORVELUND_ROLES_SQL), &error), qPrintable(error));
    for (const auto& [user, role] :
         {std::pair{"anna", "korvelund_planer"}, std::pair{"bernd", "korvelund_planer"},
          std::pair{"mallory", "korvelund_planer"}, std::pair{"lena", "korvelund_leser"}}) {
        QVERIFY2(executeSql(owner,
                            QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3")
                                .arg(QLatin1String(user), Password, QLatin1String(role)),
                            &error),
                 qPrintable(error));
    }
    // Two planners' changes, an order with attributes, and a calendar.
    auto anna = openAs(QStringLiteral("anna"));
    ServerPlan seed;
    seed.baseDate = QDate::currentDate().addDays(-1);
    placeOrder(seed.table, 1, "Presse|Deckel", 10, 4);
    placeOrder(seed.table, 2, "Presse|Boden", 20, 3);
    seed.attributes.insert(1, {30, {}, {}});
    QVERIFY(anna->fillEmptyPlan(seed).saved());
    QVERIFY(anna->writeCalendar("[Kalender]\nBundesland=BY\n").saved());
    auto bernd = openAs(QStringLiteral("bernd"));
    PlanTable edit = bernd->table();
    placeOrder(edit, 3, "Säge|Rahmen", 30, 2);
    QVERIFY(bernd->writeTable(edit).saved());
}

void TestServerForgery::aPlannerCannotForge_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("refusal"); // a piece of the server's error

    const QString denied = QStringLiteral("permission denied");
    // The forgeries a planner could do with plain UPDATE rights.
    QTest::newRow("a row filed under another planner's version")
        << "UPDATE korvelund.plan_rows SET label = convert_to('Gefälscht', 'UTF8'), version = "
           "(SELECT max(version) FROM korvelund.plan_changes WHERE db_user = 'bernd') "
           "WHERE row_no = 3"
        << denied;
    QTest::newRow("a row changed with no entry")
        << "UPDATE korvelund.plan_rows SET day_cells = ''::bytea WHERE row_no = 1" << denied;
    QTest::newRow("the day width changed with no entry")
        << "UPDATE korvelund.plans SET day_width = 12" << denied;
    QTest::newRow("a row hidden inside a roll entry")
        << "UPDATE korvelund.plans SET change_kind = 'roll', version = version + 1" << denied;
    QTest::newRow("a jump of 1000 versions")
        << "UPDATE korvelund.plans SET version = version + 1000" << denied;
    QTest::newRow("what is known of an order, with no entry")
        << "UPDATE korvelund.order_attributes SET progress = 99" << denied;
    QTest::newRow("the calendar past its version")
        << "UPDATE korvelund.plan_calendars SET content = ''::bytea" << denied;
    QTest::newRow("a plan made past the functions")
        << "INSERT INTO korvelund.plans (name, base_date, day_width) VALUES ('Fremd', "
           "current_date, 8)"
        << denied;
    QTest::newRow("an entry written into the history")
        << "INSERT INTO korvelund.plan_changes SELECT plan_id, version + 1, changed_at, 'bernd', "
           "application, client_address, kind, old_base_date, base_date, old_day_width, "
           "day_width FROM korvelund.plan_changes LIMIT 1"
        << denied;
    QTest::newRow("an entry deleted")
        << "DELETE FROM korvelund.plan_change_rows WHERE row_no = 3" << denied;
    QTest::newRow("the recording function run by hand") << "SELECT korvelund.record_plan_change()"
                                                        << "trigger";
    // Through the functions: whatever is passed, they keep to their rules.
    QTest::newRow("a number given twice")
        << "SELECT w.* FROM korvelund.plans p, korvelund.write_change(p.id, false, NULL, NULL, "
           "NULL, NULL, NULL, ARRAY[9], ARRAY[convert_to('Doppelt|Nr 1', 'UTF8')], "
           "ARRAY[''::bytea], ARRAY[1], NULL, NULL) AS w"
        << "plan_rows_order_once";
    QTest::newRow("a number the plan has not given")
        << "SELECT w.* FROM korvelund.plans p, korvelund.write_change(p.id, false, NULL, NULL, "
           "NULL, NULL, NULL, ARRAY[9], ARRAY[convert_to('Vorgriff|Nr 900', 'UTF8')], "
           "ARRAY[''::bytea], ARRAY[900], NULL, NULL) AS w"
        << "KV002";
    QTest::newRow("a roll that pushes days off the plan")
        << "SELECT korvelund.roll_plan(p.id, p.base_date, 30) FROM korvelund.plans p"
        << "KV003";
}

// Each forgery, tried by a planner, is refused, and the history, the plan,
// what is known of orders and the calendar stay exactly as they were.
void TestServerForgery::aPlannerCannotForge() {
    QFETCH(QString, sql);
    QFETCH(QString, refusal);
    const Record before = record();
    QCOMPARE(before.entries, qint64(2)); // the fill and Bernd's order
    QString error;
    QVERIFY(!executeSql(as(QStringLiteral("mallory")), sql, &error, Password));
    QVERIFY2(error.contains(refusal), qPrintable(error));
    QCOMPARE(record(), before);
}

// Kind, login and address come from the server, whatever the client claims:
// a planner who calls itself another PC is recorded with the address its
// connection came from (the name marked as its own claim), a permutation of
// rows is a sort, one row taken out and put in elsewhere a move, a width a
// width; only "restore" is the client's word.
void TestServerForgery::theServerRecordsKindLoginAndAddress() {
    ServerOptions options;
    options.connection =
        as(QStringLiteral("mallory"), true) + QStringLiteral(" application_name=korvelund@chef-pc");
    options.planName = Plan;
    ServerPlanStore mallory(options);
    mallory.setPassword(Password);
    QVERIFY2(mallory.open(), qPrintable(mallory.lastError()));

    ServerPlan sorted = mallory.plan();
    sorted.table.packRows({3, 2, 1});
    QVERIFY(mallory.writeChanges(sorted).saved());
    ServerPlan moved = mallory.plan();
    moved.table.moveRow(1, 3);
    QVERIFY(mallory.writeChanges(moved).saved());
    QVERIFY(mallory.writeDayWidth(11).saved());
    // An edit that calls itself a sort is still an edit.
    PlanTable renamed = mallory.table();
    renamed.setCell(0, 2, "Presse|Boden neu");
    QVERIFY(mallory.writeTable(renamed, ChangeKind::Sort).saved());

    const QList<HistoryEntry> history = mallory.history({4, std::nullopt, {}});
    QCOMPARE(history.size(), 4);
    QCOMPARE(history[3].kind, ChangeKind::Sort);
    QCOMPARE(history[2].kind, ChangeKind::Move);
    QCOMPARE(history[1].kind, ChangeKind::DayWidth);
    QCOMPARE(history[0].kind, ChangeKind::Edit);
    for (const HistoryEntry& entry : history) {
        QCOMPARE(entry.user, QStringLiteral("mallory"));
        QCOMPARE(entry.clientAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(entry.pc(), QStringLiteral("127.0.0.1 (angegeben: chef-pc)"));
    }
    for (qsizetype i = 0; i + 1 < history.size(); ++i)
        QCOMPARE(history[i].version, history[i + 1].version + 1);
}

// PostgreSQL up to 14 lets every login create in "public". A viewer puts
// functions there that would win over the system's for the arguments the
// planner's statements use, each leaving a mark; none of them runs while a
// planner fills, edits, adds an order with attributes, sorts, rolls, writes
// the calendar and reads the history.
void TestServerForgery::functionsInAWritablePublicNeverRun() {
    const QString owner = as(QStringLiteral("postgres"));
    const QString viewer = as(QStringLiteral("lena"));
    QString error;
    QVERIFY2(executeSql(owner, QStringLiteral("GRANT CREATE ON SCHEMA public TO PUBLIC"), &error),
             qPrintable(error));
    const QString mark = QStringLiteral(" LANGUAGE plpgsql AS $f$ BEGIN INSERT INTO public.marks "
                                        "VALUES (current_user, '%1'); RETURN %2; END $f$");
    for (const QString& sql :
         {QStringLiteral("CREATE TABLE public.marks (who text, what text)"),
          QStringLiteral("GRANT INSERT ON public.marks TO PUBLIC"),
          QStringLiteral("CREATE FUNCTION public.array_position(integer[], integer) RETURNS "
                         "integer") +
              mark.arg(QStringLiteral("array_position"), QStringLiteral("1")),
          QStringLiteral("CREATE FUNCTION public.array_to_string(integer[], text) RETURNS text") +
              mark.arg(QStringLiteral("array_to_string"), QStringLiteral("''")),
          QStringLiteral("CREATE FUNCTION public.cardinality(integer[]) RETURNS integer") +
              mark.arg(QStringLiteral("cardinality"), QStringLiteral("0")),
          QStringLiteral("CREATE FUNCTION public.cat(text, integer) RETURNS text") +
              mark.arg(QStringLiteral("||"), QStringLiteral("''")),
          QStringLiteral("CREATE OPERATOR public.|| (LEFTARG = text, RIGHTARG = integer, "
                         "FUNCTION = public.cat)")})
        QVERIFY2(executeSql(viewer, sql, &error, Password), qPrintable(error + u' ' + sql));
    const QString marks = QStringLiteral("SELECT count(*) FROM public.marks");
    // The trap is armed: a session with the default search path falls into it.
    QVERIFY(executeSql(viewer, QStringLiteral("SELECT array_to_string(ARRAY[1, 2], ',')"), &error,
                       Password));
    QCOMPARE(queryNumber(owner, marks), 1);
    QVERIFY(executeSql(owner, QStringLiteral("DELETE FROM public.marks")));

    auto anna = openAs(QStringLiteral("anna"), false, QStringLiteral("Angriff"));
    ServerPlan seed;
    seed.baseDate = QDate::currentDate().addDays(-5);
    placeOrder(seed.table, 1, "Lack|Tür", 12, 2);
    QVERIFY(anna->fillEmptyPlan(seed).saved());
    ServerPlan changed = anna->plan();
    placeOrder(changed.table, 2, "Lack|Tor", 14, 3);
    changed.table.setOrderId(2, changed.nextOrderId++);
    changed.attributes.insert(2, {50, QDate(2027, 5, 1), {{1, 2}}});
    QVERIFY(anna->writeChanges(changed).saved());
    ServerPlan sorted = anna->plan();
    sorted.table.packRows({2, 1});
    QVERIFY(anna->writeChanges(sorted).saved());
    QCOMPARE(anna->rollStartDate(QDate::currentDate()), 4);
    QVERIFY(anna->writeCalendar("[Kalender]\nBundesland=BE\n").saved());
    QVERIFY(!anna->history({}).isEmpty());
    const auto later = openAs(QStringLiteral("bernd"), false, QStringLiteral("Angriff"));
    QCOMPARE(later->plan().attributes.value(later->table().orderId(1)).predecessors,
             (QList<OrderLink>{{1, 2}}));
    QCOMPARE(queryNumber(owner, marks), 0);
}

QTEST_GUILESS_MAIN(TestServerForgery)
#include "tst_serverforgery.moc"
