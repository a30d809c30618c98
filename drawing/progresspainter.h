#pragma once

#include <QRect>

class QPainter;

namespace korvelund {

class PlanTable;
struct CellBlock;
struct PlanLook;
struct PlanPaintSettings;

// What a bar shows of its order beyond its days (from the settings' order
// marks): the finished part of the bar from its first day on, in a shade of
// its colour that stands out on every one of the 16 colours (darker on the
// light ones, lighter on the dark ones); a finished order shaded whole and
// struck through; the due date as a line with an edge either side at the
// end of its day. Colours from `look` (PlanLook::finishedShade, dueMark).
// Painted over the day cells of `block`, after the bars and before today's
// stripe, and only within the block's days.
void paintOrderMarks(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
                     const PlanLook& look, const CellBlock& block);

// The mark of a late order (look.lateMark) on the left edge of its label
// cell; returns the room it leaves for the label's text.
QRect paintLateMark(QPainter& painter, const QRect& cell, const QRect& room, const PlanLook& look);

constexpr int LateMarkWidth = 4;

} // namespace korvelund
