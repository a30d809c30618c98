// Whether an orders file is what the program writes: every file it writes
// passes, every kind of damage is named, and text that is no plan is told
// apart from a plan that lost its rows. Also the rows whose day cells stand
// off their labels' dates.
#include "basedatecheck.h"
#include "orderfixture.h"
#include "ordersfile.h"
#include "ordersfilecheck.h"
#include "roll.h"

#include <QRandomGenerator>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// The tests build plans in memory, turn them into bytes with ordersFileContent, sometimes damage
// those bytes, and compare what checkOrdersFile reports with the exact German messages. The last
// test works on tables instead, and asks which rows have day cells that disagree with the dates in
// their labels. German and Base are shared by all plans here, so labels and day columns are built
// from the same date format and the same first day.
const QLocale German(QLocale::German, QLocale::Germany);
const QDate Base(2026, 1, 10);

using Kind = OrdersFileCheck::Kind;

// Rows 3 and 4 stay free between the orders, and the tests put their own cells there. Row 5 starts
// at day 700 and would run 60 days, past the last of the 730 columns, so a run that is cut off
// also counts as intact.
PlanTable threeOrders() {
    PlanTable table;
    const DateText dates(German);
    putOrder(table, Base, 1, Base.addDays(20), 5, dates);
    putOrder(table, Base, 2, Base.addDays(40), 12, dates, "32768");
    putOrder(table, Base, 5, Base.addDays(700), 60, dates, "0"); // cut at the last column
    return table;
}

// 729 tabs separate 730 empty cells, the full width of a plan row.
QByteArray freeRow() {
    return QByteArray(729, '\t') + "\r\n";
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data. The names in addColumn and QFETCH must match, in type too.
class TestOrdersFileCheck : public QObject {
    Q_OBJECT

private slots:
    void whatTheProgramWritesPasses_data();
    void whatTheProgramWritesPasses();
    void randomPlansPass();
    void damage_data();
    void damage();
    void rowsOffTheirDates_data();
    void rowsOffTheirDates();
};

void TestOrdersFileCheck::whatTheProgramWritesPasses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty plan") << ordersFileContent(PlanTable());
    QTest::newRow("three orders") << ordersFileContent(threeOrders());
    PlanTable full;
    // Row 0 is skipped. The last order, in row 49, starts at day 490, so all of them fit within
    // the columns.
    for (int row = 1; row < full.rowCount(); ++row)
        putOrder(full, Base, row, Base.addDays(row * 10), 9, DateText(German));
    QTest::newRow("49 orders") << ordersFileContent(full);
    PlanTable wide = threeOrders();
    wide.setColCount(800);
    wide.setCell(799, 2, "255");
    QTest::newRow("800 columns, as an earlier plan had") << ordersFileContent(wide);
    PlanTable odd = threeOrders();
    // The literal is split before the "d" because d is a hex digit and would otherwise be read as
    // part of the \xBC escape.
    odd.setCell(0, 1,
                "\xEF\xBB\xBFHalle S\xC3\xBC"
                "d|Geh\xC3\xA4use (x)");
    // The length is given because the constructor would otherwise stop at the NUL and drop the
    // "n".
    odd.setCell(0, 3, QByteArray("G|\0n", 4));
    odd.setCell(3, 3, "\xC0\xAF");
    QTest::newRow("byte-order mark, NUL, invalid UTF-8 in cells") << ordersFileContent(odd);
    // One empty line at the end is tolerated; damage_data has the case of three, which is not.
    QTest::newRow("an empty line after row 49") << ordersFileContent(threeOrders()) + "\r\n";
    PlanTable rolled = threeOrders();
    shiftDayCells(rolled, 15);
    QTest::newRow("after a roll") << ordersFileContent(rolled);
}

void TestOrdersFileCheck::whatTheProgramWritesPasses() {
    QFETCH(QByteArray, bytes);
    const OrdersFileCheck check = checkOrdersFile(bytes, false);
    // The problems are compared first, so a failure prints the messages and not just a number for
    // the kind.
    QCOMPARE(check.problems, QStringList());
    QCOMPARE(int(check.kind), int(Kind::AsWritten));
}

