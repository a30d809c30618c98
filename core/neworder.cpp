/*
 * Finds the row for a new order and works out what its fields start with. prepare checks for a
 * free row and then asks defaultsFor, with an empty group, for duration and colour. defaultsFor
 * reads the orders of one group back through loadOrderFields, tallies their durations and colours,
 * and chooses from the two tallies.
 */
#include "neworder.h"

#include "datetext.h"
#include "ordercolors.h"
#include "orderrules.h"
#include "plantable.h"

#include <QMap>

#include <algorithm>
#include <numeric>

namespace korvelund {

Outcome NewOrder::prepare(const PlanTable& table, QDate baseDate, QDate today, int& row,
                          OrderFields& fields) {
    // Tested first, so that a failure leaves the caller's row and fields as they were.
    if (isPlanFull(table))
        return Outcome::failure(fullPlanText(table));
    row = firstFreeRow(table);
    const Defaults defaults = defaultsFor(table, baseDate, QString());
    fields = OrderFields();
    fields.duration = defaults.duration;
    fields.colorIndex = defaults.colorIndex;
    // At least 1, even for a table without day columns, as std::clamp needs an upper bound not
    // below the lower one.
    const int lastDay = std::max(table.colCount() - 1, 1);
    const int column = std::clamp(dayColumn(baseDate, today), 1, lastDay);
    fields.start = dateOfColumn(baseDate, column);
    return {};
}

NewOrder::Defaults NewOrder::defaultsFor(const PlanTable& table, QDate baseDate,
                                         const QString& group, int exceptRow) {
    QMap<int, int> durations; // days -> orders
    QMap<int, int> colors;    // colour index -> orders
    for (int row = 1; row < table.rowCount(); ++row) {
        // The loop starts at 1, so the default exceptRow of 0 leaves out no order.
        if (table.isFreeRow(row) || row == exceptRow)
            continue;
        OrderFields order;
        order.colorIndex = -1; // none read: a row without day cells
        if (!loadOrderFields(table, row, baseDate, order).succeeded() || order.name.isEmpty() ||
            order.group != group.trimmed())
            continue;
        if (const int days = parseDuration(order.duration); days > 0)
            durations[days] += 1;
        if (order.colorIndex >= 0)
            colors[order.colorIndex] += 1;
    }
    const auto mostFrequent = [](const QMap<int, int>& counts, int fallback) {
        int best = fallback;
        int bestCount = 0;
        // QMap runs through its keys in ascending order and only a higher count replaces the best,
        // so the smaller key wins a tie: 2 days and 5 days with three orders each give 2. An empty
        // map gives the fallback.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > bestCount) {
                best = it.key();
                bestCount = it.value();
            }
        }
        return best;
    };
    Defaults defaults;
    defaults.duration = QString::number(mostFrequent(durations, 1));
    // Two orders, both red, pass red on. A single red order does not: the search below then gives
    // index 0, the first colour not in use.
    const int orders = std::accumulate(colors.cbegin(), colors.cend(), 0);
    if (colors.size() == 1 && orders >= 2) {
        defaults.colorIndex = colors.firstKey();
        return defaults;
    }
    // White is the last entry of the colour list, so the search ends just before it.
    const int white = static_cast<int>(orderColors().size()) - 1;
    for (int index = 0; index < white; ++index) {
        if (!colors.contains(index)) {
            defaults.colorIndex = index;
            return defaults;
        }
    }
    // Reached when all colours before white are in use, so the map is not empty and the fallback
    // of 0 does not come into play.
    defaults.colorIndex = mostFrequent(colors, 0);
    return defaults;
}

bool NewOrder::isPlanFull(const PlanTable& table) {
    return firstFreeRow(table) >= table.rowCount();
}

QString NewOrder::fullPlanText(const PlanTable& table) {
    // Row 0 is not an order row: a table of 41 rows reports 40.
    return QStringLiteral("Der Plan ist voll: alle %1 Zeilen sind belegt.")
        .arg(std::max(table.rowCount() - 1, 0));
}

} // namespace korvelund
