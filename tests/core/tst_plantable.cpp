/*
 * Checks a grid of byte-string cells addressed as (column, row): its default size, bounds,
 * resizing, row moves, packing, row sharing and equality. Many cases start from a small labelled
 * table in which row r holds its label in column 0 and its own number in column r, so a row that
 * lost or mixed its cells is noticed wherever it ends up. A slot ending in _data fills a table of
 * arguments, and Qt Test runs the slot of the same name without the suffix once for each entry.
 * Mutations that several tables must undergo are passed around as callables on a PlanTable
 * reference.
 */
#include "planerror.h"
#include "plantable.h"

#include <QTest>

#include <functional>

using namespace korvelund;

namespace {

// Lets one body of outOfRange() run both the reading and the writing call, chosen by the data row.
enum class Access { Read, Write };

// Rows labelled "r1", "r2", ... with a day cell that names the row too.
PlanTable labelledTable(int rows) {
    // The diagonal cell (row, row) needs a column of that number, so with ten columns at most ten
    // rows fit. The tests use 6 rows, which gives r1 to r5.
    PlanTable table(10, rows);
    // Row 0 stays empty on purpose: moveRow() checks that it still is, and the "an empty row
    // cleared" case counts on clearing it changing nothing.
    for (int row = 1; row < rows; ++row) {
        table.setCell(0, row, "r" + QByteArray::number(row));
        table.setCell(row, row, QByteArray::number(row));
    }
    return table;
}

// Skips row 0, so entry i of the result belongs to row i + 1. The expected lists in the move and
// pack cases are written that way.
QByteArrayList labels(const PlanTable& table) {
    QByteArrayList result;
    for (int row = 1; row < table.rowCount(); ++row)
        result << table.cell(0, row);
    return result;
}

// Every cell of a table, row by row, as one value to compare.
QList<QByteArrayList> allCells(const PlanTable& table) {
    QList<QByteArrayList> result;
    for (int row = 0; row < table.rowCount(); ++row) {
        QByteArrayList cells;
        for (int col = 0; col < table.colCount(); ++col)
            cells << table.cell(col, row);
        result << cells;
    }
    return result;
}

using TableChange = std::function<void(PlanTable&)>;

} // namespace

// Needed to pass these types through addColumn and QFETCH. The macro specialises a Qt template, so
// it has to stand at global scope, after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Access)
Q_DECLARE_METATYPE(TableChange)

class TestPlanTable : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty();
    void cellsKeepTheirBytes();
    void outOfRange_data();
    void outOfRange();
    void rowOutOfRange();
    void raisingCountsAddsEmptyCells();
    void loweringCountsDropsCells();
    void setRowCellsFitsTheRowToTheColumns();
    void freeAndOccupied();
    void moveRow_data();
    void moveRow();
    void packRows_data();
    void packRows();
    void packRowsRefusesABadOrder_data();
    void packRowsRefusesABadOrder();
    void aCopyKeepsItsCells_data();
    void aCopyKeepsItsCells();
    void aCellCopiedWithinItsSharedRow();
    void sharedRows();
    void equality_data();
    void equality();
};

void TestPlanTable::startsEmpty() {
    const PlanTable table;
    QCOMPARE(table.colCount(), 730);
    QCOMPARE(table.rowCount(), 50);
    for (int row = 0; row < table.rowCount(); ++row) {
        // Both sides are cast because QCOMPARE wants one type, and the size of a std::vector is
        // unsigned.
        QCOMPARE(qsizetype(table.rowCells(row).size()), qsizetype(730));
        for (int col = 0; col < table.colCount(); ++col)
            QVERIFY(!table.isOccupied(col, row));
    }
}

void TestPlanTable::cellsKeepTheirBytes() {
    PlanTable table;
    // Mixes a byte order mark, valid UTF-8 and the bytes FF FE, which no UTF-8 text contains. A
    // cell that went through a text conversion on the way would come back changed.
    const QByteArray bytes("\xEF\xBB\xBFGeh\xC3\xA4use|\xFF\xFE x", 15);
    // Row 49 and column 729 are the last ones of the default 50 by 730 table; column 728 is read
    // later to see that the neighbour got nothing.
    table.setCell(0, 49, bytes);
    table.setCell(729, 1, "16777215");
    QCOMPARE(table.cell(0, 49), bytes);
    QCOMPARE(table.cell(729, 1), QByteArray("16777215"));
    QCOMPARE(table.cell(728, 1), QByteArray());
}

