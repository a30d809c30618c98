/*
 * Checks the writing and reading of the orders file against exact bytes, with each run in a
 * temporary folder of its own. A test fills a PlanTable or writes raw bytes, passes them through
 * writeOrdersFile or readOrdersFile, then compares cells, file bytes, the LoadResult and the
 * messages collected in m_messages. Two rules run through the load tests: a load that drops
 * content reports itself incomplete with one error, and a regular file it could not take in full
 * is copied aside unchanged. The save tests expect CR LF lines of equal cell count, an old file
 * left as it was when a save fails, and permissions and links that outlast a successful one.
 */
#include "ordersfile.h"
#include "planerror.h"
#include "recordingmessages.h"
#include "systemerrortext.h"
#include "testfiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Writes the file, with a failure recorded as the window would show it.
void writeOrdersTelling(const PlanTable& table, const QString& path, UserMessages& messages) {
    // Only PlanError turns into a message. Another exception type would leave this helper and fail
    // the test, so an unexpected kind of failure is not hidden among the recorded errors.
    try {
        writeOrdersFile(table, path);
    } catch (const PlanError& error) {
        messages.showError(error.message());
    }
}

// What a save of an empty standard plan writes: 49 free rows.
QByteArray emptyPlanFile() {
    // 729 tabs separate 730 cells. The table has 50 rows, but row 0 is not written, so 49 lines of
    // 731 bytes make 35,819 bytes.
    QByteArray line(729, '\t');
    line += "\r\n";
    return line.repeated(49);
}

// Joins lines with the given break after each one.
QByteArray joined(const QByteArrayList& lines, const QByteArray& lineBreak) {
    // The last line gets a break too, so a test that needs an unfinished last line has to spell
    // out its bytes.
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + lineBreak;
    return bytes;
}

// A failing QCOMPARE returns from this helper only: the test is marked as failed, but the caller
// goes on with its next statement. The sizes come first because the loop takes its row numbers
// from the expected table and would otherwise ask the actual one for rows it may not have.
void compareTables(const PlanTable& actual, const PlanTable& expected) {
    QCOMPARE(actual.colCount(), expected.colCount());
    QCOMPARE(actual.rowCount(), expected.rowCount());
    for (int row = 0; row < expected.rowCount(); ++row)
        QCOMPARE(actual.rowCells(row), expected.rowCells(row));
}

} // namespace

// Qt Test calls a slot once for each row of the _data slot of the same name, with init() before
// and cleanup() after each run. Files and messages of one data row therefore cannot reach the
// next.
class TestOrdersFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyGridSave();
    void orderRowLine();
    void roundTrip_data();
    void roundTrip();
    void contentBuiltInAGivenBuffer();
    void lineBreaks_data();
    void lineBreaks();
    void ctrlZEndsTheFile_data();
    void ctrlZEndsTheFile();
    void ctrlZCountsWhatFollows_data();
    void ctrlZCountsWhatFollows();
    void nothingToLoad();
    void notARegularFile_data();
    void notARegularFile();
    void linesPastTheLastRow_data();
    void linesPastTheLastRow();
    void wideLineWidensTheTable();
    void shortLineAndShortFile();
    void freeRowBetweenOrders();
    void tooManyLines();
    void lineOverTheCellLimit();
    void fileOverTheSizeLimit_data();
    void fileOverTheSizeLimit();
    void readOnlyFileIsNotWritten();
    void missingFolderIsCreated();
    void saveKeepsPermissionsAndLinks();
    void folderThatCannotBeCreated();

private:
    QString ordersPath() const { return m_dir->filePath(QStringLiteral("ORDERS.TXT")); }
    // Loads bytes written to ORDERS.TXT into a fresh standard table.
    LoadResult load(const QByteArray& bytes, PlanTable& table, const OrdersFileLimits& limits = {});

    // Held by pointer so that each run can get a new folder. It is null outside init() and
    // cleanup(), and ordersPath() dereferences it unchecked, so paths may be asked for only inside
    // a test.
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
};

