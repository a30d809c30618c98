// --import-csv on a server plan, run as the real program against a
// throw-away PostgreSQL cluster: one transaction, the rows as the file
// import writes them, nothing on a refusal; and what only reads (--export,
// --history, a refused --import-csv or --import-ics) makes no plan.
#include "configfolder.h"
#include "headlessrun.h"
#include "ordersfile.h"
#include "serverplanstore.h"
#include "settingsfile.h"
#include "sqlhelpers.h"
#include "testfiles.h"
#include "testpostgres.h"

#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Three orders around today, on a base date ten days back.
ServerPlan startingPlan() {
    ServerPlan plan;
    plan.baseDate = QDate::currentDate().addDays(-10);
    plan.dayWidth = 8;
    const QString format = QStringLiteral("dd.MM.yyyy");
    for (int row = 1; row <= 3; ++row) {
        // Row 1 fills columns 5 to 8, row 2 columns 10 to 13 and row 3 columns 15 to 18. With the
        // base date ten days back, the labels start five days ago, today and in five days.
        const int first = 5 * row;
        const QByteArray label = "Maschine " + QByteArray::number(row) + "|Auftrag (" +
                                 plan.baseDate.addDays(first).toString(format).toUtf8() + " - " +
                                 plan.baseDate.addDays(first + 4).toString(format).toUtf8() + ")";
        plan.table.setCell(0, row, label);
        for (int column = first; column < first + 4; ++column)
            plan.table.setCell(column, row, "255");
    }
    return plan;
}

QByteArray csvWithTwoOrders(const QString& firstDay) {
    // The G of "Gruppe" is no hex digit, so the escape ends at BF and the text begins with a UTF-8
    // byte order mark. The quoted field contains the separator and doubled quotes and stands for:
    // Prüfen; "eilig". Both orders leave the last day empty and give a duration instead, 3 and 7.
    return "\xEF\xBB\xBFGruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n"
           "Halle Süd;\"Prüfen; \"\"eilig\"\"\";" +
           firstDay.toUtf8() + ";;3;clRed\r\nLager;Inventur;" + firstDay.toUtf8() +
           ";;7;clNavy\r\n";
}

} // namespace

class TestServerImport : public QObject {
    Q_OBJECT

    TestPostgres m_postgres;
    QTemporaryDir m_home;

    // Each call builds a new store. One that fails to open is still returned, with its error
    // printed as a warning, so the caller's next check has to catch it.
    std::unique_ptr<ServerPlanStore> openPlan(const QString& name) {
        ServerOptions options;
        options.connection = m_postgres.connection();
        options.planName = name;
        auto store = std::make_unique<ServerPlanStore>(options);
        if (!store->open())
            qWarning("%s", qPrintable(store->lastError()));
        return store;
    }

