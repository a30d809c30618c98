// The spreadsheet round trip as a user does it with the real program: export
// the plan as CSV, change one order's dates and progress and add two lines
// in a spreadsheet, import it: exactly the edited order changes, the two are
// added, and a second round trip changes nothing, byte for byte. Every
// refusal of an updating import changes no file. The archive as a CSV.
#include "archiveorderscommand.h"
#include "configfolder.h"
#include "headlessrun.h"
#include "orderattributescommand.h"
#include "orderinfofile.h"
#include "orderlabel.h"
#include "ordersfile.h"
#include "planhistory.h"
#include "planstore.h"
#include "writablestore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// The exit code of an import that was turned down as a whole; a command line that makes no sense,
// such as --archive on its own, ends with 1 instead.
constexpr int ExitImportRefused = 4;
// Both the labels written here and the stores that read them use this one locale, so the dates in
// them have the same form.
const QLocale German(QLocale::German, QLocale::Germany);

// A file that cannot be opened gives empty bytes, so to the callers a missing file looks like an
// empty one. The bytes come without text translation, which keeps each "\r" for the comparisons.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE leave only this helper when they fail: the test is marked as failed, but
// the caller runs on. Truncating matters when the new text is shorter than the old, or the tail of
// the old one would remain.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The spreadsheet and the order labels both carry dates in this form, so one helper serves the
// expected text of either.
QByteArray day(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
}

} // namespace

// init() gives each test an empty plan folder, writePlan() fills it in this process through the
// store classes, and run() then starts the program with m_home as its configuration folder. The
// tests judge the program by its exit code, its two output streams and the bytes it left in the
// plan's files.
class TestCsvRoundTrip : public QObject {
    Q_OBJECT

    QTemporaryDir m_home; // XDG_CONFIG_HOME of the program
    // Lies inside m_home under the name the program looks for, and is set by init(); orders(),
    // info() and writePlan() depend on it.
    QString m_folder;
    QString m_csv;
    // Fixed once for the whole run. Row 1 starts in column 3, which is today, so the orders of the
    // plan start today or later.
    const QDate m_base = QDate::currentDate().addDays(-3);

    Run run(const QStringList& arguments) { return runProgram(arguments, m_home.path()); }
    // Reads the file anew at each call, so a test that compares before and after has to keep the
    // earlier bytes itself.
    QByteArray orders() const { return readAll(ordersFilePath(m_folder)); }
    QByteArray info() const { return readAll(QDir(m_folder).filePath(OrderInfo::fileName())); }

    // Four orders as the window writes them, numbered 1 to 4; the second
    // 40 % done with a due date, the fourth done.
    void writePlan(int count = 4) {
        // A failed check in here returns to the test without stopping it, as in writeAll(). The
        // plan is saved first, then the attributes are set by commands run on the same store.
        WritableStore store(m_folder, German);
        store.setBaseDate(m_base);
        store.editTable([&](PlanTable& table) {
            for (int row = 1; row <= count; ++row) {
                // The column is the number of days from the base date, and label and cells both
                // use it: row 2 starts in column 4 and fills columns 4 to 8, its label starts at
                // m_base + 4. Were they to differ, label and bar would tell two stories.
                const int first = 2 + row;
                table.setCell(0, row,
                              buildOrderLabel(QStringLiteral("Maschine %1").arg(row % 2 + 1),
                                              QStringLiteral("Auftrag %1").arg(row),
                                              m_base.addDays(first), 5, DateText(German)));
                // Five coloured cells, as many as the duration given to the label. The colour 255
                // comes out as clRed in the spreadsheet.
                for (int col = first; col < first + 5; ++col)
                    table.setCell(col, row, "255");
            }
        });
        QVERIFY(store.saveOrders().succeeded());
        QVERIFY(store.storeBaseDate(m_base).succeeded());
        PlanHistory history(store);
        OrderAttributesCommand second(2, 40, m_base.addDays(20));
        QVERIFY(history.run(second).succeeded());
        // A plan of fewer rows has no order 4 to mark as done.
        if (count >= 4) {
            OrderAttributesCommand fourth(4, 100);
            QVERIFY(history.run(fourth).succeeded());
        }
    }

private slots:
    // Qt calls this before each test function and before each data row, so no row sees what an
    // earlier one imported. The spreadsheet lies beside the plan folder and survives; each test
    // writes it anew before reading it.
    void init() {
        QVERIFY(m_home.isValid());
        m_folder = m_home.filePath(QStringLiteral("korvelund"));
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
        m_csv = m_home.filePath(QStringLiteral("plan.csv"));
    }