void TestOrdersFile::init() {
    // Assigning a new QTemporaryDir gives an empty folder, which the tests that compare the
    // complete folder listing depend on.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_messages.clear();
}

void TestOrdersFile::cleanup() {
    // Destroying the QTemporaryDir deletes the folder with the backups and links made in it.
    m_dir.reset();
}

// The bytes replace whatever ORDERS.TXT held, so a test may load several times in a row. The table
// is not emptied first: cells the caller has set are still there when reading starts, which
// shortLineAndShortFile() uses.
LoadResult TestOrdersFile::load(const QByteArray& bytes, PlanTable& table,
                                const OrdersFileLimits& limits) {
    // QVERIFY cannot stand here, since it returns without a value and this function has to return
    // a LoadResult. Ending the program also keeps a test from judging a file that was never
    // written.
    if (!writeBytes(ordersPath(), bytes))
        qFatal("cannot write the test file");
    return m_messages.record(readOrdersFile(table, ordersPath(), limits));
}

void TestOrdersFile::emptyGridSave() {
    const PlanTable table;
    QCOMPARE(ordersFileContent(table), emptyPlanFile());
    writeOrdersFile(table, ordersPath());
    QCOMPARE(readBytes(ordersPath()), emptyPlanFile()); // no byte-order mark either
    // The orders file alone is left: a save must not leave a temporary file or a backup beside it.
    QCOMPARE(entriesOf(m_dir->path()), QStringList{QStringLiteral("ORDERS.TXT")});
}

void TestOrdersFile::orderRowLine() {
    PlanTable table;
    table.setCell(0, 2, "Maschine 1|Schlumpfarme (01.09.2020 - 03.09.2020)");
    table.setCell(2, 2, "255");
    table.setCell(3, 2, "255");
    table.setCell(729, 49, "0");
    // Splitting at LF leaves the CR at the end of each piece, so the comparisons below check both
    // bytes of the break.
    const QByteArrayList lines = ordersFileContent(table).split('\n');
    QCOMPARE(lines.size(), 50); // 49 lines and nothing after the last break
    QVERIFY(lines.last().isEmpty());
    QCOMPARE(lines.at(0), QByteArray(729, '\t') + '\r');
    // Row 2 is the second line, index 1, because the file starts with row 1. Two tabs step over
    // the empty column 1, one more stands between the two codes, and the other 726 bring the line
    // to 729.
    QCOMPARE(lines.at(1), "Maschine 1|Schlumpfarme (01.09.2020 - 03.09.2020)\t\t255\t255" +
                              QByteArray(726, '\t') + '\r');
    // A value in the last column follows all 729 tabs and has none after it.
    QCOMPARE(lines.at(48), QByteArray(729, '\t') + "0\r");
}

void TestOrdersFile::roundTrip_data() {
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QByteArray>("dayCell");

    // The literal is split after \xBC because the next letter, d, is a hex digit and would be read
    // as part of the escape.
    QTest::newRow("umlauts") << QByteArray("Halle S\xC3\xBC"
                                           "d|Geh\xC3\xA4use \xC3\x96l (05.03.2021 - 09.03.2021)")
                             << QByteArray("8421504");
    // These three bytes come first in the file. A reader that skips a byte-order mark would lose
    // them from the cell, while here they have to come back as part of the label.
    QTest::newRow("byte-order mark in row 1")
        << QByteArray("\xEF\xBB\xBFMaschine 1|A (x)") << QByteArray("0");
    // Not valid UTF-8, so decoding to QString and encoding again would change the bytes. Cells
    // have to travel as raw bytes.
    QTest::newRow("invalid UTF-8")
        << QByteArray("\xFF\xFE\xC3|\x80\xE2\x82 (x)") << QByteArray("\xC0\xAF");
    // Spaces at the ends and a code with a sign and blanks must not be trimmed or normalised.
    QTest::newRow("spaces and odd codes") << QByteArray("  G | N  ") << QByteArray(" -255 ");
}

