#pragma once

#include <QByteArray>
#include <QDate>
#include <QRect>

class QPainter;

namespace korvelund {

// Paints over one cell of the plan after its background: the order's colour
// bar (a text of decimal digits alone, red in the low byte; two pixel rows of
// background stay above and below) and, in today's column, the dark red
// marker stripe over it. Used for every cell, fixed ones included.
void stgClientDrawCell(QPainter& painter, const QRect& rect, const QByteArray& text, int column,
                       QDate baseDate, QDate today);

// The bar colour of a cell text, or false when the text draws no bar.
bool barColorOfText(const QByteArray& text, unsigned* rgbCode);

} // namespace korvelund
