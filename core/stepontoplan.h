#pragma once

#include "plansnapshot.h"

#include <QList>

namespace korvelund {

// What `current` becomes when the step that led from `from` to `to` is made
// on it: each part of the plan in which `from` and `to` differ takes `to`'s,
// everything else stays as `current` has it. An undo on a plan that other
// PCs change meanwhile puts back only what its own step changed (from: the
// state after the step, to: before), so that their later changes stay.
// - rows: each row the step changed (cells or order number) is `to`'s; with
//   `rows`, those rows are listed. Tables of another size leave no row
//   comparable: then `to`'s table as it is (and `rows` stays empty).
// - what is known of orders: per order.
// - archive: per order; an entry the step puts back that `current` lacks
//   goes where `to` has it among the entries `current` still holds, so an
//   order taken back into the archive stands where it stood; the entries
//   others archived since stay where they are.
// - calendar: the public holidays' state, the weekdays worked and the way
//   durations count, each on its own; the closures the step added or took
//   away, and the machines whose capacity it set; others' stay.
// - base date and day width: `to`'s where the step changed them.
// The next order number never goes back.
PlanSnapshot stepOntoPlan(const PlanSnapshot& current, const PlanSnapshot& from,
                          const PlanSnapshot& to, QList<int>* rows = nullptr);

// The calendar part of stepOntoPlan.
CalendarSettings calendarOnto(const CalendarSettings& current, const CalendarSettings& from,
                              const CalendarSettings& to);

} // namespace korvelund