void TestOrdersFile::roundTrip() {
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, dayCell);
    PlanTable table;
    table.setCell(0, 1, label);
    for (int col = 1; col < 30; ++col)
        table.setCell(col, 1, dayCell);
    // Neighbours alike but for a byte or a gap: each keeps its own bytes.
    table.setCell(0, 2, label + "1");
    // Runs of equal cells are broken by a longer value, a gap and a shortened value, so code that
    // treats equal neighbours together must notice each change. For the day cell "0", left(1) is
    // the whole value, and columns 5 to 7 are then alike.
    const QList<QByteArray> neighbours = {dayCell, dayCell + "x",   dayCell + "x", "",
                                          dayCell, dayCell.left(1), dayCell};
    for (int col = 1; col <= neighbours.size(); ++col)
        table.setCell(col, 2, neighbours[col - 1]);
    table.setCell(0, 3, label + "2");
    // Only the first and last cells of row 3 are filled, so the 728 empty ones between them have
    // to be counted exactly.
    table.setCell(729, 3, dayCell);
    table.setCell(0, 49, "last");
    writeOrdersFile(table, ordersPath());
    const QByteArray saved = readBytes(ordersPath());

    PlanTable loaded;
    const LoadResult result = m_messages.record(readOrdersFile(loaded, ordersPath()));
    QVERIFY(result.complete);
    QVERIFY(result.backupPath.isEmpty());
    QCOMPARE(m_messages.errors, QStringList());
    compareTables(loaded, table);

    // Saving what was just loaded must give the same file again, or a plan would change on disk
    // merely by being opened and saved.
    writeOrdersFile(loaded, ordersPath());
    QCOMPARE(readBytes(ordersPath()), saved);
}

// A save builds the file in the bytes of the save before: only in a buffer
// nothing else shares and with room enough, and always to the same bytes.
void TestOrdersFile::contentBuiltInAGivenBuffer() {
    PlanTable table;
    table.setCell(0, 1, "Halle|Welle (05.03.2021 - 09.03.2021)");
    for (int col = 1; col < 6; ++col)
        table.setCell(col, 1, "255");
    const QByteArray fresh = ordersFileContent(table);

    // Unshared and 100 bytes larger than needed, so the content fits without new memory. The
    // filling of x would show up in the comparison if old bytes stayed behind the new content.
    QByteArray own(fresh.size() + 100, 'x');
    const char* ownBytes = own.constData();
    const QByteArray built = ordersFileContent(table, std::move(own));
    QCOMPARE(built, fresh);
    // The same address shows that the buffer was reused and not merely that the content is right.
    QCOMPARE(built.constData(), ownBytes);

    const QByteArray kept(fresh.size() + 100, 'x');
    // QByteArray shares its data on copying, so kept and shared point to one buffer. Building in
    // place there would overwrite kept, which is compared with a newly made array afterwards.
    QByteArray shared = kept;
    QCOMPARE(ordersFileContent(table, std::move(shared)), fresh);
    QCOMPARE(kept, QByteArray(fresh.size() + 100, 'x'));

    // Ten bytes are too few for the content, so the result needs memory of its own and must still
    // be the same.
    QCOMPARE(ordersFileContent(table, QByteArray(10, 'x')), fresh);
}