void TestOrdersFileCheck::randomPlansPass() {
    // Any cells the table can hold (no tab, no line break, no Ctrl-Z, which a
    // label cannot carry) make a file that passes, read back as it was.
    QRandomGenerator random(231214);
    for (int round = 0; round < 200; ++round) {
        // The width is 730, 770 or 810 columns, so wider plans are covered too.
        PlanTable table(730 + random.bounded(3) * 40);
        for (int cell = random.bounded(400); cell > 0; --cell) {
            // The upper bound is exclusive: a text has 1 to 11 bytes and is never empty.
            QByteArray text(random.bounded(1, 12), '\0');
            for (char& ch : text) {
                do
                    ch = static_cast<char>(random.bounded(256));
                while (ch == '\t' || ch == '\r' || ch == '\n' || ch == '\x1a');
            }
            // Column 0, the label, can be hit as well. The same cell may be drawn twice, in which
            // case the later text stands.
            table.setCell(random.bounded(table.colCount()), 1 + random.bounded(49), text);
        }
        const QByteArray bytes = ordersFileContent(table);
        const OrdersFileCheck check = checkOrdersFile(bytes, false);
        QVERIFY2(check.kind == Kind::AsWritten, qPrintable(check.problems.join(u'\n')));
        // The target starts with 730 columns even when the written plan had 770 or 810, so the row
        // comparison also covers reading a wider plan into a narrower table.
        PlanTable read(730);
        QCOMPARE(readOrdersContent(read, bytes), QStringList());
        for (int row = 1; row < table.rowCount(); ++row)
            QCOMPARE(read.rowCells(row), table.rowCells(row));
    }
}

void TestOrdersFileCheck::damage_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QList<int>>("blankRows");

    const QByteArray plan = ordersFileContent(threeOrders());
    const int damaged = int(Kind::Damaged);
    QTest::newRow("empty") << QByteArray() << false << int(Kind::NoText)
                           << QStringList{QStringLiteral("Die Datei ist leer.")} << QList<int>();
    // Without a line break the NUL bytes form a single line, hence blank row 1 alone.
    QTest::newRow("4 KB of NUL bytes")
        << QByteArray(4096, '\0') << false << int(Kind::NoText)
        << QStringList{QStringLiteral("Die Datei enthält keinen Text, nur Leerzeilen oder "
                                      "Nullbytes.")}
        << QList<int>{1};
    // However many blank lines there are, only the plan's own rows 1 to 49 are listed.
    QList<int> allRows;
    for (int row = 1; row <= 49; ++row)
        allRows << row;
    QTest::newRow("100,000 blank lines")
        << QByteArray("\r\n").repeated(100000) << false << int(Kind::NoText)
        << QStringList{QStringLiteral("Die Datei enthält keinen Text, nur Leerzeilen oder "
                                      "Nullbytes.")}
        << allRows;
    QTest::newRow("lines of labels") << QByteArray("G|a (x)\r\nG|b (x)\r\n") << false
                                     << int(Kind::NotAPlan) << QStringList() << QList<int>();
    QTest::newRow("a table of a few columns")
        << QByteArray("a\tb\tc\r\n1\t2\t3\r\n") << false << int(Kind::NotAPlan) << QStringList()
        << QList<int>();
    // Row n of the file is lines[n - 1]. Each piece keeps its '\r', and the empty piece after the
    // last '\n' makes join restore the file's end.
    QByteArrayList lines = plan.split('\n');
    QByteArrayList shortRow = lines;
    // The row's '\r' went with its last cell and is put back, so the number of cells is the only
    // damage.
    shortRow[1] = shortRow[1].split('\t').mid(0, 10).join('\t') + '\r';
    QTest::newRow("a row of 10 cells")
        << shortRow.join('\n') << false << damaged
        << QStringList{QStringLiteral("Zeile 2 hat 10 statt 730 Zellen.")} << QList<int>();
    // Takes the end of the line that holds the label of order 2 and stops 100 bytes before it. The
    // label survives, but the row has no line end.
    const QByteArray cutInRow2 = plan.left(plan.indexOf("\r\n", plan.indexOf("Auftrag 2")) - 100);
    QTest::newRow("cut inside row 2")
        << cutInRow2 << false << damaged
        << QStringList{QStringLiteral("Die Datei endet mitten in Zeile 2.")} << QList<int>();
    // The reader has told where the text stops (a Ctrl-Z, the size limit).
    QTest::newRow("cut inside row 2, told by the reader")
        << cutInRow2 << true << int(Kind::AsWritten) << QStringList() << QList<int>();
    // The final '\n' completes row 20, so only the missing rows are reported, not a row cut in the
    // middle.
    QTest::newRow("cut after row 20")
        << lines.mid(0, 20).join('\n') + '\n'
        << false << damaged << QStringList{QStringLiteral("Die Datei hat nur 20 der 49 Zeilen.")}
        << QList<int>();
    QTest::newRow("LF only") << QByteArray(plan).replace("\r\n", "\n") << false << damaged
                             << QStringList{QStringLiteral("Die Zeilen enden nicht mit CR LF.")}
                             << QList<int>();
    QTest::newRow("blank lines after row 49")
        << plan + QByteArray("\r\n").repeated(3) << false << damaged
        << QStringList{QStringLiteral("Nach Zeile 49 folgen 3 Leerzeilen.")} << QList<int>();
    QByteArrayList nulRow = lines;
    // A row of NUL bytes is reported twice: as one cell, since it holds no tab, and as blank.
    nulRow[3] = QByteArray(200, '\0') + '\r';
    QTest::newRow("a row of NUL bytes")
        << nulRow.join('\n') << false << damaged
        << QStringList{QStringLiteral("Zeile 4 hat 1 statt 730 Zellen.")} << QList<int>{4};
    QByteArrayList many = lines;
    // Indexes 10 to 16 are rows 11 to 17. The first five are named and the other two only counted.
    for (int row = 10; row < 17; ++row)
        many[row] = "x\r";
    QTest::newRow("seven short rows, five named")
        << many.join('\n') << false << damaged
        << QStringList{QStringLiteral("Zeile 11 hat 1 statt 730 Zellen."),
                       QStringLiteral("Zeile 12 hat 1 statt 730 Zellen."),
                       QStringLiteral("Zeile 13 hat 1 statt 730 Zellen."),
                       QStringLiteral("Zeile 14 hat 1 statt 730 Zellen."),
                       QStringLiteral("Zeile 15 hat 1 statt 730 Zellen."),
                       QStringLiteral("… und 2 weitere Zeilen.")}
        << QList<int>();
    // One row of full width is enough to make the text a damaged plan rather than no plan. That
    // row has only empty cells, yet its tabs keep it out of the blank rows.
    QTest::newRow("a plan row among text")
        << QByteArray("Hallo\r\n") + freeRow() << false << damaged
        << QStringList{QStringLiteral("Die Datei hat nur 2 der 49 Zeilen."),
                       QStringLiteral("Zeile 1 hat 1 statt 730 Zellen.")}
        << QList<int>();
}

