#pragma once

class QPainter;

namespace korvelund {

class GroupLoad;
struct PlanLook;
struct PlanPaintSettings;

// The load strip under the plan: one line per group (a machine), LoadLineHeight
// px high. For every day a column rises from the line's foot as far as the
// group's orders that day fill its capacity (look.load), and a day with
// more orders than capacity is look.overload from top to foot, with the
// number of orders on it where the day is wide enough; the days off of the
// plan (weekends, holidays, closures) and the group's own downtime (a
// closure naming it) are shaded as in the group's rows. On the left, in the
// label column, each group's name and capacity ("Säge (max. 2)"), on the
// clash tint when any day is over capacity.
constexpr int LoadLineHeight = 14;

// The strip's height for `load`: a line per group; 0 without groups.
int loadStripHeight(const GroupLoad& load);

// The day part over day columns [firstColumn, lastColumn], the first one
// starting at x, the first line at y. The settings give the day width, base
// date and calendar.
void paintLoadDays(QPainter& painter, const GroupLoad& load, const PlanPaintSettings& settings,
                   const PlanLook& look, int firstColumn, int lastColumn, int x, int y);
// The label part, `width` px wide from x = 0, the first line at y.
void paintLoadLabels(QPainter& painter, const GroupLoad& load, const PlanPaintSettings& settings,
                     const PlanLook& look, int y, int width);

} // namespace korvelund