void TestOrdersFile::lineBreaks_data() {
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

void TestOrdersFile::lineBreaks() {
    QFETCH(QByteArray, lineBreak);
    const QByteArrayList lines{"A|a (x)\t\t255\t255", "", "B|b (x)\t0", "\t\t\t", "C|c"};
    PlanTable expected;
    // The CR LF form serves as the reference. The loads below overwrite the file and have to fill
    // a new table identically.
    QVERIFY(load(joined(lines, "\r\n"), expected).complete);

    PlanTable table;
    QVERIFY(load(joined(lines, lineBreak), table).complete);
    compareTables(table, expected);
    QCOMPARE(table.cell(3, 1), QByteArray("255"));
    QVERIFY(table.isFreeRow(2));
    QCOMPARE(table.cell(0, 5), QByteArray("C|c"));

    // A last line without any break still counts, and mixed breaks split alike.
    PlanTable mixed;
    QVERIFY(load("A|a (x)\t\t255\t255\r\n\rB|b (x)\t0\n\t\t\t\r\nC|c", mixed).complete);
    compareTables(mixed, expected);
    QCOMPARE(m_messages.errors, QStringList());
}

void TestOrdersFile::ctrlZEndsTheFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The empty labels at the end of a list check that text behind the Ctrl-Z did not reach the
    // following rows.
    QTest::addColumn<QByteArrayList>("labels"); // rows 1..
    QTest::addColumn<bool>("complete");

    QTest::newRow("only Ctrl-Z after it") << QByteArray("A|a\t1\r\nB|b\t2\r\n\x1a\x1a\x1a")
                                          << QByteArrayList{"A|a", "B|b", ""} << true;
    QTest::newRow("text after it") << QByteArray("A|a\t1\r\nB|b\x1a\t2\r\nC|c\t3\r\n")
                                   << QByteArrayList{"A|a", "B|b", ""} << false;
    // The literal is split because the A of the label is a hex digit and would otherwise belong to
    // the \x1a escape.
    QTest::newRow("first byte") << QByteArray("\x1a"
                                              "A|a\t1\r\n")
                                << QByteArrayList{"", ""} << false;
    QTest::newRow("text after a run of them") << QByteArray("A|a\r\n\x1a\x1a"
                                                            "B|b\r\n")
                                              << QByteArrayList{"A|a", ""} << false;
}

void TestOrdersFile::ctrlZEndsTheFile() {
    // Ctrl-Z ends the file; anything but more Ctrl-Z after it would be lost
    // without a word at the next save, so it counts as not read in full.
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, labels);
    QFETCH(bool, complete);
    PlanTable table;
    const LoadResult result = load(bytes, table);
    QCOMPARE(result.complete, complete);
    for (int row = 1; row <= labels.size(); ++row)
        QCOMPARE(table.cell(0, row), labels.at(row - 1));
    QCOMPARE(m_messages.errors.size(), complete ? 0 : 1);
    if (complete) {
        QVERIFY(result.backupPath.isEmpty());
    } else {
        QVERIFY2(m_messages.errors.first().contains(QStringLiteral("Strg-Z")),
                 qPrintable(m_messages.errors.first()));
        // The copy holds the complete file, including the part behind the Ctrl-Z that the table
        // never received.
        QCOMPARE(readBytes(result.backupPath), bytes);
    }
}

void TestOrdersFile::ctrlZCountsWhatFollows_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("sentence");
    const QByteArray line = "A|a\t1\r\n"; // 7 bytes: the Ctrl-Z is byte 8
    // The repeated line has 8 bytes, and 8 times 2176 gives the 17,408 in the sentence, written
    // with the German thousands separator.
    QTest::newRow("17 KB of text after it")
        << line + '\x1a' + QByteArray("B|b\t22\r\n").repeated(2176)
        << QStringLiteral("An Byte 8 steht ein Dateiende-Zeichen (Strg-Z); die 17.408 Bytes "
                          "danach wurden nicht gelesen.");
    // A single byte takes the singular wording.
    QTest::newRow("one byte after it")
        << line + "\x1a"
                  "x"
        << QStringLiteral("An Byte 8 steht ein Dateiende-Zeichen (Strg-Z); das 1 Byte danach "
                          "wurde nicht gelesen.");
    // Only the first Ctrl-Z counts as the end mark. The other 4,999 and the 5 bytes of text make
    // 5,004 bytes not read.
    QTest::newRow("a run of them, then text")
        << line + QByteArray(5000, '\x1a') + "B|b\r\n"
        << QStringLiteral("An Byte 8 steht ein Dateiende-Zeichen (Strg-Z); die 5.004 Bytes "
                          "danach wurden nicht gelesen.");
}

