#pragma once

#include <QByteArray>
#include <vector>

namespace korvelund {

// The plan grid's cells: column 0 holds an order's label, columns 1.. its day
// cells, row 0 is the fixed header row. Cells are byte strings exactly as read
// from the orders file, so a file round-trips byte for byte.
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

    // Whole rows, for the commands that move rows around.
    const std::vector<QByteArray>& rowCells(int row) const;
    void setRowCells(int row, std::vector<QByteArray> cells);
    void clearRow(int row);
    // Moves row `from` to position `to`; the rows between shift by one.
    void moveRow(int from, int to);
    // Puts the rows in `order` (each at most once, none the fixed row 0) at
    // rows 1, 2, ... in that order and empties every row after them. The
    // rows are moved, not copied.
    void packRows(const std::vector<int>& order);

private:
    void checkIndex(int col, int row) const;
    void checkRow(int row) const;

    int m_colCount;
    std::vector<std::vector<QByteArray>> m_rows;
};

} // namespace korvelund
