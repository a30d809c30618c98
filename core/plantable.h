#pragma once

#include "orderid.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace korvelund {

// The plan grid's cells: column 0 holds an order's label, columns 1.. its day
// cells, row 0 is the fixed header row. Cells are byte strings exactly as read
// from the orders file, so a file round-trips byte for byte.
//
// Each row also carries the number of the order it holds (OrderId; 0 for a
// free row), which moves with the row's cells wherever the row goes: a move,
// a sort, a delete of another row, a copy for undo. The files do not hold it.
// The numbers are kept beside the shared cells, so that numbering the orders
// of a plan just read copies no row.
//
// Rows are shared between copies of a table until one of them changes a row
// (copy on write): a copy of the whole plan, as an undo step keeps before and
// after each change, costs a pointer per row, and two copies compare equal in
// a glance at the rows they still share.
class PlanTable {
public:
    static constexpr int DefaultColCount = 730;
    static constexpr int DefaultRowCount = 50;

    explicit PlanTable(int colCount = DefaultColCount, int rowCount = DefaultRowCount);

    int colCount() const { return m_colCount; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // Raising a count adds empty columns or rows at the end, lowering drops the last ones.
    void setColCount(int count);
    void setRowCount(int count);

    // Both throw CellIndexError naming the index when it lies outside the table.
    const QByteArray& cell(int col, int row) const;
    void setCell(int col, int row, const QByteArray& text);

    bool isOccupied(int col, int row) const { return !cell(col, row).isEmpty(); }
    // A row whose label cell is empty.
    bool isFreeRow(int row) const { return cell(0, row).isEmpty(); }

    // The number of the order in `row`; 0: none given.
    OrderId orderId(int row) const;
    void setOrderId(int row, OrderId id);
    // The row that holds order `id`; -1 when none does.
    int rowOfOrder(OrderId id) const;

    // Whole rows, for the commands that move rows around. Setting the cells
    // keeps the row's order number; clearing a row takes it away.
    const std::vector<QByteArray>& rowCells(int row) const;
    void setRowCells(int row, std::vector<QByteArray> cells);
    void clearRow(int row);
    // Moves row `from` to position `to`; the rows between shift by one.
    void moveRow(int from, int to);
    // Puts the rows in `order` (each at most once, none the fixed row 0) at
    // rows 1, 2, ... in that order and empties every row after them. The
    // rows are moved, not copied.
    void packRows(const std::vector<int>& order);

    // Row `row` becomes row `fromRow` of `from` (a table of as many columns),
    // shared, not copied.
    void shareRow(int row, const PlanTable& from, int fromRow);
    // Whether row `row` holds the same cells and order number as row
    // `otherRow` of `other`.
    bool sameRow(int row, const PlanTable& other, int otherRow) const;
    // The same cells, whatever the order numbers.
    bool sameCells(int row, const PlanTable& other, int otherRow) const;
    // Whether row `row` is still shared with row `otherRow` of `other` (the
    // same cells in memory: neither has changed since one was copied).
    bool sharesRow(int row, const PlanTable& other, int otherRow) const;

    // The same size, the same cells and the same order numbers.
    bool operator==(const PlanTable& other) const;
    // The same size and the same cells, whatever the order numbers.
    bool sameCells(const PlanTable& other) const;

private:
    struct Row {
        std::vector<QByteArray> cells;
    };

    void checkIndex(int col, int row) const;
    void checkRow(int row) const;
    // Row `row` for writing: a row still shared is copied first.
    Row& writableRow(int row);
    // The same cells in memory, whatever the order numbers.
    bool sharesCells(int row, const PlanTable& other, int otherRow) const;
    std::shared_ptr<Row> emptyRow() const;

    int m_colCount;
    std::vector<std::shared_ptr<Row>> m_rows;
    std::vector<OrderId> m_ids; // one per row
};

} // namespace korvelund
