/*
 * Finds the columns a bar covers and works out where it lies after being moved, resized or drawn.
 * The functions return new spans and leave the plan unchanged.
 */
#include "dayspan.h"

#include "plantable.h"

#include <algorithm>

namespace korvelund {

DaySpan orderDaySpan(const PlanTable& table, int row) {
    if (row < 1 || row >= table.rowCount())
        return {};
    const std::vector<QByteArray>& cells = table.rowCells(row);
    const int count = std::min(table.colCount(), static_cast<int>(cells.size()));
    DaySpan span;
    for (int col = 1; col < count; ++col) {
        // Empty cells before the run are passed over; the first one after it ends the search, so a
        // later second run is ignored.
        if (cells[static_cast<size_t>(col)].isEmpty()) {
            if (span.first > 0)
                break;
            continue;
        }
        if (span.first == 0)
            span.first = col;
        span.last = col;
    }
    return span;
}

DaySpan changedSpan(DaySpan span, SpanChange change, int days, int lastColumn, int firstColumn) {
    if (!span.isValid() || lastColumn < 1)
        return span;
    // A caller can open the plan to the left but not narrow it beyond column 1.
    firstColumn = std::min(firstColumn, 1);
    switch (change) {
    case SpanChange::Move: {
        // Whole days only; the bar keeps its length and stays on the plan.
        const int length = std::min(span.days(), lastColumn);
        const int first = std::clamp(span.first + days, firstColumn, lastColumn - length + 1);
        return {first, first + length - 1};
    }
    case SpanChange::FirstDay:
        return {std::clamp(span.first + days, firstColumn, span.last), span.last};
    case SpanChange::LastDay:
        return {span.first, std::clamp(span.last + days, span.first, lastColumn)};
    }
    return span;
}

DaySpan drawnSpan(int from, int to, int lastColumn) {
    // Needs a lastColumn of at least 1, as std::clamp requires ordered bounds.
    from = std::clamp(from, 1, lastColumn);
    to = std::clamp(to, 1, lastColumn);
    return {std::min(from, to), std::max(from, to)};
}

} // namespace korvelund
