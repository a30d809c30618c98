// --import-files, run as the real program with no display against a
// throw-away PostgreSQL cluster: this PC's plan (orders with their numbers
// and what is known of them, base date, day width, calendar) moves to an
// empty server plan in one transaction, and nothing moves when it cannot.
#include "calendartext.h"
#include "configfolder.h"
#include "headlessrun.h"
#include "orderinfofile.h"
#include "ordersfile.h"
#include "serverplanstore.h"
#include "settingsfile.h"
#include "sqlhelpers.h"
#include "testfiles.h"
#include "testpostgres.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Base(2026, 11, 2);

// Three orders numbered 7, 3 and 9 (as a plan that was sorted and edited
// leaves them), something known of two of them, width 12, and a calendar
// with all it can hold: Bavaria's holidays, a closure, a group's downtime,
// Saturdays worked and durations in working days.
struct LocalPlan {
    PlanTable table;
    QMap<OrderId, OrderAttributes> attributes;
    CalendarSettings calendar;

    LocalPlan() {
        const auto place = [&](int row, OrderId id, const QByteArray& label, int first) {
            table.setCell(0, row, label);
            for (int col = first; col < first + 3; ++col)
                table.setCell(col, row, "255");
            table.setOrderId(row, id);
        };
        place(1, 7, "Presse|Deckel (05.11.2026 - 08.11.2026)", 3);
        place(2, 3, "Presse|Boden (09.11.2026 - 12.11.2026)", 7);
        place(3, 9, "Säge|Rahmen (12.11.2026 - 15.11.2026)", 10);
        attributes.insert(3, {60, QDate(2026, 12, 18), {}});
        attributes.insert(9, {0, {}, {{3, 2}, {7, 0}}});
        calendar.state = FederalState::BY;
        calendar.closures = {{QDate(2026, 12, 24), QDate(2026, 12, 31), QStringLiteral("Ruhe")},
                             {QDate(2026, 11, 16), QDate(2026, 11, 18), QStringLiteral("Wartung"),
                              QStringLiteral("Presse")}};
        calendar.workingWeekdays = 0x3F; // Monday to Saturday
        calendar.durationInWorkingDays = true;
    }

    void writeTo(const QString& folder) const {
        QVERIFY(QDir().mkpath(folder));
        writeOrdersFile(table, ordersFilePath(folder));
        SettingsFile settings(settingsFilePath(folder));
        settings.writeString(QStringLiteral("StartDateSTR"), QStringLiteral("Value"),
                             Base.toString(QStringLiteral("dd.MM.yyyy")));
        settings.writeInteger(QStringLiteral("GridCellSize"), QStringLiteral("Value"), 12);
        QVERIFY(writeBytes(QDir(folder).filePath(QStringLiteral("KALENDER.INI")),
                           calendarFileContent(calendar)));
        QVERIFY(writeBytes(QDir(folder).filePath(OrderInfo::fileName()),
                           OrderInfo::content(table, 12, attributes)));
    }
};

} // namespace

class TestImportFiles : public QObject {
    Q_OBJECT

    TestPostgres m_postgres;
    QTemporaryDir m_home;

