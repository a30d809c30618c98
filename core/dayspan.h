#pragma once

namespace korvelund {

class PlanTable;

// The day columns an order's bar covers, first to last (both included).
struct DaySpan {
    int first = 0;
    int last = -1;

    bool isValid() const { return first > 0 && last >= first; }
    // Days in order, some of them maybe before the plan's first day.
    bool isOrdered() const { return last >= first; }
    int days() const { return last - first + 1; }
    bool operator==(const DaySpan&) const = default;
};

// What a drag or a key does to a bar: move it whole, or move one of its ends.
enum class SpanChange { Move, FirstDay, LastDay };

// The bar of `row`: its first run of occupied day cells, as the fields read
// it (invalid when the row has none).
DaySpan orderDaySpan(const PlanTable& table, int row);

// `span` changed by `days` day columns, within day columns
// firstColumn..lastColumn: a move keeps the duration and stops at the plan's
// first and last day; an end moved past the other end leaves a bar of one
// day, never less. A first column below 1 lets a bar start before the plan's
// first day (a running order: the plan then starts earlier).
DaySpan changedSpan(DaySpan span, SpanChange change, int days, int lastColumn, int firstColumn = 1);

// The bar drawn from day column `from` to `to`, either way round.
DaySpan drawnSpan(int from, int to, int lastColumn);

} // namespace korvelund
