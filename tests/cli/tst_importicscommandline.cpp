// --import-ics, run as the real program without a display: a calendar's
// events into the plan's files, the events Korvelund wrote changing their
// orders; all or none, with the exit codes of --import-csv.
#include "configfolder.h"
#include "headlessrun.h"
#include "planlock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The file is closed when the function returns, so the program started next reads all of the
// bytes. A failing check here leaves only this helper: the test is marked as failed, but its
// caller runs on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The form used in the CSV file and in the labels of ORDERS.TXT; icsDay gives the same day as
// iCalendar writes it.
QString day(int fromToday) {
    return QDate::currentDate().addDays(fromToday).toString(QStringLiteral("dd.MM.yyyy"));
}
QByteArray icsDay(int fromToday) {
    return QDate::currentDate().addDays(fromToday).toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// The lines of ORDERS.TXT that hold orders.
QList<QByteArray> orderLines(const QByteArray& orders) {
    // A line starting with a tab has an empty first cell, so its row holds no order. Of the others
    // only the text before the first tab is kept: the label with its dates, without the day cells.
    QList<QByteArray> lines;
    for (const QByteArray& line : orders.split('\n'))
        if (!line.startsWith('\t') && !line.trimmed().isEmpty())
            lines << line.left(line.indexOf('\t'));
    return lines;
}

} // namespace

// Each test starts the program as a separate process, so the test and the program share nothing
// but the files below m_home. init builds the plan anew before every test and every data row; the
// tests then write m_ics, import it and compare ORDERS.TXT with what it held before.
class TestImportIcsCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_home; // XDG_CONFIG_HOME of the program
    QString m_folder;
    QString m_ics;

    // No --config-dir is passed, so the program finds its plan through m_home, in the folder
    // m_folder names.
    Run run(const QStringList& arguments) { return runProgram(arguments, m_home.path()); }
    Run importIcs() { return run({QStringLiteral("--import-ics"), m_ics}); }
    QByteArray orders() const { return readAll(ordersFilePath(m_folder)); }