void TestOrdersFile::ctrlZCountsWhatFollows() {
    // The message tells how much of the file was not read, whatever follows.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, sentence);
    PlanTable table;
    const LoadResult result = load(bytes, table);
    QVERIFY(!result.complete);
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(sentence), qPrintable(m_messages.errors.first()));
    QCOMPARE(readBytes(result.backupPath), bytes);
}

void TestOrdersFile::notARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << QStringLiteral("fifo")
                          << QStringLiteral("es ist eine FIFO (benannte Pipe), keine gewöhnliche "
                                            "Datei");
    // Reading /dev/zero never reaches an end, so the kind of file has to be found out before any
    // read.
    QTest::newRow("link to an endless device")
        << QStringLiteral("/dev/zero")
        << QStringLiteral("es ist ein Gerät, keine gewöhnliche Datei");
    // A dangling link is reported with the system's own text and does not pass for an empty plan.
    QTest::newRow("link to nothing")
        << QStringLiteral("/nonexistent/ORDERS.TXT") << systemErrorText(ENOENT);
}

void TestOrdersFile::notARegularFile() {
    // Nothing but a regular file is opened: a FIFO or a device is named in
    // the message, never read from, and no copy is made of it.
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // Apart from "fifo", kind is the target of a symbolic link that is placed where the orders
    // file belongs.
    if (kind == u"fifo")
        QVERIFY(makeFifo(ordersPath()));
    else
        QVERIFY(QFile::link(kind, ordersPath()));
    PlanTable table;
    // Calls readOrdersFile() directly, because load() would first write to the path, that is into
    // the FIFO or through the link.
    const LoadResult result = m_messages.record(readOrdersFile(table, ordersPath()));
    QVERIFY(!result.complete);
    QVERIFY(result.backupPath.isEmpty());
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(
                 QStringLiteral("Die Datei konnte nicht geöffnet werden: ") + reason),
             qPrintable(m_messages.errors.first()));
    QCOMPARE(entriesOf(m_dir->path()), QStringList{QStringLiteral("ORDERS.TXT")});
    for (int row = 1; row < table.rowCount(); ++row)
        QVERIFY(table.isFreeRow(row));
}

void TestOrdersFile::nothingToLoad() {
    PlanTable table;
    // An empty file is a complete load and not an error: all cells stay empty, those of row 0
    // included.
    QVERIFY(load(QByteArray(), table).complete);
    for (int row = 0; row < table.rowCount(); ++row)
        QCOMPARE(table.rowCells(row), std::vector<QByteArray>(730));
    QVERIFY(m_messages.isEmpty());
}

void TestOrdersFile::wideLineWidensTheTable() {
    QByteArrayList cells;
    // Each cell holds its own column number, so a value that slipped sideways would be noticed.
    for (int col = 0; col < 800; ++col)
        cells << QByteArray::number(col);
    PlanTable table;
    const LoadResult result = load("A|a\t1\r\n" + cells.join('\t') + "\r\n", table);
    QVERIFY(result.complete);
    QCOMPARE(table.colCount(), 800);
    QCOMPARE(table.cell(799, 2), QByteArray("799"));
    QCOMPARE(table.cell(0, 1), QByteArray("A|a"));
    QVERIFY(table.cell(799, 1).isEmpty());

    // Every later save writes 800 cells in every line.
    writeOrdersFile(table, ordersPath());
    const QByteArrayList lines = readBytes(ordersPath()).split('\n');
    QCOMPARE(lines.size(), 50);
    for (int index = 0; index < 49; ++index)
        QCOMPARE(lines.at(index).count('\t'), 799);
}