void TestPlanTable::outOfRange_data() {
    QTest::addColumn<Access>("access");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");

    // The first index outside on each side: columns run from 0 to 729 and rows from 0 to 49. The
    // last case has both indexes out at once.
    const struct {
        const char* name;
        int col;
        int row;
    } cases[] = {{"column -1", -1, 1},
                 {"column 730", 730, 1},
                 {"row -1", 1, -1},
                 {"row 50", 1, 50},
                 {"both out", 731, 77}};
    for (const auto& c : cases) {
        QTest::addRow("read %s", c.name) << Access::Read << c.col << c.row;
        QTest::addRow("write %s", c.name) << Access::Write << c.col << c.row;
    }
}

void TestPlanTable::outOfRange() {
    QFETCH(Access, access);
    QFETCH(int, col);
    QFETCH(int, row);
    PlanTable table;
    try {
        if (access == Access::Read)
            table.cell(col, row);
        else
            table.setCell(col, row, "x");
        // Reached only when the call above returned without throwing.
        QFAIL("no CellIndexError");
    } catch (const CellIndexError& error) {
        // The comma ends the number, so a message naming column 73 could not pass for a shorter
        // number such as 7. The blank after the row number below does the same.
        QVERIFY2(error.message().contains(QStringLiteral("Spalte %1,").arg(col)),
                 qPrintable(error.message()));
        // Both indexes must be named even if only one is wrong: for "column -1" the text has to
        // contain the valid row 1 as well.
        QVERIFY2(error.message().contains(QStringLiteral("Zeile %1 ").arg(row)),
                 qPrintable(error.message()));
    }
    // A refused write leaves every cell as it was.
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.colCount(); ++c)
            QVERIFY(table.cell(c, r).isEmpty());
}

void TestPlanTable::rowOutOfRange() {
    PlanTable table;
    QVERIFY_THROWS_EXCEPTION(CellIndexError, table.rowCells(50));
    QVERIFY_THROWS_EXCEPTION(CellIndexError, table.setRowCells(-1, {}));
    QVERIFY_THROWS_EXCEPTION(CellIndexError, table.clearRow(50));
    // The source and the target of a move are checked separately, so each gets a call in which
    // only it is out of range.
    QVERIFY_THROWS_EXCEPTION(CellIndexError, table.moveRow(1, 50));
    QVERIFY_THROWS_EXCEPTION(CellIndexError, table.moveRow(-1, 1));
    try {
        // Row 3 is valid, so the message has to name the target 52 and not simply the first
        // argument.
        table.moveRow(3, 52);
        QFAIL("no CellIndexError");
    } catch (const CellIndexError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("Zeile 52")), qPrintable(error.message()));
    }
}

void TestPlanTable::raisingCountsAddsEmptyCells() {
    PlanTable table;
    // The last cell of the default table, where a wrong offset after widening would be noticed
    // first.
    table.setCell(729, 49, "255");
    table.setColCount(800);
    QCOMPARE(table.colCount(), 800);
    QCOMPARE(table.cell(729, 49), QByteArray("255"));
    for (int row = 0; row < table.rowCount(); ++row)
        QVERIFY(table.cell(799, row).isEmpty());

    // The rows grow after the columns, so the new row 51 has to be made with the current 800
    // columns and not the default 730.
    table.setRowCount(52);
    QCOMPARE(table.rowCount(), 52);
    QCOMPARE(qsizetype(table.rowCells(51).size()), qsizetype(800));
    QVERIFY(table.cell(799, 51).isEmpty());
}

void TestPlanTable::loweringCountsDropsCells() {
    PlanTable table;
    // Both cells lie just beyond the coming limits: 49 rows keep rows 0 to 48, and 600 columns
    // keep columns 0 to 599.
    table.setCell(5, 49, "a");
    table.setCell(600, 3, "b");
    table.setRowCount(49);
    // Growing back makes the dropped place readable again. It must be empty; old bytes showing up
    // would mean the row had only been hidden.
    table.setRowCount(50);
    QVERIFY(table.cell(5, 49).isEmpty());
    table.setColCount(600);
    table.setColCount(730);
    QVERIFY(table.cell(600, 3).isEmpty());
}

