/*
 * Builds a plan state whose calendar settings start out default-constructed.
 */
#include "planstate.h"

namespace korvelund {

PlanState PlanState::of(const PlanTable& table, QDate baseDate, int dayWidth) {
    return PlanState(table, baseDate, dayWidth);
}

} // namespace korvelund
