#pragma once

#include "plantable.h"

#include <QList>
#include <map>
#include <optional>
#include <vector>

namespace korvelund {

// What one command changed in the plan: the new cells of each row it touched
// and, when it was set, the day width. The server writes only these rows.
struct PlanChange {
    std::map<int, std::vector<QByteArray>> rows; // plan row -> all its cells afterwards
    std::optional<int> dayWidth;

    bool isEmpty() const { return rows.empty() && !dayWidth; }
    QList<int> rowNumbers() const;
};

// The rows 1.. whose cells differ between the two tables.
PlanChange changeBetween(const PlanTable& before, const PlanTable& after);
QList<int> rowsThatDiffer(const PlanTable& before, const PlanTable& after);

// Writes the change's rows into the table, widening it for longer rows.
void applyChange(PlanTable& table, const PlanChange& change);

} // namespace korvelund