private slots:
    // A plan of two orders, made through --import-csv.
    void init() {
        QVERIFY(m_home.isValid());
        m_folder = m_home.filePath(QStringLiteral("korvelund"));
        // What an earlier test imported must go first: the tests rely on exactly two orders, in
        // rows 1 and 2.
        QDir(m_folder).removeRecursively();
        m_ics = m_home.filePath(QStringLiteral("termine.ics"));
        const QString csv = m_home.filePath(QStringLiteral("start.csv"));
        // The last day stays empty and follows from the duration: day 3 with 3 days is labelled
        // day 3 to day 6, the end being the day after the last one worked.
        writeAll(csv, "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\nHalle 1;Prüfstand;" +
                          day(3).toUtf8() + ";;3;clRed\r\nHalle 2;Bohren;" + day(10).toUtf8() +
                          ";;2;clBlue\r\n");
        const Run made = run({QStringLiteral("--import-csv"), csv});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    }

    // Export, change an event as a calendar program would, read it back: the
    // order changes in its row, nothing is added; the same file again
    // changes nothing at all.
    void roundTripChangesTheOrder() {
        const Run exported = run({QStringLiteral("--export"), m_ics});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        QByteArray calendar = readAll(m_ics);
        QVERIFY(calendar.contains("UID:korvelund-nr2-"));
        calendar.replace("SUMMARY:Bohren", "SUMMARY:Bohren und Senken");
        // Only the start moves. The event keeps its end, so the order grows from days 10 to 12 to
        // days 8 to 12. A replace that finds nothing changes nothing silently; the label check
        // below would notice.
        calendar.replace("DTSTART;VALUE=DATE:" + icsDay(10), "DTSTART;VALUE=DATE:" + icsDay(8));
        writeAll(m_ics, calendar);

        const Run result = importIcs();
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        // Both events count as changed, even Prüfstand, whose event was not touched.
        QVERIFY2(
            result.out.startsWith(QStringLiteral("2 Aufträge eingelesen (0 neu, 2 geändert):")),
            qPrintable(result.out));
        const QList<QByteArray> lines = orderLines(orders());
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], ("Halle 1|Prüfstand (" + day(3) + " - " + day(6) + ")").toUtf8());
        QCOMPARE(lines[1],
                 ("Halle 2|Bohren und Senken (" + day(8) + " - " + day(12) + ")").toUtf8());

        const QByteArray after = orders();
        const Run again = importIcs();
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(orders(), after);
    }

    // Anything wrong: exit 4, each fault a line, nothing written.
    void refusesAndWritesNothing_data() {
        QTest::addColumn<QByteArray>("calendar");
        QTest::addColumn<QStringList>("lines");
        // The reported line is that of the RRULE, the fifth of the file, not the one where the
        // event begins.
        QTest::newRow("a recurring event")
            << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Jour fixe\r\n"
                          "DTSTART;VALUE=DATE:20270301\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
                          "END:VCALENDAR\r\n")
            << QStringList{QStringLiteral("korvelund: Zeile 5: Der Termin „Jour fixe“ wiederholt "
                                          "sich (RRULE); eingelesen werden nur einzelne Termine.")};
        QByteArray many = "BEGIN:VCALENDAR\r\n";
        // These events carry no UID, so none can match an existing order and each needs a free
        // row. The two orders from init leave 47 rows free, and 48 events are one too many.
        for (int i = 0; i < 48; ++i)
            many += "BEGIN:VEVENT\r\nSUMMARY:n\r\nDTSTART;VALUE=DATE:20270301\r\nEND:VEVENT\r\n";
        QTest::newRow("more new orders than free rows")
            << many + "END:VCALENDAR\r\n"
            << QStringList{QStringLiteral("korvelund: 48 Aufträge neu, aber nur 47 freie Zeilen")};
        QTest::newRow("a spreadsheet")
            << QByteArray("Gruppe;Auftrag\r\n")
            << QStringList{QStringLiteral("korvelund: Zeile 1: Die Datei ist kein "
                                          "iCalendar-Kalender (sie beginnt nicht mit "
                                          "BEGIN:VCALENDAR).")};
    }
    void refusesAndWritesNothing() {
        QFETCH(QByteArray, calendar);
        QFETCH(QStringList, lines);
        writeAll(m_ics, calendar);
        const QByteArray before = orders();
        const Run result = importIcs();
        QCOMPARE(result.exitCode, 4);
        QCOMPARE(result.out, QString());
        // The whole error output is compared, so an extra message fails too. Skipping empty parts
        // drops the piece after the last line break.
        QCOMPARE(result.err.split(u'\n', Qt::SkipEmptyParts),
                 lines + QStringList{QStringLiteral("korvelund: Eingelesen wurde nichts.")});
        QCOMPARE(orders(), before);
    }

    // A window holding the plan, and wrong calls, as with --import-csv.
    void exitCodesOfTheSpreadsheetImport() {
        writeAll(m_ics, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:a\r\n"
                        "DTSTART;VALUE=DATE:20270301\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        const QByteArray before = orders();
        {
            // The test process itself plays the open window. The lock must end with this block, or
            // the later calls would meet it as well.
            PlanLock lock(m_folder);
            QCOMPARE(lock.tryTake(), PlanLock::Outcome::Taken);
            QCOMPARE(importIcs().exitCode, 5);
        }
        QCOMPARE(run({QStringLiteral("--import-ics"), m_ics, QStringLiteral("--import-csv"), m_ics})
                     .exitCode,
                 1);
        const Run missing = run({QStringLiteral("--import-ics")});
        QCOMPARE(missing.exitCode, 1);
        QCOMPARE(missing.err, QStringLiteral("korvelund: Bei --import-ics fehlt der Wert (DATEI); "
                                             "--help zeigt alle Optionen.\n"));
        QCOMPARE(run({QStringLiteral("--import-ics"), m_home.filePath(QStringLiteral("fehlt.ics"))})
                     .exitCode,
                 4);
        QCOMPARE(orders(), before);
        // The very file refused under the lock is now taken, which shows that the lock was the
        // reason. Its event has no UID and becomes the third order.
        QCOMPARE(importIcs().exitCode, 0);
        QCOMPARE(orderLines(orders()).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestImportIcsCommandLine)
#include "tst_importicscommandline.moc"
