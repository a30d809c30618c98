#pragma once

#include "datetext.h"
#include "orderlabel.h"
#include "plantable.h"

#include <QDate>

namespace korvelund::test {

// Puts an order into a row as the add command does: its label with its dates
// in `dates`' form, its colour code in the day cells of its dates.
inline void putOrder(PlanTable& table, QDate base, int row, QDate start, int duration,
                     const DateText& dates, const QByteArray& code = "255") {
    table.setCell(0, row,
                  buildOrderLabel(QStringLiteral("Gruppe"), QStringLiteral("Auftrag %1").arg(row),
                                  start, duration, dates));
    for (int day = 0; day < duration; ++day) {
        const int col = dayColumn(base, start.addDays(day));
        if (col >= 1 && col < table.colCount())
            table.setCell(col, row, code);
    }
}

// True when every order row's cells stand on the dates of its label: no cell
// outside them, and its first day in its column when that lies in the plan.
// (Days past the last column are not stored, so a roll may shorten a run
// that was cut there.)
inline bool ordersOnTheirDates(const PlanTable& table, QDate base, const DateText& dates) {
    for (int row = 1; row < table.rowCount(); ++row) {
        if (table.isFreeRow(row))
            continue;
        QString startText;
        QString endText;
        if (!labelDateTexts(table.cell(0, row), &startText, &endText))
            return false;
        const QDate start = dates.tryFromText(startText);
        const QDate end = dates.tryFromText(endText);
        for (int col = 1; col < table.colCount(); ++col) {
            const QDate day = dateOfColumn(base, col);
            if (table.isOccupied(col, row) && (day < start || day >= end))
                return false;
        }
        const int first = dayColumn(base, start);
        if (first >= 1 && first < table.colCount() && start < end && !table.isOccupied(first, row))
            return false;
    }
    return true;
}

} // namespace korvelund::test
