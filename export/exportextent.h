#pragma once

#include <QDate>

namespace korvelund {

class PlanTable;

// The part of the plan a picture shows: day columns and plan rows, both inclusive.
struct PlanExtent {
    int firstColumn = 1;
    int lastColumn = 0;
    int firstRow = 1;
    int lastRow = 0; // below firstRow: no order rows
    int columnCount() const { return lastColumn - firstColumn + 1; }
    int rowCount() const { return std::max(0, lastRow - firstRow + 1); }
};

// Days shown before the first and after the last occupied day.
constexpr int ExportMarginDays = 3;
// Days shown after today when no day is occupied at all.
constexpr int EmptyPlanDays = 28;

// Rows 1 to the last order row (free rows in between stay, free rows at the end
// are left out). Days from the first to the last occupied day with a margin
// either side, clamped to the plan's day columns; a valid `from` or `to` sets
// that end instead. Throws ExportError when the days asked for lie outside the
// plan or `from` comes after `to`.
PlanExtent exportExtent(const PlanTable& table, QDate baseDate, QDate today, QDate from = {},
                        QDate to = {});

} // namespace korvelund