void TestPlanTable::setRowCellsFitsTheRowToTheColumns() {
    // Four columns: a row of two cells is padded with two empty ones, a row of six loses "e" and
    // "f".
    PlanTable table(4, 3);
    table.setRowCells(1, {"a", "b"});
    // The parentheses keep the preprocessor from splitting the braced list at its commas.
    QCOMPARE(table.rowCells(1), (std::vector<QByteArray>{"a", "b", {}, {}}));
    table.setRowCells(2, {"a", "b", "c", "d", "e", "f"});
    QCOMPARE(table.rowCells(2), (std::vector<QByteArray>{"a", "b", "c", "d"}));
    // Clearing empties the cells but keeps the row at its full four columns.
    table.clearRow(2);
    QCOMPARE(table.rowCells(2), (std::vector<QByteArray>(4)));
}

void TestPlanTable::freeAndOccupied() {
    PlanTable table;
    // A label alone is enough to make a row count as not free, even with no day cell set.
    table.setCell(0, 2, "G|N (01.01.2020 - 02.01.2020)");
    table.setCell(1, 3, "0"); // black is a colour like any other
    QVERIFY(table.isFreeRow(1));
    QVERIFY(!table.isFreeRow(2));
    QVERIFY(table.isOccupied(1, 3));
    QVERIFY(!table.isOccupied(2, 3));
}

void TestPlanTable::moveRow_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArrayList>("expected");

    // The second number is the row where the moved one ends up. Moving 1 to 4 shifts rows 2 to 4
    // up by one and leaves row 5 alone; moving up shifts the rows between down instead.
    QTest::newRow("down") << 1 << 4 << QByteArrayList{"r2", "r3", "r4", "r1", "r5"};
    QTest::newRow("up") << 4 << 1 << QByteArrayList{"r4", "r1", "r2", "r3", "r5"};
    QTest::newRow("to the end") << 2 << 5 << QByteArrayList{"r1", "r3", "r4", "r5", "r2"};
    QTest::newRow("neighbours") << 3 << 2 << QByteArrayList{"r1", "r3", "r2", "r4", "r5"};
    QTest::newRow("in place") << 3 << 3 << QByteArrayList{"r1", "r2", "r3", "r4", "r5"};
}

void TestPlanTable::moveRow() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArrayList, expected);
    PlanTable table = labelledTable(6);
    table.moveRow(from, to);
    QCOMPARE(labels(table), expected);
    // Day cells travel with their label.
    for (int row = 1; row < table.rowCount(); ++row) {
        // Recovers the starting row from the label: "r4" gives 4, so column 4 of this row must
        // hold "4".
        const int original = table.cell(0, row).mid(1).toInt();
        QCOMPARE(table.cell(original, row), QByteArray::number(original));
    }
    QVERIFY(table.cell(0, 0).isEmpty());
}

void TestPlanTable::packRows_data() {
    // The order lists source rows, and entry i lands in row i + 1. With {4, 2}, row 1 gets r4, row
    // 2 gets r2, and rows 3 to 5 are emptied, so r1, r3 and r5 are gone.
    QTest::addColumn<std::vector<int>>("order");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("reversed") << std::vector<int>{5, 4, 3, 2, 1}
                              << QByteArrayList{"r5", "r4", "r3", "r2", "r1"};
    QTest::newRow("two kept, the rest emptied")
        << std::vector<int>{4, 2} << QByteArrayList{"r4", "r2", "", "", ""};
    QTest::newRow("none") << std::vector<int>{} << QByteArrayList{"", "", "", "", ""};
}

void TestPlanTable::packRows() {
    QFETCH(std::vector<int>, order);
    QFETCH(QByteArrayList, expected);
    PlanTable table = labelledTable(6);
    // Puts something into row 0, which packing must leave in place although no order may name it.
    table.setCell(3, 0, "fixed");
    table.packRows(order);
    QCOMPARE(labels(table), expected);
    QCOMPARE(table.cell(3, 0), QByteArray("fixed"));
    for (int row = 1; row < table.rowCount(); ++row) {
        // Emptied rows must still have all their columns, not become empty vectors.
        QCOMPARE(table.rowCells(row).size(), size_t(table.colCount()));
        const QByteArray label = table.cell(0, row);
        for (int col = 1; col < table.colCount(); ++col) {
            // Day cells travel with their label; emptied rows keep nothing.
            const bool own = !label.isEmpty() && col == label.mid(1).toInt();
            QCOMPARE(table.cell(col, row), own ? QByteArray::number(col) : QByteArray());
        }
    }
}