    void exportEditImportChangesExactlyTheEditedOrders() {
        writePlan();
        const QByteArray ordersBefore = orders();
        // Index n holds row n + 1, since the file has no header. Each piece keeps the "\r" of its
        // line end, if there is one.
        const QList<QByteArray> rowsBefore = ordersBefore.split('\n');
        Run exported = run({QStringLiteral("--export"), m_csv});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        const QByteArray csv = readAll(m_csv);
        QList<QByteArray> lines = csv.split('\n');
        QCOMPARE(lines.size(), 6); // header, four orders, the end
        // Index 0 is the header, so order 2 stands at index 2. Its group is Maschine 1 because
        // even rows get 2 % 2 + 1 - the remainder 0 plus 1.
        QVERIFY(lines[2].startsWith("Maschine 1;Auftrag 2;"));
        QVERIFY2(lines[2].endsWith(";clRed;2;;40;" + day(m_base.addDays(20)) + "\r"),
                 lines[2].constData());

        // In the spreadsheet: order 2 three days later and 60 % done, two
        // orders added at the end, one of them with a number the plan lacks.
        lines[2] = "Maschine 1;Auftrag 2;" + day(m_base.addDays(7)) + ";" +
                   day(m_base.addDays(11)) + ";5;clRed;2;;60;" + day(m_base.addDays(20)) + "\r";
        // Index 5 is the empty piece after the last line break. Inserting before it, and then at
        // 6, keeps that piece at the end, so the joined file still ends in a line break.
        lines.insert(5, "Säge;Neu eins;" + day(m_base.addDays(30)) + ";" + day(m_base.addDays(31)) +
                            ";2;clBlue;;;0;\r");
        // The plan's numbers end at 4, so 99 belongs to no order: the line counts as a new order,
        // and its number is not kept.
        lines.insert(6, "Säge;Neu zwei;" + day(m_base.addDays(33)) + ";" + day(m_base.addDays(33)) +
                            ";1;clLime;99;;10;\r");
        const QByteArray edited = lines.join('\n');
        writeAll(m_csv, edited);

        const Run imported = run({QStringLiteral("--import-csv"), m_csv});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        QVERIFY2(imported.err.isEmpty(), qPrintable(imported.err));
        // A label ends on the day after the last one, the spreadsheet on the last day itself: five
        // days from m_base + 7 end at + 11 in the file and at + 12 in the label.
        const QString changedLabel = QStringLiteral("Maschine 1|Auftrag 2 (%1 - %2)")
                                         .arg(QString::fromUtf8(day(m_base.addDays(7))),
                                              QString::fromUtf8(day(m_base.addDays(12))));
        QCOMPARE(imported.out, QStringLiteral("2 Aufträge eingelesen:\n"
                                              "Säge|Neu eins (%1 - %2) in Planzeile 5\n"
                                              "Säge|Neu zwei (%3 - %4) in Planzeile 6\n\n"
                                              "1 Auftrag geändert:\n%5 in Planzeile 2\n")
                                   .arg(QString::fromUtf8(day(m_base.addDays(30))),
                                        QString::fromUtf8(day(m_base.addDays(32))),
                                        QString::fromUtf8(day(m_base.addDays(33))),
                                        QString::fromUtf8(day(m_base.addDays(34))), changedLabel));

        // ORDERS.TXT: row 2 changed, rows 5 and 6 added, every other line
        // byte for byte as it was.
        const QList<QByteArray> rowsAfter = orders().split('\n');
        // The file has lines for empty rows too, so two more orders fill lines that were already
        // there and the count stays the same.
        QCOMPARE(rowsAfter.size(), rowsBefore.size());
        for (int index = 0; index < rowsAfter.size(); ++index) {
            // Indexes count from 0: 1, 4 and 5 are the rows 2, 5 and 6.
            if (index == 1 || index == 4 || index == 5)
                QVERIFY2(rowsAfter[index] != rowsBefore[index], qPrintable(QString::number(index)));
            else
                QVERIFY2(rowsAfter[index] == rowsBefore[index], qPrintable(QString::number(index)));
        }
        QVERIFY(rowsAfter[1].startsWith(changedLabel.toUtf8() + '\t'));
        // The line break after 60 belongs to the check, as it rules out a longer number. The due
        // date is not looked at here; the second export below proves it.
        QVERIFY(info().contains("[Nr 2]\nZeile=2\nAuftrag=Maschine 1|Auftrag 2\nFertig=60\n"));
        QVERIFY(info().contains("[Nr 6]\nZeile=6\nAuftrag=Säge|Neu zwei\nFertig=10\n"));

        // Exported again: the edited file, byte for byte, with the numbers
        // the new orders got.
        exported = run({QStringLiteral("--export"), m_csv});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        QByteArray expected = edited;
        // Numbers go on after the highest one, 4: the line without a number gets 5, and the one
        // that said 99 gets 6. The colours occur once each, so each replacement meets one line.
        expected.replace(";2;clBlue;;;0;\r", ";2;clBlue;5;;0;\r");
        expected.replace(";1;clLime;99;;10;\r", ";1;clLime;6;;10;\r");
        QCOMPARE(readAll(m_csv), expected);

        // A second round trip: nothing to change, no free row needed.
        const QByteArray ordersNow = orders();
        const QByteArray infoNow = info();
        const Run again = run({QStringLiteral("--import-csv"), m_csv});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(again.out,
                 QStringLiteral("Nichts eingelesen: Die Tabelle stimmt mit dem Plan überein.\n"));
        QCOMPARE(orders(), ordersNow);
        QCOMPARE(info(), infoNow);
    }

