#pragma once

class QPainter;

namespace korvelund {

class PlanTable;
struct CellBlock;
struct PlanLook;
struct PlanPaintSettings;

// The links of `settings.links` as arrows over the day cells of `block`:
// from the right edge of the predecessor's last day, along the middle of its
// row, to its successor's first day, where the head points onto the bar. A
// successor that starts before its predecessor ends is reached round a
// bend through the gap above or below its row. Only what lies inside the
// block is painted, so that a partial repaint shows what the whole one
// does; an arrow passes through the rows between its ends.
void paintLinkArrows(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
                     const PlanLook& look, const CellBlock& block);

} // namespace korvelund
