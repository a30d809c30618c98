#pragma once

#include "plantable.h"

#include <QDate>

namespace korvelund {

// True when any row holds text in day column 1 or 2: the plan cannot roll
// without pushing an order out of the left edge.
bool firstDaysOccupied(const PlanTable& table);

// How many days the plan rolls forward at once: until today stands in day
// column 1, or until the earliest occupied day cell reaches day column 2.
int daysToRoll(const PlanTable& table, QDate baseDate, QDate today);

// Moves every day cell `days` columns to the left; the label column stays and
// the columns freed at the right end are emptied.
void shiftDayCells(PlanTable& table, int days);
// The other way: every day cell moves `days` columns to the right (the plan
// starts earlier); the cells pushed past the last column are dropped and the
// columns freed at the left are emptied.
void shiftDayCellsRight(PlanTable& table, int days);

} // namespace korvelund
