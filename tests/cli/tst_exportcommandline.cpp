// The command line, run as the real program without a display.
#include "commandline.h"
#include "configfolder.h"
#include "exportextent.h"
#include "exportfixture.h"
#include "headlessrun.h"
#include "ordersfile.h"
#include "pdftools.h"
#include "settingsfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

// Most tests follow one path: init() writes a small plan, the test may damage it, run() starts the
// program on it, and then exit code, stderr, the exported file and the plan folder are checked.
// The folder's listing and the files' bytes are taken just before the run, so that whatever the
// program leaves behind shows up. The three option tests at the end call parseCommandLine()
// directly and start no process.
class TestExportCommandLine : public QObject {
    Q_OBJECT

    TemporaryConfigHome m_home; // XDG_CONFIG_HOME of the program
    // Not constant: exportWritesOnlyThePicture() points it to another folder for one row, and
    // init() sets it back.
    QString m_folder;           // its plan folder
    // Ten days back puts column 12 on the day after tomorrow, so both orders of writePlan() lie
    // ahead of today.
    const QDate m_base = QDate::currentDate().addDays(-10);

    Run run(const QStringList& arguments) { return runProgram(arguments, m_home.path()); }

    QString outPath(const QString& name) const { return m_home.filePath(name); }

    // Holds the names of the entries, not their contents; it shows an extra or a lost file, while
    // the tests compare the bytes of the plan's files separately.
    QStringList folderListing() const { return entriesOf(m_folder); }

    // An order's label with the dates of its day columns [first, last].
    static QByteArray label(const char* groupAndName, QDate base, int first, int last) {
        // The end date in a label is the day after the last column: columns 12 to 20 give base +
        // 12 to base + 21.
        const QString format = QStringLiteral("dd.MM.yyyy");
        return QByteArray(groupAndName) + " (" + base.addDays(first).toString(format).toUtf8() +
               " - " + base.addDays(last + 1).toString(format).toUtf8() + ")";
    }

    // The plan's orders on base date `base`, and `baseDateText` stored.
    void writePlan(const QByteArray& baseDateText, QDate base) {
        // The two parameters are apart so that a test can store a date text that is unreadable or
        // wrong while the labels keep the true dates, as repairedInMemory() does.
        PlanTable table;
        placeOrder(table, 1, label("Maschine 1|Fräsen", base, 12, 20), 12, 20, 255);
        // Columns 15 to 40 are 26 days. The colour 32768 is the one the spreadsheet names clGreen.
        placeOrder(table, 2, label("Maschine 2|Drehen", base, 15, 40), 15, 40, 32768);
        writePlanFiles(m_folder, table, QString::fromUtf8(baseDateText), 8);
    }

private slots:
    // Runs before each data row. m_home lives as long as the test object, so the exports of
    // earlier rows must go: errors() checks that no plan.pdf exists, and an old picture could pass
    // for a new one.
    void init() {
        QVERIFY(m_home.isValid());
        m_folder = m_home.planFolder();
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
        writePlan(m_base.toString(QStringLiteral("dd.MM.yyyy")).toUtf8(), m_base);
        for (const QString& name : {QStringLiteral("plan.pdf"), QStringLiteral("plan.png"),
                                    QStringLiteral("plan.ics"), QStringLiteral("plan.csv")})
            QFile::remove(outPath(name));
    }

    void helpAndVersion() {
        const Run help = run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // The texts are looked for on the standard output, since help that was asked for is a
        // result and not an error.
        for (const char* option : {"--export", "--from", "--to", "--config-dir", "--version"})
            QVERIFY2(help.out.contains(QString::fromLatin1(option)), qPrintable(help.out));
        const Run version = run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        // The compiler joins the two literals, so KORVELUND_VERSION has to be defined as a string
        // literal. Trimming removes the line break at the end.
        QCOMPARE(version.out.trimmed(), QStringLiteral("korvelund " KORVELUND_VERSION));
    }