void TestPlanTable::packRowsRefusesABadOrder_data() {
    QTest::addColumn<std::vector<int>>("order");
    // With six rows an order may name rows 1 to 5, each at most once. Each case breaks one part of
    // that.
    QTest::newRow("a row twice") << std::vector<int>{2, 3, 2};
    QTest::newRow("the fixed row") << std::vector<int>{0, 1};
    QTest::newRow("beyond the table") << std::vector<int>{1, 6};
}

void TestPlanTable::packRowsRefusesABadOrder() {
    QFETCH(std::vector<int>, order);
    PlanTable table = labelledTable(6);
    // The bad entry comes last in {2, 3, 2} and {1, 6}, so the whole order has to be checked
    // before the first row is moved.
    QVERIFY_THROWS_EXCEPTION(CellIndexError, table.packRows(order));
    // Refused before anything moved.
    QCOMPARE(labels(table), (QByteArrayList{"r1", "r2", "r3", "r4", "r5"}));
    QCOMPARE(table.cell(2, 2), QByteArray("2"));
}

void TestPlanTable::aCopyKeepsItsCells_data() {
    // Every change here must really alter the labelled table, since the test also demands that the
    // changed copy differs from the original.
    QTest::addColumn<TableChange>("change");
    QTest::newRow("a cell") << TableChange([](PlanTable& t) { t.setCell(3, 3, "x"); });
    QTest::newRow("a label") << TableChange([](PlanTable& t) { t.setCell(0, 1, "neu"); });
    QTest::newRow("a whole row") << TableChange([](PlanTable& t) {
        t.setRowCells(2, {"neu", "1", "1"});
    });
    QTest::newRow("a row cleared") << TableChange([](PlanTable& t) { t.clearRow(4); });
    QTest::newRow("a row moved") << TableChange([](PlanTable& t) { t.moveRow(1, 5); });
    QTest::newRow("rows packed") << TableChange([](PlanTable& t) { t.packRows({5, 3}); });
    // Keeps columns 0 to 3, so the day cells of rows 4 and 5 are lost.
    QTest::newRow("fewer columns") << TableChange([](PlanTable& t) { t.setColCount(4); });
    QTest::newRow("more columns, one written") << TableChange([](PlanTable& t) {
        t.setColCount(12);
        t.setCell(11, 2, "y");
    });
    QTest::newRow("fewer rows") << TableChange([](PlanTable& t) { t.setRowCount(3); });
    QTest::newRow("more rows, one written") << TableChange([](PlanTable& t) {
        t.setRowCount(8);
        t.setCell(1, 7, "z");
    });
    // The other table is destroyed when the lambda returns, so the shared row has to outlive the
    // table it came from.
    QTest::newRow("a row shared from another table") << TableChange([](PlanTable& t) {
        PlanTable other = labelledTable(6);
        other.setCell(0, 5, "fremd");
        t.shareRow(1, other, 5);
    });
}

void TestPlanTable::aCopyKeepsItsCells() {
    // Copies share their rows until one of them writes: whatever either
    // does afterwards, the other keeps its own cells.
    QFETCH(TableChange, change);
    const PlanTable original = labelledTable(6);
    const QList<QByteArrayList> before = allCells(original);

    PlanTable changed = original;
    change(changed);
    QCOMPARE(allCells(original), before);
    QVERIFY(allCells(changed) != before);
    QVERIFY(!(changed == original));

    // Now three tables hold the same rows, and a write to one must leave both others alone.
    PlanTable kept = original;
    PlanTable writer = original;
    change(writer);
    QCOMPARE(allCells(kept), before);
    QVERIFY(kept == original);
    // The change made on a copy is the change made on a table of its own.
    PlanTable own = labelledTable(6);
    // The same change on rows nobody shares gives the expected result, so copying a row before
    // writing must not alter the outcome.
    change(own);
    QCOMPARE(allCells(writer), allCells(own));
}

