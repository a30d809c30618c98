/*
 * Splits a row into its label and its day cells joined by tabs, and puts it together again;
 * nothing is escaped, so a cell must not hold a tab itself.
 */
#include "planrowbytes.h"

namespace korvelund {

RowBytes rowBytes(const std::vector<QByteArray>& cells) {
    RowBytes bytes;
    if (cells.empty())
        return bytes;
    bytes.label = cells.front();
    qsizetype size = 0;
    for (size_t col = 1; col < cells.size(); ++col)
        size += cells[col].size() + 1;
    bytes.dayCells.reserve(size);
    for (size_t col = 1; col < cells.size(); ++col) {
        // Empty cells keep their place: "a", "", "b" become a, two tabs, b.
        if (col > 1)
            bytes.dayCells += '\t';
        bytes.dayCells += cells[col];
    }
    return bytes;
}

void setRowBytes(PlanTable& table, int row, QByteArrayView label, QByteArrayView dayCells) {
    std::vector<QByteArray> cells;
    cells.reserve(static_cast<size_t>(table.colCount()));
    cells.push_back(label.toByteArray());
    qsizetype start = 0;
    for (qsizetype tab = dayCells.indexOf('\t'); tab >= 0; tab = dayCells.indexOf('\t', start)) {
        cells.push_back(dayCells.sliced(start, tab - start).toByteArray());
        start = tab + 1;
    }
    // What follows the last tab is a cell even when empty, so empty day cells give the label and
    // one empty cell.
    cells.push_back(dayCells.sliced(start).toByteArray());
    if (static_cast<int>(cells.size()) > table.colCount())
        table.setColCount(static_cast<int>(cells.size()));
    table.setRowCells(row, std::move(cells));
}

} // namespace korvelund
