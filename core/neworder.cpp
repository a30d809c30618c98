#include "neworder.h"

#include "datetext.h"
#include "orderrules.h"
#include "plantable.h"

#include <algorithm>

namespace korvelund {

Outcome NewOrder::prepare(const PlanTable& table, QDate baseDate, QDate today,
                          const OrderFields& current, int& row, OrderFields& fields) {
    const int free = firstFreeRow(table);
    if (free >= table.rowCount())
        return Outcome::failure(QStringLiteral("Der Plan ist voll: alle %1 Zeilen sind belegt.")
                                    .arg(std::max(table.rowCount() - 1, 0)));
    row = free;
    fields = current;
    fields.group.clear();
    fields.name.clear();
    const int lastDay = std::max(table.colCount() - 1, 1);
    const int column = std::clamp(dayColumn(baseDate, today), 1, lastDay);
    fields.start = dateOfColumn(baseDate, column);
    return {};
}

} // namespace korvelund
