/*
 * Searches the order labels for a piece of text, trimmed once before the rows are compared one by
 * one. Finding and counting share the same test, so the count agrees with the rows a repeated
 * search visits.
 */
#include "orderfind.h"

#include "orderlabel.h"
#include "plantable.h"

#include <algorithm>

namespace korvelund {

namespace {

bool matches(const PlanTable& table, int row, const QString& text) {
    if (table.isFreeRow(row))
        return false;
    const QByteArray label = table.cell(0, row);
    return QString::fromUtf8(labelName(label)).contains(text, Qt::CaseInsensitive) ||
           QString::fromUtf8(labelGroup(label)).contains(text, Qt::CaseInsensitive);
}

} // namespace

int findOrderRow(const PlanTable& table, const QString& text, int afterRow) {
    const QString wanted = text.trimmed();
    const int rows = table.rowCount() - 1; // row 0 is the date row
    if (wanted.isEmpty() || rows < 1)
        return -1;
    const int start = std::clamp(afterRow, 0, rows);
    for (int step = 1; step <= rows; ++step) {
        // Shifts to a count from 0 for the wrap and back again. With 5 rows and a start of 3 the
        // order is 4, 5, 1, 2, 3: the starting row comes last, so a sole match finds itself again.
        const int row = (start + step - 1) % rows + 1;
        if (matches(table, row, wanted))
            return row;
    }
    return -1;
}

int countMatchingOrders(const PlanTable& table, const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return 0;
    int count = 0;
    for (int row = 1; row < table.rowCount(); ++row)
        count += matches(table, row, wanted) ? 1 : 0;
    return count;
}

} // namespace korvelund