void TestOrdersFileCheck::damage() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cut);
    QFETCH(int, kind);
    QFETCH(QStringList, problems);
    QFETCH(QList<int>, blankRows);
    const OrdersFileCheck check = checkOrdersFile(bytes, cut);
    QCOMPARE(check.problems, problems);
    QCOMPARE(int(check.kind), kind);
    QCOMPARE(check.blankRows, blankRows);
}

void TestOrdersFileCheck::rowsOffTheirDates_data() {
    QTest::addColumn<int>("shift"); // columns the row's cells are moved to the right
    QTest::addColumn<int>("keep");  // how many of its cells stay (-1: all)
    QTest::addColumn<int>("start"); // the order's start, days after the base date
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("off");
    QTest::newRow("on its dates") << 0 << -1 << 30 << 10 << false;
    QTest::newRow("3 days late") << 3 << -1 << 30 << 10 << true;
    QTest::newRow("a day early") << -1 << -1 << 30 << 10 << true;
    // Six of the ten cells stay, from the first on. The run still begins on its date, and an early
    // end alone is accepted.
    QTest::newRow("shorter at its end, as after a roll") << 0 << 6 << 30 << 10 << false;
    QTest::newRow("no cells though it lies in the plan") << 0 << 0 << 30 << 10 << true;
    QTest::newRow("cut at the first column") << 0 << -1 << -5 << 10 << false;
    QTest::newRow("wholly before the plan") << 0 << -1 << -50 << 10 << false;
    QTest::newRow("wholly after the plan") << 0 << -1 << 800 << 10 << false;
    QTest::newRow("no days") << 0 << -1 << 30 << 0 << false;
}

// Builds the order in a table of its own and copies its cells into row 4, moved by shift and
// limited by keep, while the label keeps the original dates. The orders in rows 1, 2 and 5 must
// never be reported.
void TestOrdersFileCheck::rowsOffTheirDates() {
    QFETCH(int, shift);
    QFETCH(int, keep);
    QFETCH(int, start);
    QFETCH(int, duration);
    QFETCH(bool, off);
    const DateText dates(German);
    PlanTable table = threeOrders();
    PlanTable row;
    putOrder(row, Base, 4, Base.addDays(start), duration, dates);
    std::vector<QByteArray> cells(table.colCount());
    cells[0] = row.cell(0, 4);
    int kept = 0;
    for (int col = 1; col < row.colCount(); ++col) {
        // The count rises only for occupied cells, and not at all when keep is -1. The bounds keep
        // a moved cell off the label in column 0 and inside the vector: with shift -1, column 1
        // would land on the label.
        if (row.isOccupied(col, 4) && (keep < 0 || kept++ < keep) && col + shift >= 1 &&
            col + shift < table.colCount())
            cells[static_cast<size_t>(col + shift)] = row.cell(col, 4);
    }
    table.setRowCells(4, cells);
    table.setCell(0, 6, "G|ohne Daten (x)"); // no dates: not judged
    table.setCell(100, 6, "255");
    // The namespace is spelled out because this test slot has the same name and hides the function
    // inside the class.
    QCOMPARE(korvelund::rowsOffTheirDates(table, Base, dates), off ? QList<int>{4} : QList<int>());

    // A second run in the row is off, wherever it lies.
    if (!off && duration > 0 && start > 0 && start < 700) {
        table.setCell(700, 4, "255");
        QCOMPARE(korvelund::rowsOffTheirDates(table, Base, dates), QList<int>{4});
    }
}

// Runs with a QCoreApplication, so no display is needed. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestOrdersFileCheck)
#include "tst_ordersfilecheck.moc"
