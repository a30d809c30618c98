// --import-csv, run as the real program without a display: orders from a
// spreadsheet into the plan's files, all or none.
#include "addordercommand.h"
#include "configfolder.h"
#include "exportfixture.h"
#include "headlessrun.h"
#include "ordercolors.h"
#include "ordersfile.h"
#include "planhistory.h"
#include "planlock.h"
#include "planstore.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

int colorIndex(const char* identifier) {
    const auto& colors = orderColors();
    for (size_t index = 0; index < colors.size(); ++index)
        if (qstrcmp(colors[index].identifier, identifier) == 0)
            return int(index);
    return -1;
}

// An order as a user would type it into the window's fields.
struct Typed {
    QString group;
    QString name;
    QDate start;
    int duration;
    const char* color;
};

} // namespace

Q_DECLARE_METATYPE(QList<Typed>)

class TestImportCommandLine : public QObject {
    Q_OBJECT

    TemporaryConfigHome m_home; // XDG_CONFIG_HOME of the program
    QString m_folder;           // its plan folder
    QString m_csv;
    // An old base date: a window would roll this plan at its start.
    const QDate m_base = QDate::currentDate().addDays(-40);

    Run run(const QStringList& arguments) { return runProgram(arguments, m_home.path()); }

    Run import() { return run({QStringLiteral("--import-csv"), m_csv}); }

    static QByteArray label(const char* groupAndName, QDate base, int first, int last) {
        const QString format = QStringLiteral("dd.MM.yyyy");
        return QByteArray(groupAndName) + " (" + base.addDays(first).toString(format).toUtf8() +
               " - " + base.addDays(last + 1).toString(format).toUtf8() + ")";
    }

    // A plan of `orders` orders from row 1 on, over free rows in between, on m_base.
    void writePlan(int orders) {
        PlanTable table;
        for (int index = 0; index < orders; ++index) {
            // Free rows in between (while there is room), so the import has gaps to fill.
            const int row = orders < 25 ? 2 * index + 1 : index + 1;
            placeOrder(table, row, label("Maschine 1|Fräsen", m_base, 12 + index, 20 + index),
                       12 + index, 20 + index, 255);
        }
        writePlanFiles(m_folder, table, m_base.toString(QStringLiteral("dd.MM.yyyy")), 8);
    }

    // The same orders typed into a copy of the plan through the add command.
    QByteArray typedInto(const QString& folder, const QList<Typed>& orders) {
        PlanStore store(folder);
        if (!store.readSettings().succeeded() || !store.loadOrders().outcome.succeeded())
            return "<not loaded>";
        PlanHistory history(store);
        for (const Typed& order : orders) {
            AddOrderCommand add(OrderFields{order.group, order.name, order.start,
                                            QString::number(order.duration),
                                            colorIndex(order.color)});
            if (!history.run(add).succeeded())
                return "<not added>";
        }
        return readBytes(ordersFilePath(folder));
    }

private slots:
    void init() {
        QVERIFY(m_home.isValid());
        m_folder = m_home.planFolder();
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
        m_csv = m_home.filePath(QStringLiteral("auftraege.csv"));
        writePlan(3);
    }

    // The file's orders land in the topmost free rows, and ORDERS.TXT reads
    // byte for byte as if they had been typed into the window; nothing rolls.
    void addsTheOrdersAsTypingWould_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QList<Typed>>("typed");
        const QDate base = m_base;
        const auto day = [base](int column) { return base.addDays(column); };
        const auto german = [&](int column) {
            return day(column).toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
        };
        const auto iso = [&](int column) { return day(column).toString(Qt::ISODate).toUtf8(); };