    // Both files stay byte for byte as they were, and nothing joins them.
    void exportWritesOnlyThePicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("pdf") << QStringLiteral("plan.pdf") << QStringList();
        QTest::newRow("png") << QStringLiteral("plan.png") << QStringList();
        // The empty string holds the place of the folder's path, which the test fills in once it
        // has created the folder.
        QTest::newRow("pdf from the folder named")
            << QStringLiteral("plan.pdf") << QStringList{QStringLiteral("--config-dir"), QString()};
        QTest::newRow("png of a chosen width")
            << QStringLiteral("plan.png")
            << QStringList{QStringLiteral("--width"), QStringLiteral("640")};
        QTest::newRow("calendar") << QStringLiteral("plan.ics") << QStringList();
        QTest::newRow("spreadsheet") << QStringLiteral("plan.csv") << QStringList();
    }
    void exportWritesOnlyThePicture() {
        QFETCH(QString, name);
        QFETCH(QStringList, extra);
        // An old base date: a window would roll the plan and rewrite both files.
        const QDate old = QDate::currentDate().addDays(-300);
        // Replaces the plan of init(). Labels and stored date agree here, so there is nothing to
        // repair and stderr has to stay empty.
        writePlan(old.toString(QStringLiteral("dd.MM.yyyy")).toUtf8(), old);
        // Only the --config-dir row has an empty second entry; the --width row also has two
        // entries but a value in the second.
        if (extra.size() == 2 && extra.at(1).isEmpty()) {
            // The plan in a folder of its own, away from the usual one.
            const QString other = m_home.filePath(QStringLiteral("anderswo"));
            QVERIFY(QDir().mkpath(other));
            // The files are moved and not copied, so an export that ignored --config-dir would
            // find no plan in the usual folder. QFile::rename() does not overwrite, and init()
            // does not clear this folder: a second row of this kind would need another name.
            QVERIFY(QFile::rename(ordersFilePath(m_folder), ordersFilePath(other)));
            QVERIFY(QFile::rename(settingsFilePath(m_folder), settingsFilePath(other)));
            // The checks below, through folderListing() as well, must look at the folder the
            // program is given.
            m_folder = other;
            extra[1] = other;
        }
        const QByteArray orders = readBytes(ordersFilePath(m_folder));
        const QByteArray settings = readBytes(settingsFilePath(m_folder));
        const QStringList listing = folderListing();

        const Run result = run(QStringList{QStringLiteral("--export"), outPath(name)} + extra);
        // Compared before the exit code, so that a failure shows what the program said.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(readBytes(ordersFilePath(m_folder)), orders);
        QCOMPARE(readBytes(settingsFilePath(m_folder)), settings);
        QCOMPARE(folderListing(), listing);

        const QByteArray picture = readBytes(outPath(name));
        // Column 15 of the old plan, 285 days ago. The dates in the calendar and the spreadsheet
        // must come from the stored base date, however old it is.
        const QDate firstDay = QDate::currentDate().addDays(-300 + 15);
        if (name.endsWith(QStringLiteral(".pdf"))) {
            QVERIFY(picture.startsWith("%PDF"));
            // Line breaks and runs of spaces in the extracted text become single spaces, so the
            // searches do not depend on how the page is broken up.
            const QString text = pdfText(picture).simplified();
            QVERIFY(text.contains(QStringLiteral("Maschine 2|Drehen")));
            QVERIFY2(text.contains(QStringLiteral("Plan vom ")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Stand: ")), qPrintable(text));
        } else if (name.endsWith(QStringLiteral(".ics"))) {
            QVERIFY(picture.startsWith("BEGIN:VCALENDAR\r\n"));
            QCOMPARE(picture.count("BEGIN:VEVENT"), 2);
            // The label "Maschine 2|Drehen" is taken apart at the bar: the name becomes the
            // summary, the group the category.
            QVERIFY(picture.contains("SUMMARY:Drehen\r\nCATEGORIES:Maschine 2\r\n"));
            QVERIFY(picture.contains("DTSTART;VALUE=DATE:" +
                                     firstDay.toString(QStringLiteral("yyyyMMdd")).toLatin1()));
        } else if (name.endsWith(QStringLiteral(".csv"))) {
            // The file starts with the UTF-8 byte order mark. The last escape ends before the G
            // because G is no hexadecimal digit.
            QVERIFY(picture.startsWith("\xEF\xBB\xBFGruppe;Auftrag;Erster Tag;"));
            // The last day counts here, unlike in a label: 26 days from column 15 end 25 days
            // later, in column 40.
            const QByteArray days =
                firstDay.toString(QStringLiteral("dd.MM.yyyy")).toLatin1() + ';' +
                firstDay.addDays(25).toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
            // The order's number follows; it has no predecessor, is 0 % done
            // and has no due date.
            static const QRegularExpression line(
                QStringLiteral("\r\nMaschine 2;Drehen;%1;26;clGreen;[1-9][0-9]*;;0;\r\n")
                    .arg(QString::fromLatin1(days)));
            QVERIFY2(line.match(QString::fromUtf8(picture)).hasMatch(), picture.constData());
        } else {
            // Naming the format makes the image null if the file holds anything but a PNG.
            const QImage image = QImage::fromData(picture, "PNG");
            QVERIFY(!image.isNull());
            if (extra.contains(QStringLiteral("--width")))
                QCOMPARE(image.width(), 640);
        }
    }

    // Without --width the picture shows the days as wide as the window does,
    // up to the width at which its header shows the day numbers: against the
    // picture of a plan shown at 16 px, each day column is narrower by the
    // difference (the label column and the caption stay as they are).
    void pngFollowsThePlansDayWidth_data() {
        QTest::addColumn<int>("planDayWidth");
        QTest::addColumn<int>("pictureDayWidth");
        // Up to 16 px the picture takes over the width of the plan; 24 px is cut back to 16.
        QTest::newRow("1 px") << 1 << 1;
        QTest::newRow("8 px") << 8 << 8;
        QTest::newRow("12 px") << 12 << 12;
        QTest::newRow("24 px") << 24 << 16;
    }
    void pngFollowsThePlansDayWidth() {
        QFETCH(int, planDayWidth);
        QFETCH(int, pictureDayWidth);
        PlanTable table;
        placeOrder(table, 1, label("Maschine 1|Fräsen", m_base, 12, 20), 12, 20, 255);
        // The long order makes the picture several hundred columns wide, so a difference of a few
        // pixels a day adds up to a clear difference in width.
        placeOrder(table, 2, label("Maschine 2|Langläufer", m_base, 15, 415), 15, 415, 32768);
        // Replaces only the orders file. The settings of init() stay, and with them the base date
        // that the labels are built on.
        writeOrdersFile(table, ordersFilePath(m_folder));
        // Changes the one setting and exports again to the same path. The image is loaded before
        // the next call overwrites the file, and a failed export gives a null image, which the
        // checks below catch.
        const auto pictureAt = [&](int dayWidth) {
            SettingsFile settings(settingsFilePath(m_folder));
            settings.writeInteger(QStringLiteral("GridCellSize"), QStringLiteral("Value"),
                                  dayWidth);
            const Run result =
                run({QStringLiteral("--export"), outPath(QStringLiteral("plan.png"))});
            return result.exitCode == 0 ? QImage(outPath(QStringLiteral("plan.png"))) : QImage();
        };
        const QImage reference = pictureAt(16);
        const QImage image = pictureAt(planDayWidth);
        QVERIFY(!reference.isNull());
        QVERIFY(!image.isNull());
        const int columns = exportExtent(table, m_base, QDate::currentDate()).columnCount();
        // The days from column 12 to column 415 are 404, both ends counted, and the margin is
        // added on either side.
        QCOMPARE(columns, 415 - 12 + 1 + 2 * ExportMarginDays);
        // With 8 px the picture is 16 - 8 = 8 px narrower for each column; with 24 px the expected
        // width is 16 and the difference 0. What does not depend on the day width cancels out
        // between the two pictures.
        QCOMPARE(image.width(), reference.width() - (16 - pictureDayWidth) * columns);
        // Only days of 16 px show the day numbers, a line of their own.
        if (pictureDayWidth == 16)
            QCOMPARE(image.height(), reference.height());
        else
            QVERIFY(image.height() < reference.height());
    }

    // KALENDER.INI beside the plan is shaded in the picture; it is only
    // read: a damaged one is a warning, kept as it is, and no copy is made.
    void calendarBesideThePlanIsShadedAndOnlyRead() {
        const Run plain = run({QStringLiteral("--export"), outPath(QStringLiteral("plan.png"))});
        QCOMPARE(plain.exitCode, 0);
        const QImage without = QImage(outPath(QStringLiteral("plan.png")));
        QVERIFY(!without.isNull());

        // The search starts at column 18 and goes at most six days on, to column 24, so the day
        // lies within the columns of order 2. Day 3 is a Wednesday, so the closure cannot fall on
        // a weekend.
        QDate closed = m_base.addDays(18);
        while (closed.dayOfWeek() != 3)
            closed = closed.addDays(1);
        // One file serves both purposes: the dated line is a valid closure, and "kaputt" has no
        // equals sign and brings about the warning. The valid line must still take effect.
        const QByteArray calendar =
            "[Betriebsruhe]\n" + closed.toString(Qt::ISODate).toLatin1() + "=Inventur\nkaputt\n";
        const QString calendarPath = m_folder + QStringLiteral("/KALENDER.INI");
        QVERIFY(writeBytes(calendarPath, calendar));
        // Taken after the calendar was written, so that only what the program adds would differ.
        const QStringList listing = folderListing();

        // The width of the first picture is asked for, so that the two can be compared pixel by
        // pixel.
        const Run shaded = run({QStringLiteral("--export"), outPath(QStringLiteral("plan.png")),
                                QStringLiteral("--width"), QString::number(without.width())});
        QCOMPARE(shaded.exitCode, 0);
        QVERIFY2(shaded.err.startsWith(QStringLiteral("korvelund: Warnung: ")),
                 qPrintable(shaded.err));
        QVERIFY2(shaded.err.contains(QStringLiteral("KALENDER.INI")), qPrintable(shaded.err));
        // One line break means one line: a single damaged line gives a single warning.
        QCOMPARE(shaded.err.count(u'\n'), 1);
        QCOMPARE(readBytes(calendarPath), calendar);
        QCOMPARE(folderListing(), listing);
        const QImage with = QImage(outPath(QStringLiteral("plan.png")));
        QCOMPARE(with.size(), without.size());
        // The closed day's column differs in the picture, down through the
        // rows; the rest stays as it was.
        QRect differing;
        // Collects the smallest rectangle around all pixels that differ. A change anywhere else in
        // the picture would stretch it, so the limits on its width also show that the rest stayed
        // the same.
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y))
                    differing |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(!differing.isEmpty(), "the closure is not shaded");
        // One day is a small part of the picture's width; a tenth leaves room for it but not for a
        // change spread over the columns.
        QVERIFY2(differing.width() < with.width() / 10,
                 qPrintable(QString::number(differing.width())));
        QVERIFY2(differing.height() >= 2 * 18, qPrintable(QString::number(differing.height())));
    }

    // The forms of the window's date fields; the first day has a one-digit
    // day and month, so that the short form is really short.
    void datesInEveryForm_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QDate>("first");
        QDate first = m_base.addDays(13);
        // Moves on until day and month both have one digit. From the tenth of September onwards
        // that leads to the first of January, so the range may lie beyond the orders; the caption
        // is checked, not the bars.
        while (first.day() > 9 || first.month() > 9)
            first = first.addDays(1);
        const QDate last = first.addDays(17);
        // Writes the same two days in the form asked for, so the rows differ in spelling alone and
        // all expect the same caption.
        const auto both = [&](const char* format) {
            return QStringList{first.toString(QString::fromLatin1(format)),
                               last.toString(QString::fromLatin1(format))};
        };
        for (const auto& [name, format] :
             {std::pair{"German", "dd.MM.yyyy"}, std::pair{"short parts", "d.M.yyyy"},
              std::pair{"ISO", "yyyy-MM-dd"}, std::pair{"ISO, short parts", "yyyy-M-d"},
              std::pair{"two-digit year", "d.M.yy"}, std::pair{"digits alone", "ddMMyyyy"}}) {
            const QStringList dates = both(format);
            // The test works out the last day from the first, 17 days later, and so needs no
            // column for it.
            QTest::newRow(name) << dates.at(0) << dates.at(1) << first;
        }
    }
    void datesInEveryForm() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QDate, first);
        const Run result = run({QStringLiteral("--export"), outPath(QStringLiteral("plan.pdf")),
                                QStringLiteral("--from"), from, QStringLiteral("--to"), to});
        QCOMPARE(result.exitCode, 0);
        // The caption shows the last day itself, and four digits of the year. The row with two
        // digits therefore fails if the program puts the year in another century.
        const QString caption = QStringLiteral("Plan vom %1 bis %2")
                                    .arg(first.toString(QStringLiteral("dd.MM.yyyy")),
                                         first.addDays(17).toString(QStringLiteral("dd.MM.yyyy")));
        const QString text = pdfText(readBytes(outPath(QStringLiteral("plan.pdf"))));
        QVERIFY2(text.contains(caption), qPrintable(text));
    }

    // The damage names what errors() does to the orders file before the run. Exit code 1 stands
    // for a faulty command line, 2 for a plan that cannot be used, 3 for a picture that cannot be
    // written. The message is only a part of the line expected.
    void errors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString pdf = outPath(QStringLiteral("plan.pdf"));
        const QString exportOption = QStringLiteral("--export");
        QTest::newRow("unknown file type")
            << QStringList{exportOption, outPath(QStringLiteral("plan.txt"))} << QString() << 1
            << QStringLiteral("Unbekannter Dateityp");
        QTest::newRow("impossible date")
            << QStringList{exportOption, pdf, QStringLiteral("--from"),
                           QStringLiteral("31.02.2026")}
            << QString() << 1 << QStringLiteral("Ungültiges Datum „31.02.2026“");
        QTest::newRow("date in no known form")
            << QStringList{exportOption, pdf, QStringLiteral("--to"), QStringLiteral("morgen")}
            << QString() << 1 << QStringLiteral("Ungültiges Datum „morgen“");
        // Each date is valid by itself; only the order of the two is wrong, by one day.
        QTest::newRow("from after to")
            << QStringList{exportOption,
                           pdf,
                           QStringLiteral("--from"),
                           QStringLiteral("2026-05-02"),
                           QStringLiteral("--to"),
                           QStringLiteral("2026-05-01")}
            << QString() << 1 << QStringLiteral("liegt nach dem Enddatum");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--drucken")} << QString()
                                        << 1 << QStringLiteral("Unbekannte Option „drucken“");
        QTest::newRow("date without export")
            << QStringList{QStringLiteral("--from"), QStringLiteral("2026-05-02")} << QString() << 1
            << QStringLiteral("nur zusammen mit --export");
        // The program does not create the missing folder of the target, it reports that it cannot
        // write there.
        QTest::newRow("folder that does not exist")
            << QStringList{exportOption, m_home.filePath(QStringLiteral("fehlt/plan.pdf"))}
            << QString() << 3 << QStringLiteral("konnte nicht geschrieben werden");
        // ORDERS.TXT is a file, so no path can lead through it. The path starts from m_home
        // because Qt calls a _data function before init() has run for its rows, when m_folder may
        // still be empty.
        QTest::newRow("a folder in the way")
            << QStringList{exportOption,
                           m_home.path() + QStringLiteral("/korvelund/ORDERS.TXT/x.png")}
            << QString() << 3 << QStringLiteral("konnte nicht geschrieben werden");
        QTest::newRow("no orders file")
            << QStringList{exportOption, pdf} << QStringLiteral("remove") << 2
            << QStringLiteral("keine Auftragsdatei");
        QTest::newRow("orders file unreadable")
            << QStringList{exportOption, pdf} << QStringLiteral("folder") << 2
            << QStringLiteral("konnte nicht gelesen werden");
        QTest::newRow("orders file no plan")
            << QStringList{exportOption, pdf} << QStringLiteral("text") << 2
            << QStringLiteral("ist kein Plan von Korvelund");
    }
    void errors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, damage);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString orders = ordersFilePath(m_folder);
        // The rows with a faulty command line or target have no damage and run on the intact plan.
        if (damage == u"remove") {
            QVERIFY(QFile::remove(orders));
        } else if (damage == u"folder") {
            // A folder where the file should be cannot be read as one.
            QVERIFY(QFile::remove(orders));
            QVERIFY(QDir().mkpath(orders));
        } else if (damage == u"text") {
            // Readable text, but without anything that belongs to a plan: the program must tell
            // this from a file it cannot read.
            QVERIFY(writeBytes(orders, "root:x:0:0:root:/root:/bin/bash\n"));
        }
        // Taken after the damage was done, so the damage itself does not count as a change.
        const QStringList listing = folderListing();
        const QByteArray ordersBefore = readBytes(orders);

        const Run result = run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.startsWith(QStringLiteral("korvelund: ")), qPrintable(result.err));
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // One line break, and at the end: the user gets a single line for each mistake.
        QCOMPARE(result.err.count(u'\n'), 1);
        QVERIFY(result.err.endsWith(u'\n'));
        // No half-written picture may remain either. This relies on init() having removed the one
        // from an earlier test.
        QVERIFY(!QFile::exists(outPath(QStringLiteral("plan.pdf"))));
        QCOMPARE(folderListing(), listing); // no copy kept aside, nothing written
        QCOMPARE(readBytes(orders), ordersBefore);
    }

    // What the window opens, the export shows: what reading repairs it
    // repairs in memory, says so in one line, stores nothing and exits 0.
    void repairedInMemory_data() {
        // The damage is a key for the chain of branches in repairedInMemory(); a new row needs a
        // branch there, or it would run on an intact plan. The warning is a part of the line
        // expected.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("warning");
        QTest::newRow("orders file with too many lines")
            << QStringLiteral("lines") << QStringLiteral("der Plan aber nur 49 Auftragszeilen");
        QTest::newRow("orders file with a short row")
            << QStringLiteral("short row") << QStringLiteral("Zeile 2 hat 10 statt 730 Zellen.");
        QTest::newRow("base date unreadable")
            << QStringLiteral("kein Datum") << QStringLiteral("fehlte, war unlesbar");
        QTest::newRow("settings empty")
            << QStringLiteral("") << QStringLiteral("fehlte, war unlesbar");
        QTest::newRow("settings garbage")
            << QStringLiteral("garbage") << QStringLiteral("fehlte, war unlesbar");
        QTest::newRow("settings in UTF-16")
            << QStringLiteral("UTF-16") << QStringLiteral("fehlte, war unlesbar");
        // A date that can be read but lies far ahead is treated like an unreadable one.
        QTest::newRow("base date far in the future")
            << QStringLiteral("future") << QStringLiteral("fehlte, war unlesbar");
        QTest::newRow("settings without sections")
            << QStringLiteral("no sections") << QStringLiteral("fehlte, war unlesbar");
        QTest::newRow("no settings file")
            << QStringLiteral("missing") << QStringLiteral("fehlte, war unlesbar");
    }
    void repairedInMemory() {
        QFETCH(QString, damage);
        QFETCH(QString, warning);
        const QString orders = ordersFilePath(m_folder);
        const QString settings = settingsFilePath(m_folder);
        const auto writeSettings = [&](const QByteArray& bytes) {
            return writeBytes(settings, bytes);
        };
        if (damage == u"lines") {
            // Empty lines after the last row hold nothing; orders do.
            QVERIFY(appendBytes(
                orders,
                QByteArray("Maschine 9|Zu viel (01.01.2027 - 02.01.2027)\r\n").repeated(3)));
        } else if (damage == u"short row") {
            QByteArrayList lines = readBytes(orders).split('\n');
            // Index 1 is row 2. Cutting it to ten cells, the label among them, also cuts off the
            // "\r" of its line end, which is put back so that the length of the row is the only
            // fault.
            lines[1] = lines[1].split('\t').mid(0, 10).join('\t') + '\r';
            QVERIFY(writeBytes(orders, lines.join('\n')));
        } else if (damage == u"kein Datum") {
            // Writes both files again; the labels still follow m_base, only the stored date is
            // useless.
            writePlan("kein Datum", m_base);
        } else if (damage.isEmpty()) {
            QVERIFY(writeSettings(QByteArray()));
        } else if (damage == u"garbage") {
            QVERIFY(writeSettings("\x01\xff[[=\n\n=="));
        } else if (damage == u"UTF-16") {
            // The length has to be given, as the text contains zero bytes and would otherwise end
            // at the first of them: 2 bytes of byte order mark and 14 characters of 2 bytes make
            // 30.
            QVERIFY(writeSettings(
                QByteArray("\xff\xfe[\0S\0t\0a\0r\0t\0D\0a\0t\0e\0S\0T\0R\0]\0", 30)));
        } else if (damage == u"future") {
            writePlan("01.01.2090", m_base);
        } else if (damage == u"no sections") {
            // The date itself is right, but it stands in no section and so must not be taken for
            // the stored base date.
            QVERIFY(writeSettings(
                "Value=" + m_base.toString(QStringLiteral("dd.MM.yyyy")).toUtf8() + "\n"));
        } else if (damage == u"missing") {
            QVERIFY(QFile::remove(settings));
        }
        // The state after the damage is the one to be kept: the repair takes place in memory, and
        // the damaged files stay as they are.
        const QStringList listing = folderListing();
        const QByteArray ordersBefore = readBytes(orders);
        const QByteArray settingsBefore = readBytes(settings);

        const Run result = run({QStringLiteral("--export"), outPath(QStringLiteral("plan.pdf"))});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.startsWith(QStringLiteral("korvelund: Warnung: ")),
                 qPrintable(result.err));
        // However the file is damaged, the user sees one line, not one for each bad cell or line.
        QCOMPARE(result.err.count(u'\n'), 1);
        QVERIFY(result.err.endsWith(u'\n'));
        QVERIFY2(result.err.contains(warning), qPrintable(result.err));
        // Nothing was stored, and the line claims nothing of the kind.
        for (const char* claim : {"gespeichert", "Kopie"})
            QVERIFY2(!result.err.contains(QString::fromUtf8(claim)), qPrintable(result.err));
        QCOMPARE(folderListing(), listing);
        QCOMPARE(readBytes(orders), ordersBefore);
        QCOMPARE(readBytes(settings), settingsBefore);
        // The picture shows the plan on its true dates.
        const QString text = pdfText(readBytes(outPath(QStringLiteral("plan.pdf"))));
        QVERIFY2(text.contains(QStringLiteral("Maschine 1|Fräsen")), qPrintable(text));
        // The picture begins three days before the first order, which is column 12, so at m_base +
        // 9. In the rows without a usable base date only the labels still carry dates, and the
        // caption shows that the plan was placed by them.
        const QString caption =
            QStringLiteral("Plan vom %1")
                .arg(m_base.addDays(12 - 3).toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY2(text.contains(caption), qPrintable(text));
    }

    // Mode and paper are kept as int, so that the columns need no type of their own registered
    // with Qt. Paper and width of the rows that do not export are fillers, as parsedOptions()
    // compares them only for an export.
    void parsedOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("width");
        const int exporting = int(CommandLine::Mode::Export);
        QTest::newRow("nothing opens the window")
            << QStringList{} << int(CommandLine::Mode::Window) << QDate() << 0 << 0;
        QTest::newRow("config folder alone opens the window")
            << QStringList{QStringLiteral("--config-dir"), QStringLiteral("/tmp/x")}
            << int(CommandLine::Mode::Window) << QDate() << 0 << 0;
        // The parser has to know which of these options take a value: "offscreen" must not count
        // as a stray argument, which would be an error.
        QTest::newRow("Qt's own options pass")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                           QStringLiteral("-reverse")}
            << int(CommandLine::Mode::Window) << QDate() << 0 << 0;
        QTest::newRow("Qt's own options beside an export")
            << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion"),
                           QStringLiteral("--export"), QStringLiteral("a.png")}
            << exporting << QDate() << int(PaperSize::A4) << 0;
        // The paper may be written in small letters. Without --paper an export uses A4, as the
        // rows around this one expect.
        QTest::newRow("German date, A3")
            << QStringList{QStringLiteral("--export"), QStringLiteral("a.pdf"),
                           QStringLiteral("--from"),   QStringLiteral("05.03.2026"),
                           QStringLiteral("--paper"),  QStringLiteral("a3")}
            << exporting << QDate(2026, 3, 5) << int(PaperSize::A3) << 0;
        // A value may follow an equals sign or stand as the next argument; this row mixes both
        // forms.
        QTest::newRow("ISO date, width")
            << QStringList{QStringLiteral("--export=a.png"), QStringLiteral("--from=2026-03-05"),
                           QStringLiteral("--width"), QStringLiteral("900")}
            << exporting << QDate(2026, 3, 5) << int(PaperSize::A4) << 900;
        QTest::newRow("unknown paper")
            << QStringList{QStringLiteral("--export"), QStringLiteral("a.pdf"),
                           QStringLiteral("--paper"), QStringLiteral("A5")}
            << int(CommandLine::Mode::Error) << QDate() << 0 << 0;
        QTest::newRow("width too small")
            << QStringList{QStringLiteral("--export"), QStringLiteral("a.png"),
                           QStringLiteral("--width"), QStringLiteral("10")}
            << int(CommandLine::Mode::Error) << QDate() << 0 << 0;
        // A file name alone is not taken as the target of an export.
        QTest::newRow("stray argument") << QStringList{QStringLiteral("plan.pdf")}
                                        << int(CommandLine::Mode::Error) << QDate() << 0 << 0;
    }
    void parsedOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(QDate, from);
        QFETCH(int, paper);
        QFETCH(int, width);
        // The program's name comes first, as in the arguments of a real process, and must not be
        // read as an argument.
        const CommandLine command =
            parseCommandLine(QStringList{QStringLiteral("korvelund")} + arguments);
        QCOMPARE(int(command.mode), mode);
        // Holds in both directions: an error has a text, and a command line that is accepted has
        // none.
        QCOMPARE(command.error.isEmpty(), mode != int(CommandLine::Mode::Error));
        if (command.mode != CommandLine::Mode::Export)
            return;
        QCOMPARE(command.from, from);
        QCOMPARE(int(command.paper), paper);
        QCOMPARE(command.imageWidth, width);
    }

    // The server column expects the connection text exactly as it was given. In the error rows
    // server and plan are fillers, since serverOptions() returns before comparing them.
    void serverOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("plan");
        const int window = int(CommandLine::Mode::Window);
        const int error = int(CommandLine::Mode::Error);
        const QString connection = QStringLiteral("host=s dbname=k user=u");
        QTest::newRow("server") << QStringList{QStringLiteral("--server"), connection} << window
                                << connection << QString();
        QTest::newRow("plan and import")
            << QStringList{QStringLiteral("--server"), connection, QStringLiteral("--plan"),
                           QStringLiteral("Halle 2"), QStringLiteral("--import-files")}
            << int(CommandLine::Mode::ImportFiles) << connection << QStringLiteral("Halle 2");
        // A server goes with an export as well as with the window; it says where the plan is, not
        // what to do with it.
        QTest::newRow("server with export")
            << QStringList{QStringLiteral("--server"), connection, QStringLiteral("--export"),
                           QStringLiteral("a.pdf")}
            << int(CommandLine::Mode::Export) << connection << QString();
        // An option given with an empty value is a mistake and not the same as an option left out,
        // which is accepted.
        QTest::newRow("empty server") << QStringList{QStringLiteral("--server"), QString()} << error
                                      << QString() << QString();
        QTest::newRow("import without server")
            << QStringList{QStringLiteral("--import-files")} << error << QString() << QString();
        // Importing and exporting are two tasks, and one command line can ask for only one of
        // them.
        QTest::newRow("import with export")
            << QStringList{QStringLiteral("--server"), connection, QStringLiteral("--import-files"),
                           QStringLiteral("--export"), QStringLiteral("a.pdf")}
            << error << QString() << QString();
        QTest::newRow("empty plan") << QStringList{QStringLiteral("--server"), connection,
                                                   QStringLiteral("--plan"), QString()}
                                    << error << QString() << QString();
    }
    void serverOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(QString, server);
        QFETCH(QString, plan);
        const CommandLine command =
            parseCommandLine(QStringList{QStringLiteral("korvelund")} + arguments);
        QCOMPARE(int(command.mode), mode);
        // Only a message is asked for here; its wording is left to the tests that run the program.
        if (command.mode == CommandLine::Mode::Error) {
            QVERIFY(!command.error.isEmpty());
            return;
        }
        QCOMPARE(command.server, server);
        QCOMPARE(command.planName, plan);
    }

    void historyOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("limit");
        const QString history = QStringLiteral("--history");
        const QString limit = QStringLiteral("--limit");
        // Without --limit the history has a limit of 100.
        QTest::newRow("plain") << QStringList{history} << true << 100;
        QTest::newRow("limit") << QStringList{history, limit, QStringLiteral("7")} << true << 7;
        // The options may come in either order, and 1 is still accepted; the row with 0 shows that
        // the range begins there.
        QTest::newRow("limit first")
            << QStringList{limit, QStringLiteral("1"), history} << true << 1;
        QTest::newRow("limit without history")
            << QStringList{limit, QStringLiteral("5")} << false << 0;
        QTest::newRow("limit zero")
            << QStringList{history, limit, QStringLiteral("0")} << false << 0;
        QTest::newRow("limit not a number")
            << QStringList{history, limit, QStringLiteral("viele")} << false << 0;
        // A valid number, but above what is accepted, so the limit is bounded at both ends.
        QTest::newRow("limit too large")
            << QStringList{history, limit, QStringLiteral("100001")} << false << 0;
        QTest::newRow("with export")
            << QStringList{history, QStringLiteral("--export"), QStringLiteral("a.pdf")} << false
            << 0;
    }
    void historyOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, accepted);
        QFETCH(int, limit);
        const CommandLine command =
            parseCommandLine(QStringList{QStringLiteral("korvelund")} + arguments);
        // The limit of a refused row is a filler and is not compared.
        if (!accepted) {
            QCOMPARE(int(command.mode), int(CommandLine::Mode::Error));
            QVERIFY(!command.error.isEmpty());
            return;
        }
        QCOMPARE(int(command.mode), int(CommandLine::Mode::History));
        QCOMPARE(command.historyLimit, limit);
    }
};

// Enough for this test, as it only loads and compares images and the program runs in its own
// process. The moc file is included below because the class with Q_OBJECT is declared in this
// source file.
QTEST_GUILESS_MAIN(TestExportCommandLine)
#include "tst_exportcommandline.moc"
