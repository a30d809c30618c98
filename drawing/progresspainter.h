#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace korvelund {

class PlanTable;
struct CellBlock;
struct PlanPaintSettings;

// What a bar shows of its order beyond its days (from the settings' order
// marks): the finished part of the bar from its first day on, in a shade of
// its colour that stands out on every one of the 16 colours (darker on the
// light ones, lighter on the dark ones); a finished order shaded whole and
// struck through; the due date as a blue line with a white edge either side
// at the end of its day. Painted over the day cells of `block`, after the
// bars and before today's stripe, and only within the block's days.
void paintOrderMarks(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
                     const CellBlock& block);

// The mark of a late order on the left edge of its label cell; returns the
// room it leaves for the label's text.
QRect paintLateMark(QPainter& painter, const QRect& cell, const QRect& room);

// The shade of a bar's finished part, and the colour of the line through a
// finished order's bar.
QColor finishedShade(const QColor& bar);
QColor finishedLine(const QColor& bar);

// The colours of the marks, for the tests that read them.
inline const QColor DueMarkColor(0, 70, 200);
inline const QColor DueMarkEdge(255, 255, 255);
inline const QColor LateMarkColor(230, 120, 0);
constexpr int LateMarkWidth = 4;

} // namespace korvelund