    Run importInto(const QString& plan, const QString& csv) {
        return runProgram({QStringLiteral("--server"), m_postgres.connection(),
                           QStringLiteral("--plan"), plan, QStringLiteral("--import-csv"), csv,
                           QStringLiteral("--config-dir"), m_home.filePath(QStringLiteral("k"))},
                          m_home.path());
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QString whyNot;
        if (!startForQtDriver(m_postgres, &whyNot))
            QSKIP(qPrintable(whyNot));
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("k"))));
    }

    // All orders in one transaction (the plan's version one up, one entry in
    // its history with exactly the new rows), the rows as the file import
    // writes them, and the other PC sees them.
    void anImportIsOneTransaction() {
        const auto other = openPlan(QStringLiteral("Halle"));
        QVERIFY(other->isOnline());
        QVERIFY(other->fillEmptyPlan(startingPlan()).saved());
        const qint64 version = other->version();
        const QString csv = m_home.filePath(QStringLiteral("zwei.csv"));
        QVERIFY(writeBytes(csv, csvWithTwoOrders(QDate::currentDate().addDays(3).toString(
                                    QStringLiteral("dd.MM.yyyy")))));

        const Run result = importInto(QStringLiteral("Halle"), csv);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.startsWith(QStringLiteral("2 Aufträge eingelesen:")),
                 qPrintable(result.out));

        const auto after = openPlan(QStringLiteral("Halle"));
        QCOMPARE(after->version(), version + 1);
        QString error;
        const QList<HistoryEntry> history = after->history(HistoryQuery{}, &error);
        QVERIFY2(!history.isEmpty(), qPrintable(error));
        QCOMPARE(history.first().version, version + 1);
        QList<int> rows;
        for (const HistoryRow& row : history.first().rows)
            rows << row.row;
        QCOMPARE(rows, (QList<int>{4, 5}));
        // No roll: the base date stays.
        QCOMPARE(after->baseDate(), startingPlan().baseDate);
        QTRY_COMPARE_WITH_TIMEOUT(other->version(), version + 1, 2000);

        // The same import into the same plan kept in files gives the same bytes.
        QTemporaryDir files;
        writeOrdersFile(startingPlan().table, ordersFilePath(files.path()));
        SettingsFile settings(settingsFilePath(files.path()));
        settings.writeString(QStringLiteral("StartDateSTR"), QStringLiteral("Value"),
                             startingPlan().baseDate.toString(QStringLiteral("dd.MM.yyyy")));
        const Run local = runProgram(
            {QStringLiteral("--import-csv"), csv, QStringLiteral("--config-dir"), files.path()},
            m_home.path());
        QVERIFY2(local.exitCode == 0, qPrintable(local.err));
        QCOMPARE(after->ordersFileBytes(), readBytes(ordersFilePath(files.path())));
    }

    // A plan the server does not hold yet starts with the file's orders
    // alone (no samples), in one write, on the base date its orders need.
    void aNewPlanStartsWithTheOrders() {
        const QString csv = m_home.filePath(QStringLiteral("neu.csv"));
        const QDate first = QDate::currentDate().addDays(-20);
        QVERIFY(writeBytes(csv, csvWithTwoOrders(first.toString(QStringLiteral("dd.MM.yyyy")))));
        const Run result = importInto(QStringLiteral("Neu"), csv);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        const auto plan = openPlan(QStringLiteral("Neu"));
        QCOMPARE(plan->version(), 1);
        QCOMPARE(plan->baseDate(), first.addDays(-2));
        QVERIFY(plan->table().cell(0, 1).startsWith("Halle Süd|Prüfen; \"eilig\" ("));
        QCOMPARE(plan->table().cell(2, 1), QByteArray("255"));
        QVERIFY(plan->table().cell(0, 2).startsWith("Lager|Inventur ("));
        QVERIFY(plan->table().isFreeRow(3));
    }

    // A refused file writes nothing to the server; too many orders neither.
    void aRefusalWritesNothing_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("fault");
        QTest::newRow("a bad line") << csvWithTwoOrders(QStringLiteral("31.02.2027"))
                                    << QStringLiteral("korvelund: Zeile 2: „31.02.2027“");
        QByteArray many = "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n";
        for (int line = 0; line < 47; ++line)
            many += "A;B;01.03.2027;;1;clRed\r\n";
        QTest::newRow("too many orders")
            << many << QStringLiteral("korvelund: 47 Aufträge, aber nur 46 freie Zeilen");
    }
    void aRefusalWritesNothing() {
        QFETCH(QByteArray, csv);
        QFETCH(QString, fault);
        const QString plan = QStringLiteral("Abgelehnt %1").arg(QTest::currentDataTag());
        const auto before = openPlan(plan);
        QVERIFY(before->fillEmptyPlan(startingPlan()).saved());
        const QString path = m_home.filePath(QStringLiteral("falsch.csv"));
        QVERIFY(writeBytes(path, csv));
        const Run result = importInto(plan, path);
        QCOMPARE(result.exitCode, 4);
        QVERIFY2(result.err.startsWith(fault), qPrintable(result.err));
        const auto after = openPlan(plan);
        QCOMPARE(after->version(), before->version());
        QCOMPARE(after->ordersFileBytes(), before->ordersFileBytes());
    }

    // On a database that holds no plan yet: an export of a plan the server
    // does not hold says so (exit code 2) and writes no picture, the history
    // likewise, and a refused import (exit code 4) leaves nothing behind.
    // None of them makes a plan.
    void readingMakesNoPlan() {
        const QString database = QStringLiteral("frisch");
        QVERIFY(m_postgres.createDatabase(database));
        const QString connection = m_postgres.connection(database);
        const QString folder = m_home.filePath(QStringLiteral("frisch"));
        const auto run = [&](const QStringList& arguments) {
            return runProgram(QStringList{QStringLiteral("--server"), connection,
                                          QStringLiteral("--plan"), QStringLiteral("Halle 7"),
                                          QStringLiteral("--config-dir"), folder} +
                                  arguments,
                              m_home.path());
        };
        const QString plans = QStringLiteral("SELECT count(*) FROM korvelund.plans");
        const QString pdf = m_home.filePath(QStringLiteral("halle7.pdf"));

        const Run exported = run({QStringLiteral("--export"), pdf});
        QCOMPARE(exported.exitCode, 2);
        QVERIFY2(exported.err.contains(
                     QStringLiteral("Den Plan „Halle 7“ gibt es auf dem Server nicht")),
                 qPrintable(exported.err));
        QCOMPARE(exported.err.count(u'\n'), 1);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(queryNumber(connection, plans), 0);

        const Run history = run({QStringLiteral("--history")});
        QCOMPARE(history.exitCode, 2);
        QVERIFY2(history.err.contains(QStringLiteral("gibt es auf dem Server nicht")),
                 qPrintable(history.err));
        QCOMPARE(queryNumber(connection, plans), 0);

        const QString bad = m_home.filePath(QStringLiteral("frisch.csv"));
        QVERIFY(writeBytes(bad, csvWithTwoOrders(QStringLiteral("31.02.2027"))));
        const Run refused = run({QStringLiteral("--import-csv"), bad});
        QCOMPARE(refused.exitCode, 4);
        QCOMPARE(queryNumber(connection, plans), 0);
        QCOMPARE(queryNumber(connection, QStringLiteral("SELECT count(*) FROM "
                                                        "korvelund.plan_rows")),
                 0);

        // A calendar likewise, refused by a fault found only against the
        // plan: more events than a new plan has free rows. Once taken, the
        // plan is made with its orders.
        const QByteArray event =
            "BEGIN:VEVENT\r\nSUMMARY:Prüfen\r\nDTSTART;VALUE=DATE:" +
            QDate::currentDate().addDays(5).toString(QStringLiteral("yyyyMMdd")).toLatin1() +
            "\r\nEND:VEVENT\r\n";
        const QString ics = m_home.filePath(QStringLiteral("frisch.ics"));
        QVERIFY(writeBytes(ics, "BEGIN:VCALENDAR\r\n" + event.repeated(50) + "END:VCALENDAR\r\n"));
        const Run tooMany = run({QStringLiteral("--import-ics"), ics});
        QCOMPARE(tooMany.exitCode, 4);
        QVERIFY2(tooMany.err.contains(QStringLiteral("50 Aufträge neu, aber nur 49 freie Zeilen")),
                 qPrintable(tooMany.err));
        QCOMPARE(queryNumber(connection, plans), 0);
        QVERIFY(writeBytes(ics, "BEGIN:VCALENDAR\r\n" + event.repeated(2) + "END:VCALENDAR\r\n"));
        const Run taken = run({QStringLiteral("--import-ics"), ics});
        QVERIFY2(taken.exitCode == 0, qPrintable(taken.err));
        QCOMPARE(queryNumber(connection, plans), 1);
    }
};

// A QCoreApplication is enough here: it provides the event loop for the timed check and needs no
// display.
QTEST_GUILESS_MAIN(TestServerImport)
#include "tst_serverimport.moc"