void TestOrdersFile::shortLineAndShortFile() {
    PlanTable table;
    table.setCell(5, 1, "kept");  // beyond the end of the file's line 1
    table.setCell(0, 4, "row 4"); // after the file's last line
    const LoadResult result = load("A|a\t1\r\nB|b\r\n\t\t2\r\n", table);
    QVERIFY(result.complete);
    QCOMPARE(table.colCount(), 730);
    QCOMPARE(table.cell(0, 1), QByteArray("A|a"));
    QCOMPARE(table.cell(1, 1), QByteArray("1"));
    QCOMPARE(table.cell(5, 1), QByteArray("kept"));
    QCOMPARE(table.cell(0, 2), QByteArray("B|b"));
    // The row counts as free although column 2 holds a value, and that value is still loaded.
    QVERIFY(table.isFreeRow(3));
    QCOMPARE(table.cell(2, 3), QByteArray("2"));
    QCOMPARE(table.cell(0, 4), QByteArray("row 4"));
    for (int row = 5; row < table.rowCount(); ++row)
        QVERIFY(table.isFreeRow(row));
    QCOMPARE(m_messages.errors, QStringList());
    QCOMPARE(entriesOf(m_dir->path()), QStringList{QStringLiteral("ORDERS.TXT")});
}

void TestOrdersFile::freeRowBetweenOrders() {
    PlanTable table;
    // The empty third line keeps its place: D|d lands in row 4 and does not move up.
    QVERIFY(load("A|a\t1\r\nB|b\t\t1\r\n\r\nD|d\t\t\t1\r\n", table).complete);
    QVERIFY(!table.isFreeRow(2));
    QVERIFY(table.isFreeRow(3));
    QCOMPARE(table.rowCells(3), std::vector<QByteArray>(730));
    QCOMPARE(table.cell(0, 4), QByteArray("D|d"));
    QCOMPARE(table.cell(3, 4), QByteArray("1"));
}

void TestOrdersFile::linesPastTheLastRow_data() {
    QTest::addColumn<QByteArray>("tail"); // after 49 full lines
    QTest::addColumn<bool>("complete");
    QTest::newRow("one empty line") << QByteArray("\r\n") << true;
    QTest::newRow("empty lines, LF") << QByteArray("\n\n\n") << true;
    QTest::newRow("empty line, then text") << QByteArray("\r\nX|x\r\n") << false;
    QTest::newRow("a 50th order") << QByteArray("X|x\r\n") << false;
}

void TestOrdersFile::linesPastTheLastRow() {
    // Empty lines after row 49 hold no order: nothing is lost, nothing to report.
    QFETCH(QByteArray, tail);
    QFETCH(bool, complete);
    QByteArrayList lines;
    for (int line = 1; line <= 49; ++line)
        lines << "G|Zeile " + QByteArray::number(line) + "\t" + QByteArray::number(line);
    PlanTable table;
    const LoadResult result = load(joined(lines, "\r\n") + tail, table);
    QCOMPARE(result.complete, complete);
    QCOMPARE(table.cell(1, 49), QByteArray("49"));
    QCOMPARE(m_messages.errors.size(), complete ? 0 : 1);
}

void TestOrdersFile::tooManyLines() {
    QByteArrayList lines;
    for (int line = 1; line <= 55; ++line)
        lines << "Gruppe|Zeile " + QByteArray::number(line) + "\t" + QByteArray::number(line);
    const QByteArray original = joined(lines, "\r\n");

    PlanTable table;
    const LoadResult result = load(original, table);
    QVERIFY(!result.complete);
    for (int row = 1; row <= 49; ++row)
        QCOMPARE(table.cell(1, row), QByteArray::number(row));
    // Rows do not grow as columns do. Of the 55 lines, 49 fit and the last six are left out, which
    // makes the load incomplete.
    QCOMPARE(table.rowCount(), 50);

    // The original is copied aside before anything could overwrite it.
    const QFileInfo backup(result.backupPath);
    QCOMPARE(backup.absolutePath(), QFileInfo(ordersPath()).absolutePath());
    // The anchors \A and \z make the pattern cover the complete name: eight digits, a hyphen and
    // six digits after ".bak-".
    QVERIFY2(QRegularExpression(QStringLiteral("\\AORDERS\\.TXT\\.bak-\\d{8}-\\d{6}\\z"))
                 .match(backup.fileName())
                 .hasMatch(),
             qPrintable(backup.fileName()));
    QCOMPARE(readBytes(result.backupPath), original);
    QCOMPARE(readBytes(ordersPath()), original);

    QCOMPARE(m_messages.errors.size(), 1);
    const QString& message = m_messages.errors.first();
    QVERIFY2(message.contains(QStringLiteral("55 Zeilen")), qPrintable(message));
    QVERIFY2(message.contains(result.backupPath), qPrintable(message));

    // A save after the load replaces the orders file, not the copy.
    writeOrdersFile(table, ordersPath());
    QCOMPARE(readBytes(result.backupPath), original);
    QVERIFY(readBytes(ordersPath()) != original);
}

