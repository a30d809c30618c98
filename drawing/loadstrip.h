#pragma once

#include <QColor>

class QPainter;

namespace korvelund {

class GroupLoad;
struct PlanLook;
struct PlanPaintSettings;

// The load strip under the plan: one line per group (a machine), LoadLineHeight
// px high. For every day a column rises from the line's foot as far as the
// group's orders that day fill its capacity (steel blue), and a day with
// more orders than capacity is red from top to foot, with the number of
// orders on it where the day is wide enough; the days off of the plan
// (weekends, holidays, closures) are shaded as in the rows, the machine's own
// downtime in grey. On the left, in the label column, each group's name and
// capacity ("Säge (max. 2)"), on a red tint when any day is over capacity.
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

// The colours of the strip, for the tests that read them.
inline const QColor LoadColor(70, 130, 180);
inline const QColor OverloadColor(220, 0, 0);
inline const QColor DowntimeTint(90, 90, 90, 70);

} // namespace korvelund
