#pragma once

#include "plangrid.h"

#include <QHeaderView>
#include <QRect>

namespace korvelund::test {

// The rectangle of plan cell (col, row) in the grid's own coordinates, as
// the item view lays it out: row 0 is the date row, column 0 the label
// column; the day cells where the viewport shows them, scrolled.
inline QRect cellRect(const PlanGrid& grid, int col, int row) {
    const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
    const QHeaderView* columns = grid.horizontalHeader();
    const QHeaderView* rows = grid.verticalHeader();
    const int x =
        col == 0 ? origin.x() - rows->width() : origin.x() + grid.columnViewportPosition(col - 1);
    const int width = col == 0 ? rows->width() : columns->sectionSize(col - 1);
    const int y =
        row == 0 ? origin.y() - columns->height() : origin.y() + grid.rowViewportPosition(row - 1);
    const int height = row == 0 ? columns->height() : rows->sectionSize(row - 1);
    return {x, y, width, height};
}

} // namespace korvelund::test
