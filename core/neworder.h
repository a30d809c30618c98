#pragma once

#include "orderfields.h"
#include "outcome.h"

#include <QDate>

namespace korvelund {

class PlanTable;

// "Neuer Auftrag" (Ctrl+N): where a new order is typed in without touching
// an existing one. The plan does not change until a name is typed and its
// field left; that apply (on a free row) is the one step.
class NewOrder {
public:
    static QString caption() { return QStringLiteral("Neuer Auftrag"); }

    // The first free row and the fields to show there: group and name
    // empty, the start today (the plan's first day when today lies outside
    // the plan), duration and colour as `current` holds them. A full plan
    // fails, naming the number of rows.
    static Outcome prepare(const PlanTable& table, QDate baseDate, QDate today,
                           const OrderFields& current, int& row, OrderFields& fields);
};

} // namespace korvelund
