/*
 * Finds the rows and day columns an export shows, from the occupied cells, today's date and the
 * optional bounds. The last used row comes first because it limits the search for occupied days;
 * bounds or margins then set the two ends, and clamping to the plan comes last.
 */
#include "exportextent.h"

#include "datetext.h"
#include "exporterror.h"
#include "plantable.h"

namespace korvelund {

PlanExtent exportExtent(const PlanTable& table, QDate baseDate, QDate today, QDate from, QDate to) {
    const DateText dates = DateText::fallback();
    if (from.isValid() && to.isValid() && from > to)
        throw ExportError(ExportFailure::BadRequest,
                          QStringLiteral("Das Startdatum %1 liegt nach dem Enddatum %2.")
                              .arg(dates.toText(from), dates.toText(to)));

    PlanExtent extent;
    for (int row = 1; row < table.rowCount(); ++row) {
        if (!table.isFreeRow(row))
            extent.lastRow = row;
    }

    // Starting values no day can produce: day columns begin at 1, so lastOccupied is still 0 after
    // the search exactly when no day is occupied.
    int firstOccupied = table.colCount();
    int lastOccupied = 0;
    for (int row = 1; row <= extent.lastRow; ++row) {
        for (int column = 1; column < table.colCount(); ++column) {
            if (table.isOccupied(column, row)) {
                firstOccupied = std::min(firstOccupied, column);
                lastOccupied = std::max(lastOccupied, column);
            }
        }
    }
    if (lastOccupied == 0) {
        firstOccupied = dayColumn(baseDate, today);
        // Both ends are inclusive, hence the minus 1. The margins are still added below, so
        // without bounds this gives 28 + 6 = 34 columns before clamping.
        lastOccupied = firstOccupied + EmptyPlanDays - 1;
    }

    const int lastDayColumn = table.colCount() - 1;
    int first = from.isValid() ? dayColumn(baseDate, from) : firstOccupied - ExportMarginDays;
    int last = to.isValid() ? dayColumn(baseDate, to) : lastOccupied + ExportMarginDays;
    // A single bound beyond the other end shows some weeks from or up to it.
    if (from.isValid() && !to.isValid() && last < first)
        last = first + EmptyPlanDays - 1;
    // With `to` at column 10 and the first day at 37, first becomes 10 - 28 + 1 = -17, which the
    // clamp raises to 1.
    if (to.isValid() && !from.isValid() && first > last)
        first = last - EmptyPlanDays + 1;
    first = std::max(first, 1);
    last = std::min(last, lastDayColumn);
    if (first > last)
        throw ExportError(
            ExportFailure::BadRequest,
            QStringLiteral("Der gewählte Zeitraum liegt außerhalb des Plans (%1 bis %2).")
                .arg(dates.toText(dateOfColumn(baseDate, 1)),
                     dates.toText(dateOfColumn(baseDate, lastDayColumn))));
    extent.firstColumn = first;
    extent.lastColumn = last;
    return extent;
}

} // namespace korvelund