        QTest::newRow("as exported: semicolons, quotes, umlauts, BOM, CRLF")
            << QByteArray("\xEF\xBB\xBFGruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n"
                          "Halle Süd;\"Kunde \"\"Ärger\"\"; Größe\";" +
                          german(30) + ";" + german(34) + ";5;clRed\r\n" +
                          "Maschine 2;Öl wechseln;" + german(50) + ";;1;clLime\r\n")
            << QList<Typed>{{QStringLiteral("Halle Süd"), QStringLiteral("Kunde \"Ärger\"; Größe"),
                             day(30), 5, "clRed"},
                            {QStringLiteral("Maschine 2"), QStringLiteral("Öl wechseln"), day(50),
                             1, "clLime"}};
        QTest::newRow("a spreadsheet's: commas, ISO dates, no BOM, LF, CSS colours")
            << QByteArray("Gruppe,Auftrag,Erster Tag,Letzter Tag,Dauer,Farbe\n"
                          "Säge,Zuschnitt," +
                          iso(5) + "," + iso(14) + ",,navy\n" + "Säge,\"Rahmen, groß\"," + iso(7) +
                          ",,3,yellow\n" + "Lager,Inventur," + iso(60) + ",,12,255\n")
            << QList<Typed>{
                   {QStringLiteral("Säge"), QStringLiteral("Zuschnitt"), day(5), 10, "clNavy"},
                   {QStringLiteral("Säge"), QStringLiteral("Rahmen, groß"), day(7), 3, "clYellow"},
                   {QStringLiteral("Lager"), QStringLiteral("Inventur"), day(60), 12, "clRed"}};
        QTest::newRow("tabs")
            << QByteArray("Gruppe\tAuftrag\tErster Tag\tLetzter Tag\tDauer\tFarbe\r\n"
                          "Tür\tß\t" +
                          german(3) + "\t" + german(3) + "\t1\tclWhite\r\n")
            << QList<Typed>{{QStringLiteral("Tür"), QStringLiteral("ß"), day(3), 1, "clWhite"}};
    }
    void addsTheOrdersAsTypingWould() {
        QFETCH(QByteArray, csv);
        QFETCH(QList<Typed>, typed);
        QVERIFY(writeBytes(m_csv, csv));
        const QByteArray settings = readBytes(settingsFilePath(m_folder));
        // The same plan in a second folder, to type the orders into.
        QTemporaryDir other;
        QVERIFY(QFile::copy(ordersFilePath(m_folder), ordersFilePath(other.path())));
        QVERIFY(QFile::copy(settingsFilePath(m_folder), settingsFilePath(other.path())));

        const Run result = import();
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
        QVERIFY2(
            result.out.startsWith(typed.size() == 1
                                      ? QStringLiteral("1 Auftrag eingelesen")
                                      : QStringLiteral("%1 Aufträge eingelesen").arg(typed.size())),
            qPrintable(result.out));
        for (const Typed& order : typed)
            QVERIFY2(result.out.contains(order.group + u'|' + order.name), qPrintable(result.out));

        QCOMPARE(readBytes(ordersFilePath(m_folder)), typedInto(other.path(), typed));
        // No roll: the base date stays, and so does every byte of the settings.
        QCOMPARE(readBytes(settingsFilePath(m_folder)), settings);
        // The first order went into the topmost free row (row 2: rows 1, 3 and
        // 5 hold the plan's own orders).
        const QList<QByteArray> lines = readBytes(ordersFilePath(m_folder)).split('\n');
        QVERIFY(lines.value(1).startsWith((typed.first().group + u'|').toUtf8()));
    }

    // An order that began before the plan's first day keeps every day: the
    // plan starts on its first day, and both files read as typing it would
    // make them.
    void aRunningOrderMovesTheFirstDayAsTypingWould() {
        const QDate start = m_base.addDays(-5);
        QVERIFY(writeBytes(
            m_csv, "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\nSäge;läuft;" +
                       start.toString(QStringLiteral("dd.MM.yyyy")).toUtf8() + ";;10;clRed\r\n"));
        QTemporaryDir other;
        QVERIFY(QFile::copy(ordersFilePath(m_folder), ordersFilePath(other.path())));
        QVERIFY(QFile::copy(settingsFilePath(m_folder), settingsFilePath(other.path())));
        const Run result = import();
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(readBytes(ordersFilePath(m_folder)),
                 typedInto(other.path(), {{QStringLiteral("Säge"), QStringLiteral("läuft"), start,
                                           10, "clRed"}}));
        QCOMPARE(readBytes(settingsFilePath(m_folder)), readBytes(settingsFilePath(other.path())));
        QVERIFY(readBytes(settingsFilePath(m_folder))
                    .contains("Value=" +
                              start.addDays(-1).toString(QStringLiteral("dd.MM.yyyy")).toUtf8()));
    }

    // Anything wrong: nothing is imported, each fault is one line on stderr,
    // the exit code says why, and both files stay as they were.
    void refusesAndWritesNothing_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("planOrders");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines");
        const QByteArray header = "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n";
        const QByteArray good = "A;gut;01.03.2027;;2;clRed\r\n";
        QTest::newRow("no such date")
            << header + good + "A;B;31.02.2027;;3;clRed\r\n"
            << 3 << 4
            << QStringList{QStringLiteral("korvelund: Zeile 3: „31.02.2027“ ist kein gültiges "
                                          "Datum (Erster Tag, erwartet TT.MM.JJJJ oder "
                                          "JJJJ-MM-TT).")};
        QTest::newRow("unknown colour and a duration off the last day")
            << header + "A;B;01.03.2027;;3;pink\r\n" + good + "A;C;01.03.2027;03.03.2027;4;\r\n"
            << 3 << 4
            << QStringList{QStringLiteral("korvelund: Zeile 2: Unbekannte Farbe „pink“ (erwartet "
                                          "clBlack bis clWhite oder eine Farbzahl)."),
                           QStringLiteral("korvelund: Zeile 4: Die Dauer 4 Tage passt nicht zum "
                                          "letzten Tag: vom 01.03.2027 bis 03.03.2027 sind es 3 "
                                          "Tage.")};
        QTest::newRow("a missing column")
            << header + good + "A;B;01.03.2027;3;clRed\r\n"
            << 3 << 4 << QStringList{QStringLiteral("korvelund: Zeile 3: 5 Spalten statt 6.")};
        QTest::newRow("more orders than free rows")
            << header + good + good + good << 47 << 4
            << QStringList{QStringLiteral("korvelund: 3 Aufträge, aber nur 2 freie Zeilen")};
        QTest::newRow("a full plan")
            << header + good << 49 << 4
            << QStringList{QStringLiteral("korvelund: 1 Auftrag, aber nur 0 freie Zeilen")};
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEG\0r\0", 6) << 3 << 4
                                << QStringList{QStringLiteral(
                                       "korvelund: Zeile 1: Die Datei ist in UTF-16 gespeichert; "
                                       "bitte als CSV in UTF-8 speichern.")};
    }
    void refusesAndWritesNothing() {
        QFETCH(QByteArray, csv);
        QFETCH(int, planOrders);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        writePlan(planOrders);
        QVERIFY(writeBytes(m_csv, csv));
        const QByteArray orders = readBytes(ordersFilePath(m_folder));
        const QByteArray settings = readBytes(settingsFilePath(m_folder));
        const QStringList listing = entriesOf(m_folder);

        const Run result = import();
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err.split(u'\n', Qt::SkipEmptyParts),
                 lines + QStringList{QStringLiteral("korvelund: Eingelesen wurde nichts.")});
        QCOMPARE(readBytes(ordersFilePath(m_folder)), orders);
        QCOMPARE(readBytes(settingsFilePath(m_folder)), settings);
        QCOMPARE(entriesOf(m_folder), listing);
    }

    // A file that is not there, or no file, is refused without a wait.
    void refusesWhatIsNoFile_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << QStringLiteral("fehlt.csv");
        QTest::newRow("a folder") << QStringLiteral("ordner");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
    }
    void refusesWhatIsNoFile() {
        QFETCH(QString, what);
        const QString path = m_home.filePath(what);
        if (what == u"ordner")
            QVERIFY(QDir().mkpath(path));
        if (what == u"fifo" && !QFile::exists(path))
            QVERIFY(makeFifo(path));
        const QByteArray orders = readBytes(ordersFilePath(m_folder));
        const Run result = run({QStringLiteral("--import-csv"), path});
        QCOMPARE(result.exitCode, 4);
        QVERIFY2(result.err.startsWith(
                     QStringLiteral("korvelund: Die Datei %1 ist nicht lesbar: ").arg(path)),
                 qPrintable(result.err));
        QCOMPARE(readBytes(ordersFilePath(m_folder)), orders);
    }

    // While a window holds the plan the import refuses and says so.
    void refusesWhileAWindowHoldsThePlan() {
        QVERIFY(writeBytes(m_csv, "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n"
                                  "A;B;01.03.2027;;2;clRed\r\n"));
        const QByteArray orders = readBytes(ordersFilePath(m_folder));
        {
            PlanLock window(m_folder);
            QCOMPARE(window.tryTake(), PlanLock::Outcome::Taken);
            const Run held = import();
            QCOMPARE(held.exitCode, 5);
            QVERIFY2(
                held.err.startsWith(QStringLiteral("korvelund: ") + PlanLock::heldElsewhereText()),
                qPrintable(held.err));
            QCOMPARE(readBytes(ordersFilePath(m_folder)), orders);
        }
        // The window closed: the same import goes through.
        const Run free = import();
        QVERIFY2(free.exitCode == 0, qPrintable(free.err));
        QVERIFY(readBytes(ordersFilePath(m_folder)) != orders);
    }

    // A folder without a plan takes no import; the wrong calls are told.
    void refusesWithoutAPlanAndWrongCalls_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("a folder that is a file")
            << QStringList{QStringLiteral("--config-dir"), QStringLiteral("auftraege.csv")} << 3
            << QStringLiteral("korvelund: ");
        QTest::newRow("with --export")
            << QStringList{QStringLiteral("--export"), QStringLiteral("plan.pdf")} << 1
            << QStringLiteral("--export und --import-csv gelten nicht zusammen.");
        QTest::newRow("with --from")
            << QStringList{QStringLiteral("--from"), QStringLiteral("01.01.2027")} << 1
            << QStringLiteral("--from gilt nur zusammen mit --export.");
    }
    void refusesWithoutAPlanAndWrongCalls() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QVERIFY(writeBytes(m_csv, "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n"
                                  "A;B;01.03.2027;;2;clRed\r\n"));
        if (arguments.first() == u"--config-dir")
            arguments[1] = m_home.filePath(arguments[1]);
        const QByteArray orders = readBytes(ordersFilePath(m_folder));
        const Run result = run(QStringList{QStringLiteral("--import-csv"), m_csv} + arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(error), qPrintable(result.err));
        QCOMPARE(readBytes(ordersFilePath(m_folder)), orders);
        QCOMPARE(result.out, QString());
    }

    // A folder without a plan starts one with the file's orders alone (no
    // samples), on the base date where the first start leaves it; exported
    // again, it gives the very file that was imported.
    void aFolderWithoutAPlanStartsOneWithTheOrders() {
        const QString csv = m_home.filePath(QStringLiteral("plan.csv"));
        QCOMPARE(run({QStringLiteral("--export"), csv}).exitCode, 0);
        const QString fresh = m_home.filePath(QStringLiteral("neu"));
        QDir(fresh).removeRecursively();
        const Run result =
            run({QStringLiteral("--import-csv"), csv, QStringLiteral("--config-dir"), fresh});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.startsWith(QStringLiteral("3 Aufträge eingelesen:")),
                 qPrintable(result.out));
        // The earliest order starts on day 12 of the old plan: it stands in day
        // column 2, where a roll would stop.
        QVERIFY(readBytes(settingsFilePath(fresh))
                    .contains(m_base.addDays(10).toString(QStringLiteral("dd.MM.yyyy")).toUtf8()));
        QCOMPARE(readBytes(ordersFilePath(fresh)).count("\r\n"), 49);
        const QString again = m_home.filePath(QStringLiteral("wieder.csv"));
        QCOMPARE(run({QStringLiteral("--export"), again, QStringLiteral("--config-dir"), fresh})
                     .exitCode,
                 0);
        QCOMPARE(readBytes(again), readBytes(csv));
    }

    // Exported and imported into an empty plan, the orders come back with the
    // same labels and day cells, byte for byte.
    void exportThenImportRoundTrips() {
        writePlan(5);
        const QByteArray original = readBytes(ordersFilePath(m_folder));
        const QString csv = m_home.filePath(QStringLiteral("rund.csv"));
        QCOMPARE(run({QStringLiteral("--export"), csv}).exitCode, 0);
        writePlan(0);
        const Run back = run({QStringLiteral("--import-csv"), csv});
        QVERIFY2(back.exitCode == 0, qPrintable(back.err));
        // writePlan(5) leaves free rows between its orders; the import packs
        // them from row 1 on, so compare the orders' lines in order.
        const auto orderLines = [](const QByteArray& file) {
            QList<QByteArray> lines;
            for (const QByteArray& line : file.split('\n'))
                if (!line.startsWith('\t') && !line.trimmed().isEmpty())
                    lines << line;
            return lines;
        };
        QCOMPARE(orderLines(readBytes(ordersFilePath(m_folder))), orderLines(original));
        QCOMPARE(orderLines(original).size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestImportCommandLine)
#include "tst_importcommandline.moc"
