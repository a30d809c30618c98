#pragma once

#include "plansnapshot.h"

namespace korvelund {

// What `current` becomes when the step that led from `from` to `to` is made
// on it: the rows, what is known of orders and the archive entries in which
// `from` and `to` differ take `to`'s; everything else stays as `current`
// has it. An undo on a plan that other PCs change meanwhile puts back only
// what its own step changed (from: the state after the step, to: before).
// Tables of another size leave no row comparable: then `to` as it is.
// Base date, day width and calendar are `current`'s.
PlanSnapshot stepOntoPlan(const PlanSnapshot& current, const PlanSnapshot& from,
                          const PlanSnapshot& to);

} // namespace korvelund