void TestOrdersFile::lineOverTheCellLimit() {
    // Starts with three columns, so that the result of five shows both the widening and its stop
    // at the limit.
    PlanTable table(3, 50);
    OrdersFileLimits limits;
    limits.maxCellsPerLine = 5;
    const QByteArray original = "A|a\t1\r\nB|b\t1\t2\t3\t4\t5\t6\t7\r\n";
    const LoadResult result = load(original, table, limits);
    QVERIFY(!result.complete);
    QCOMPARE(table.colCount(), 5);
    QCOMPARE(table.rowCells(2), (std::vector<QByteArray>{"B|b", "1", "2", "3", "4"}));
    QCOMPARE(table.cell(1, 1), QByteArray("1"));
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(QStringLiteral("Zeile 2 hat 8 Zellen")),
             qPrintable(m_messages.errors.first()));
    QCOMPARE(readBytes(result.backupPath), original);
}

void TestOrdersFile::fileOverTheSizeLimit_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QByteArrayList>("rows");
    QTest::addColumn<bool>("complete");

    // The lines take 6, 6, 14 and 6 bytes with their breaks, so they end at bytes 6, 12, 26 and
    // 32.
    const QByteArray bytes = "aaaa\r\nbbbb\r\ncccccccccccc\r\ndddd\r\n"; // 32 bytes
    QTest::newRow("cut inside line 3")
        << bytes << qint64(20) << QByteArrayList{"aaaa", "bbbb", "", ""} << false;
    QTest::newRow("cut between CR and LF")
        << bytes << qint64(11) << QByteArrayList{"aaaa", "bbbb", "", ""} << false;
    QTest::newRow("cut inside line 1")
        << bytes << qint64(3) << QByteArrayList{"", "", "", ""} << false;
    // The file has 106 bytes, but its content ends at the Ctrl-Z in byte 7, inside the limit, and
    // only more of them follow. Nothing is lost, so there is no error.
    QTest::newRow("Ctrl-Z before the limit") << QByteArray("aaaa\r\n" + QByteArray(100, '\x1a'))
                                             << qint64(20) << QByteArrayList{"aaaa", ""} << true;
    // The limit itself is still allowed; only a larger file is cut.
    QTest::newRow("exactly at the limit")
        << bytes << qint64(32) << QByteArrayList{"aaaa", "bbbb", "cccccccccccc", "dddd"} << true;
}

void TestOrdersFile::fileOverTheSizeLimit() {
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, limit);
    QFETCH(QByteArrayList, rows);
    QFETCH(bool, complete);
    OrdersFileLimits limits;
    limits.maxFileBytes = limit;
    PlanTable table;
    const LoadResult result = load(bytes, table, limits);
    QCOMPARE(result.complete, complete);
    for (int row = 1; row <= rows.size(); ++row)
        QCOMPARE(table.cell(0, row), rows.at(row - 1));
    QCOMPARE(m_messages.errors.size(), complete ? 0 : 1);
    if (!complete)
        QVERIFY2(
            m_messages.errors.first().contains(QStringLiteral("größer als %1 Bytes").arg(limit)),
            qPrintable(m_messages.errors.first()));
    if (complete)
        QVERIFY(result.backupPath.isEmpty());
    else
        QCOMPARE(readBytes(result.backupPath), bytes);
    QCOMPARE(readBytes(ordersPath()), bytes);
}

