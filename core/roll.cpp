/*
 * Finds how many days the plan can move on and shifts its day cells left or right by a number of
 * days. Counting and shifting are separate: daysToRoll() changes nothing, and the shifts touch
 * neither the base date nor the order numbers, so the caller must move the base date by the same
 * number to keep orders on their dates. Labels in column 0 and the whole of row 0 stay put.
 */
#include "roll.h"

#include <algorithm>
#include <limits>

namespace korvelund {

bool firstDaysOccupied(const PlanTable& table) {
    // A table with fewer than two day columns is searched only as far as it goes, since
    // isOccupied() throws beyond the last column.
    const int lastCol = std::min(2, table.colCount() - 1);
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 1; col <= lastCol; ++col) {
            if (table.isOccupied(col, row))
                return true;
        }
    }
    return false;
}

int daysToRoll(const PlanTable& table, QDate baseDate, QDate today) {
    // Rolling one day at a time stops as soon as today - base <= 1 ...
    const qint64 byDate = std::max<qint64>(0, baseDate.daysTo(today) - 1);
    // ... or as soon as the earliest occupied column has reached column 2.
    int firstOccupied = std::numeric_limits<int>::max();
    for (int row = 0; row < table.rowCount(); ++row) {
        const auto& cells = table.rowCells(row);
        // Later rows are searched only left of the best column so far, as nothing further right
        // could change the result.
        for (int col = 1; col < static_cast<int>(cells.size()) && col < firstOccupied; ++col) {
            if (!cells[static_cast<size_t>(col)].isEmpty()) {
                firstOccupied = col;
                break;
            }
        }
    }
    // Without an occupied cell the date alone decides. An earliest column of 5 allows 3 days; with
    // the 4 from the date above, the result is 3. Columns 1 and 2 allow none.
    const qint64 byOrders = firstOccupied == std::numeric_limits<int>::max()
                                ? std::numeric_limits<qint64>::max()
                                : std::max(0, firstOccupied - 2);
    return static_cast<int>(std::min(byDate, byOrders));
}

void shiftDayCells(PlanTable& table, int days) {
    if (days <= 0)
        return;
    for (int row = 1; row < table.rowCount(); ++row) {
        // Works on a copy and puts it in as a new row, so snapshots that share the old one keep
        // their cells.
        std::vector<QByteArray> cells = table.rowCells(row);
        const auto dayBegin = cells.begin() + 1;
        // From the number of day cells on, nothing is left to keep, and a larger shift would reach
        // past the end of the list. Otherwise A B C D E moved by 2 becomes C D E and two empty
        // cells.
        if (days >= static_cast<int>(cells.size()) - 1) {
            std::fill(dayBegin, cells.end(), QByteArray());
        } else {
            std::move(dayBegin + days, cells.end(), dayBegin);
            std::fill(cells.end() - days, cells.end(), QByteArray());
        }
        table.setRowCells(row, std::move(cells));
    }
}

void shiftDayCellsRight(PlanTable& table, int days) {
    if (days <= 0)
        return;
    for (int row = 1; row < table.rowCount(); ++row) {
        std::vector<QByteArray> cells = table.rowCells(row);
        const auto dayBegin = cells.begin() + 1;
        if (days >= static_cast<int>(cells.size()) - 1) {
            std::fill(dayBegin, cells.end(), QByteArray());
        } else {
            // Moves from the back, because source and target overlap and a forward move would
            // overwrite cells not yet moved. A B C D E shifted by 2 becomes two empty cells and A
            // B C; D and E are lost, so the caller must make sure beforehand that they are not
            // needed.
            std::move_backward(dayBegin, cells.end() - days, cells.end());
            std::fill(dayBegin, dayBegin + days, QByteArray());
        }
        table.setRowCells(row, std::move(cells));
    }
}

} // namespace korvelund