void TestPlanTable::aCellCopiedWithinItsSharedRow() {
    PlanTable table = labelledTable(6);
    // Without this copy the row would have a single owner and the write below would have nothing
    // to separate.
    const PlanTable copy = table;
    // The source cell lies in the very row that is copied for the write.
    table.setCell(5, 3, table.cell(3, 3));
    QCOMPARE(table.cell(5, 3), QByteArray("3"));
    QCOMPARE(copy.cell(5, 3), QByteArray());
}

void TestPlanTable::sharedRows() {
    PlanTable table = labelledTable(6);
    PlanTable copy = table;
    // sharesRow() asks whether both tables hold the very same row, sameRow() whether the bytes are
    // equal. The write below ends both; restoring the empty cell brings back only the second.
    QVERIFY(copy.sharesRow(2, table, 2));
    QVERIFY(!copy.sharesRow(2, table, 3));
    copy.setCell(4, 2, "x");
    QVERIFY(!copy.sharesRow(2, table, 2));
    QVERIFY(!copy.sameRow(2, table, 2));
    // The same bytes in rows of their own are the same row, though not shared.
    copy.setCell(4, 2, QByteArray());
    QVERIFY(!copy.sharesRow(2, table, 2));
    QVERIFY(copy.sameRow(2, table, 2));

    // The row to fill comes first, the source row last: row 1 takes over label and day cell of row
    // 4.
    copy.shareRow(1, table, 4);
    QVERIFY(copy.sharesRow(1, table, 4));
    QCOMPARE(copy.cell(0, 1), QByteArray("r4"));
    QCOMPARE(copy.cell(4, 1), QByteArray("4"));
    // A row of a table with other columns is fitted, not shared.
    const PlanTable wide = [] {
        // Four columns more than the other table, so fitting the row has to cut columns 10 to 13,
        // the "13" among them.
        PlanTable t(14, 3);
        t.setCell(0, 1, "breit");
        t.setCell(13, 1, "13");
        return t;
    }();
    copy.shareRow(5, wide, 1);
    QVERIFY(!copy.sharesRow(5, wide, 1));
    QCOMPARE(copy.rowCells(5).size(), size_t(copy.colCount()));
    QCOMPARE(copy.cell(0, 5), QByteArray("breit"));
    // Row 6 is the first beyond either table, tried once as target and once as source.
    QVERIFY_THROWS_EXCEPTION(CellIndexError, copy.shareRow(6, table, 1));
    QVERIFY_THROWS_EXCEPTION(CellIndexError, copy.shareRow(1, table, 6));
}

void TestPlanTable::equality_data() {
    QTest::addColumn<TableChange>("change");
    QTest::addColumn<bool>("equal");
    // Content decides, not history: writing, clearing or moving without a visible effect leaves
    // the tables equal.
    QTest::newRow("nothing") << TableChange([](PlanTable&) {}) << true;
    QTest::newRow("a cell written with its own bytes")
        << TableChange([](PlanTable& t) { t.setCell(2, 2, "2"); }) << true;
    QTest::newRow("an empty row cleared")
        << TableChange([](PlanTable& t) { t.clearRow(0); }) << true;
    QTest::newRow("a row moved onto itself")
        << TableChange([](PlanTable& t) { t.moveRow(3, 3); }) << true;
    QTest::newRow("a cell") << TableChange([](PlanTable& t) { t.setCell(9, 5, "x"); }) << false;
    QTest::newRow("two rows swapped")
        << TableChange([](PlanTable& t) { t.moveRow(1, 2); }) << false;
    // The added column holds only empty cells, yet the size alone makes the tables differ.
    QTest::newRow("one column more")
        << TableChange([](PlanTable& t) { t.setColCount(11); }) << false;
    QTest::newRow("one row more") << TableChange([](PlanTable& t) { t.setRowCount(7); }) << false;
}

void TestPlanTable::equality() {
    QFETCH(TableChange, change);
    QFETCH(bool, equal);
    const PlanTable table = labelledTable(6);
    // Against a copy (rows shared) and against a table built apart.
    PlanTable copy = table;
    change(copy);
    QCOMPARE(copy == table, equal);
    // Shares no row with the table, so equality cannot rest on shared rows and has to compare the
    // cells. It is asked in both directions.
    PlanTable apart = labelledTable(6);
    change(apart);
    QCOMPARE(apart == table, equal);
    QCOMPARE(table == apart, equal);
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPlanTable)
#include "tst_plantable.moc"