void TestOrdersFile::readOnlyFileIsNotWritten() {
    const QByteArray original = "A|a\t1\r\n";
    QVERIFY(writeBytes(ordersPath(), original));
    QVERIFY(makeReadOnly(ordersPath()));
    PlanTable table;
    table.setCell(0, 1, "B|b");

    // On POSIX systems replacing a file takes write permission on its folder, not on the file, so
    // a save that replaces the file has to respect the read-only mode by itself. This call checks
    // the exception type, and the next one repeats the save to get the message.
    QVERIFY_THROWS_EXCEPTION(FileError, writeOrdersFile(table, ordersPath()));
    writeOrdersTelling(table, ordersPath(), m_messages);
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(QStringLiteral("ORDERS.TXT")),
             qPrintable(m_messages.errors.first()));
    QCOMPARE(readBytes(ordersPath()), original);
    QCOMPARE(entriesOf(m_dir->path()), QStringList{QStringLiteral("ORDERS.TXT")});
    QCOMPARE(table.cell(0, 1), QByteArray("B|b"));
}

void TestOrdersFile::missingFolderIsCreated() {
    const QString path = m_dir->filePath(QStringLiteral("config/korvelund/ORDERS.TXT"));
    // Two folder levels are missing here, config and korvelund below it, and the save has to make
    // both.
    writeOrdersTelling(PlanTable(), path, m_messages);
    QCOMPARE(m_messages.errors, QStringList());
    QCOMPARE(readBytes(path), emptyPlanFile());
}

void TestOrdersFile::saveKeepsPermissionsAndLinks() {
    // The file is replaced by a new one: it must keep what the user set up.
    const QFileDevice::Permissions restricted = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;
    QVERIFY(writeBytes(ordersPath(), "old"));
    QVERIFY(QFile::setPermissions(ordersPath(), restricted));
    writeOrdersTelling(PlanTable(), ordersPath(), m_messages);
    QCOMPARE(readBytes(ordersPath()), emptyPlanFile());
    // QFile::permissions() reports the rights of the current user beside those of the owner, so
    // restricted has to name both for the values to be equal. Rights for group or others would
    // also break the equality.
    QCOMPARE(QFile::permissions(ordersPath()), restricted);

    const QString target = m_dir->filePath(QStringLiteral("elsewhere/ORDERS.TXT"));
    const QString link = m_dir->filePath(QStringLiteral("linked/ORDERS.TXT"));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("elsewhere")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("linked")));
    QVERIFY(writeBytes(target, "old"));
    // Link and target lie in different folders. A save that put its new file at the link's own
    // path would turn the link into a regular file and leave the target with the old content.
    QVERIFY(QFile::link(target, link));
    writeOrdersTelling(PlanTable(), link, m_messages);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target), emptyPlanFile());
    QCOMPARE(m_messages.errors, QStringList());
}

void TestOrdersFile::folderThatCannotBeCreated() {
    // The folder would have to be made inside a regular file.
    const QByteArray original = "A|a\t1\r\n";
    QVERIFY(writeBytes(ordersPath(), original));
    const QString path = m_dir->filePath(QStringLiteral("ORDERS.TXT/korvelund/ORDERS.TXT"));
    writeOrdersTelling(PlanTable(), path, m_messages);
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(QStringLiteral("Ordner")),
             qPrintable(m_messages.errors.first()));
    // The file that stands in the way of the folder must not be removed or changed to make room
    // for it.
    QCOMPARE(readBytes(ordersPath()), original);
    QCOMPARE(entriesOf(m_dir->path()), QStringList{QStringLiteral("ORDERS.TXT")});
}

// The tests need no window system, so a QCoreApplication is enough. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOrdersFile)
#include "tst_ordersfile.moc"