    // Anything wrong: nothing changes, each fault is a line on stderr.
    void refusalsChangeNoFile_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("fault");
        // Without "Vorgänger": the optional columns each on their own.
        const QByteArray header = "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe;Nr.;Fertig;"
                                  "Liefertermin\r\n";
        const QByteArray first = day(QDate::currentDate());
        // The last day stays empty and the duration of 2 stands in for it, so the only fault in a
        // line is the one its row puts there.
        const auto line = [&](const QByteArray& number, const QByteArray& name,
                              const QByteArray& color, const QByteArray& progress,
                              const QByteArray& due) {
            return "M;" + name + ";" + first + ";;2;" + color + ";" + number + ";" + progress +
                   ";" + due + "\r\n";
        };
        QTest::newRow("a number twice")
            << header + line("2", "A", "clRed", "0", "") + line("2", "B", "clRed", "0", "")
            << QStringLiteral("korvelund: Die Nr. 2 steht mehr als einmal in der Datei.");
        QTest::newRow("a number that is none")
            << header + line("zwei", "A", "clRed", "0", "")
            << QStringLiteral("korvelund: Zeile 2: „zwei“ ist keine Auftragsnummer (Nr., "
                              "erwartet eine ganze Zahl ab 1).");
        QTest::newRow("progress past 100")
            << header + line("2", "A", "clRed", "101", "")
            << QStringLiteral("korvelund: Zeile 2: „101“ ist kein gültiger Wert für Fertig (0 "
                              "bis 100 %).");
        // The form is right but February 2027 has 28 days, so the date has to be checked against
        // the calendar and not just for its shape.
        QTest::newRow("no such due date")
            << header + line("2", "A", "clRed", "0", "30.02.2027")
            << QStringLiteral("korvelund: Zeile 2: „30.02.2027“ ist kein gültiges Datum "
                              "(Liefertermin, erwartet TT.MM.JJJJ oder JJJJ-MM-TT).");
        // The first line is a valid change to order 1. It must not be applied when a later line is
        // refused.
        QTest::newRow("a bad line among changes")
            << header + line("1", "A", "clRed", "0", "") + line("3", "C", "Rosa", "0", "")
            << QStringLiteral("korvelund: Zeile 3: Unbekannte Farbe „Rosa“ (erwartet clBlack "
                              "bis clWhite oder eine Farbzahl).");
        // The plan has 47 orders: two free rows for three new lines; the
        // numbered lines need none.
        QByteArray tooMany = header + line("1", "A", "clRed", "0", "");
        // A plan has 49 order rows, 47 of them taken, which leaves 2 for these 3 lines without a
        // number.
        for (int index = 0; index < 3; ++index)
            tooMany += line("", "Neu", "clRed", "0", "");
        QTest::newRow("more new orders than free rows")
            << tooMany << QStringLiteral("korvelund: 3 Aufträge, aber nur 2 freie Zeilen");
    }
    void refusalsChangeNoFile() {
        QFETCH(QByteArray, csv);
        QFETCH(QString, fault);
        writePlan(47);
        const QByteArray ordersBefore = orders();
        const QByteArray infoBefore = info();
        writeAll(m_csv, csv);
        const Run result = run({QStringLiteral("--import-csv"), m_csv});
        QCOMPARE(result.exitCode, ExitImportRefused);
        QVERIFY(result.out.isEmpty());
        // Without the empty piece after the final line break, last() is the closing message.
        // value(0) gives an empty string if nothing was printed, so that comparison fails and
        // returns before last() could be called on an empty list.
        const QStringList lines = result.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), fault);
        QCOMPARE(lines.last(), QStringLiteral("korvelund: Eingelesen wurde nichts."));
        QCOMPARE(orders(), ordersBefore);
        QCOMPARE(info(), infoBefore);
    }

    // --export archiv.csv --archive: the archived orders, with their numbers,
    // progress and due dates; only as a spreadsheet.
    void theArchiveAsASpreadsheet() {
        writePlan();
        {
            // The block ends the life of the store before the program starts on the same folder.
            // Settings are read before the orders, and the command runs on the loaded plan.
            PlanStore store(m_folder, German);
            QVERIFY(store.readSettings().succeeded());
            QVERIFY(store.loadOrders().outcome.succeeded());
            PlanHistory history(store);
            ArchiveOrdersCommand archive(4, QDate::currentDate());
            QVERIFY(history.run(archive).succeeded());
        }
        const QString archivePath = m_home.filePath(QStringLiteral("archiv.csv"));
        const Run archived =
            run({QStringLiteral("--export"), archivePath, QStringLiteral("--archive")});
        QVERIFY2(archived.exitCode == 0, qPrintable(archived.err));
        // The whole file is compared, so order 4 must be its only line: columns 6 to 10, no
        // predecessor, no due date. The escape \xBF ends before the G only because G is no
        // hexadecimal digit; a header starting with A to F would need a split literal.
        QCOMPARE(readAll(archivePath),
                 "\xEF\xBB\xBFGruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe;Nr.;Vorgänger;"
                 "Fertig;Liefertermin\r\nMaschine 1;Auftrag 4;" +
                     day(m_base.addDays(6)) + ";" + day(m_base.addDays(10)) +
                     ";5;clRed;4;;100;\r\n");
        // The plan's own spreadsheet no longer holds it.
        QVERIFY(run({QStringLiteral("--export"), m_csv}).exitCode == 0);
        QVERIFY(!readAll(m_csv).contains("Auftrag 4"));

        // A picture of the archive and --archive without an export are both mistakes in the
        // command line, hence exit code 1.
        const Run picture =
            run({QStringLiteral("--export"), m_home.filePath(QStringLiteral("archiv.pdf")),
                 QStringLiteral("--archive")});
        QCOMPARE(picture.exitCode, 1);
        QVERIFY2(
            picture.err.contains(QStringLiteral("--archive gilt nur für eine Tabelle (.csv).")),
            qPrintable(picture.err));
        const Run alone = run({QStringLiteral("--archive")});
        QCOMPARE(alone.exitCode, 1);
    }
};

// The test itself needs no display, as the program runs in a process of its own. The moc file has
// to be included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestCsvRoundTrip)
#include "tst_csvroundtrip.moc"