    Run importFiles(const QString& plan, const QString& folder) {
        return runProgram({QStringLiteral("--server"), m_postgres.connection(),
                           QStringLiteral("--plan"), plan, QStringLiteral("--import-files"),
                           QStringLiteral("--config-dir"), folder},
                          m_home.path());
    }
    std::unique_ptr<ServerPlanStore> openPlan(const QString& name) {
        ServerOptions options;
        options.connection = m_postgres.connection();
        options.planName = name;
        auto store = std::make_unique<ServerPlanStore>(options);
        if (!store->open())
            qWarning("%s", qPrintable(store->lastError()));
        return store;
    }
    qint64 plans(const QString& name) const {
        return queryNumber(
            m_postgres.connection(),
            QStringLiteral("SELECT count(*) FROM korvelund.plans WHERE name = '%1'").arg(name));
    }

private Q_SLOTS:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QString whyNot;
        if (!startForQtDriver(m_postgres, &whyNot))
            QSKIP(qPrintable(whyNot));
        // The schema set up, so that the plans can be counted from the start.
        QVERIFY(openPlan(QStringLiteral("Einrichten"))->isOnline());
    }

    // Everything the files hold arrives, as one change of the plan (one
    // version, one history entry) with its calendar, and the program ends
    // by itself without a display, leaving the files as they were.
    void thePlanMovesWithItsCalendarAndNumbers() {
        const LocalPlan local;
        const QString folder = m_home.filePath(QStringLiteral("umzug"));
        local.writeTo(folder);
        const QByteArray ordersBefore = ordersFileContent(local.table);

        const Run moved = importFiles(QStringLiteral("Umzug"), folder);
        QVERIFY2(moved.exitCode == 0, qPrintable(moved.err));
        QCOMPARE(moved.out, QStringLiteral("3 Aufträge und der Kalender in den Plan „Umzug“ auf "
                                           "dem Server eingelesen.\n"));
        QCOMPARE(moved.err, QString());

        const auto server = openPlan(QStringLiteral("Umzug"));
        QCOMPARE(server->ordersFileBytes(), ordersBefore);
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(server->table().orderId(row), local.table.orderId(row));
        QCOMPARE(server->plan().nextOrderId, 12);
        QCOMPARE(server->plan().attributes, local.attributes);
        QCOMPARE(server->baseDate(), Base);
        QCOMPARE(server->dayWidth(), 12);
        QCOMPARE(readCalendarText(server->calendarContent()).settings, local.calendar);
        QCOMPARE(server->version(), qint64(1));
        const QList<HistoryEntry> history = server->history({});
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().kind, ChangeKind::Fill);
        QCOMPARE(queryNumber(m_postgres.connection(),
                             QStringLiteral("SELECT c.version FROM korvelund.plan_calendars c "
                                            "JOIN korvelund.plans p ON p.id = c.plan_id WHERE "
                                            "p.name = 'Umzug'")),
                 1);
        QCOMPARE(readBytes(ordersFilePath(folder)), ordersBefore);

        // A plan with orders is never filled again: its own exit code, and
        // nothing changes on the server.
        const Run again = importFiles(QStringLiteral("Umzug"), folder);
        QCOMPARE(again.exitCode, 4);
        QVERIFY2(again.err.contains(QStringLiteral("enthält schon Aufträge")),
                 qPrintable(again.err));
        QCOMPARE(openPlan(QStringLiteral("Umzug"))->version(), qint64(1));
    }

    // One order and no KALENDER.INI: the line says so in its own words, and
    // the server plan keeps the calendar it had (none).
    void oneOrderWithoutACalendar() {
        const QString folder = m_home.filePath(QStringLiteral("einer"));
        QVERIFY(QDir().mkpath(folder));
        PlanTable table;
        table.setCell(0, 1, "Presse|Deckel (05.11.2026 - 08.11.2026)");
        for (int col = 3; col < 6; ++col)
            table.setCell(col, 1, "255");
        writeOrdersFile(table, ordersFilePath(folder));
        SettingsFile settings(settingsFilePath(folder));
        settings.writeString(QStringLiteral("StartDateSTR"), QStringLiteral("Value"),
                             Base.toString(QStringLiteral("dd.MM.yyyy")));

        const Run moved = importFiles(QStringLiteral("Einer"), folder);
        QVERIFY2(moved.exitCode == 0, qPrintable(moved.err));
        QCOMPARE(moved.out,
                 QStringLiteral("1 Auftrag in den Plan „Einer“ auf dem Server eingelesen.\n"));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("KALENDER.INI"))));
        const auto server = openPlan(QStringLiteral("Einer"));
        QCOMPARE(server->ordersFileBytes(), ordersFileContent(table));
        QCOMPARE(server->calendarContent(), QByteArray());
    }

    // Nothing to take, or nothing that is a plan: told, exit code 2, and no
    // plan made on the server.
    void whatIsNoPlanMovesNothing_data() {
        QTest::addColumn<QByteArray>("orders"); // empty: no ORDERS.TXT
        QTest::addColumn<QString>("told");
        QTest::newRow("no ORDERS.TXT") << QByteArray() << QStringLiteral("keine Auftragsdatei");
        QTest::newRow("no plan") << QByteArray("root:x:0:0:root:/root:/bin/bash\r\n")
                                 << QStringLiteral("ist kein Plan von Korvelund");
    }
    void whatIsNoPlanMovesNothing() {
        QFETCH(QByteArray, orders);
        QFETCH(QString, told);
        const QString plan = QStringLiteral("Nichts %1").arg(QTest::currentDataTag());
        const QString folder = m_home.filePath(plan);
        QVERIFY(QDir().mkpath(folder));
        if (!orders.isEmpty())
            QVERIFY(writeBytes(ordersFilePath(folder), orders));
        const Run refused = importFiles(plan, folder);
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains(told), qPrintable(refused.err));
        QVERIFY(refused.err.endsWith(QStringLiteral("korvelund: Eingelesen wurde nichts.\n")));
        QCOMPARE(plans(plan), 0);
    }
};

QTEST_GUILESS_MAIN(TestImportFiles)
#include "tst_importfiles.moc"
