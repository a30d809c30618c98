#pragma once

#include "plangrid.h"

#include <QRect>

namespace korvelund::test {

// The rectangle of plan cell (col, row) in the grid's own coordinates: row 0
// is the date row, column 0 the label column; the day cells where the
// viewport shows them, scrolled.
inline QRect cellRect(const PlanGrid& grid, int col, int row) {
    return grid.cellRect(col, row);
}

} // namespace korvelund::test
