/*
 * Draws an order's progress, completion and due date over bars that are already painted, and the
 * late mark in a label cell. For each row of the block the bar's days come from the table and its
 * progress and due column from the order marks; both become pixel rectangles that are cut to the
 * block before filling. The shades derive from the bar's own colour, which is read back from its
 * first day cell.
 */
#include "progresspainter.h"

#include "dayspan.h"
#include "ordercolors.h"
#include "ordermarks.h"
#include "planlook.h"
#include "planpainter.h"
#include "plantable.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvelund {

void paintOrderMarks(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
                     const PlanLook& look, const CellBlock& block) {
    const OrderMarks* marks = settings.orderMarks;
    if (!marks || marks->isEmpty() || block.lastColumn < block.firstColumn)
        return;
    const int dayWidth = settings.dayWidth;
    const int rowHeight = settings.rowHeight;
    const auto xOf = [&](int col) {
        return block.origin.x() + (col - block.firstColumn) * dayWidth;
    };
    // Nothing spills beyond the block's days (the label column lies left of them).
    const int left = xOf(block.firstColumn);
    const int right = xOf(block.lastColumn + 1);
    // QRect's right edge is inclusive, hence right - 1. A rectangle wholly outside the block comes
    // out with a width of zero or less, which is why each fill tests the width first.
    const auto within = [&](QRect rect) {
        rect.setLeft(std::max(rect.left(), left));
        rect.setRight(std::min(rect.right(), right - 1));
        return rect;
    };
    const int lastRow = std::min(block.lastRow, table.rowCount() - 1);
    // Row 0 is the date header and carries no order, so the loop starts at 1 even when the block
    // includes it.
    for (int row = std::max(block.firstRow, 1); row <= lastRow; ++row) {
        const OrderMark& mark = marks->of(row);
        if (mark.isEmpty())
            continue;
        const int y = block.origin.y() + (row - block.firstRow) * rowHeight;
        const DaySpan span = orderDaySpan(table, row);
        unsigned code = 0;
        // The shade leaves 2 px free above and below, so a row of 4 px or less has no room for it.
        // A bar whose cell text is no colour code gets no shade, but its due mark is still drawn
        // below.
        if (mark.progress > 0 && span.isValid() && rowHeight > 4 &&
            barColorOfText(table.cell(span.first, row), &code)) {
            // The code keeps red in its lowest byte, then green, then blue: 0x0000FF is pure red.
            const QColor bar(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF);
            const int barWidth = span.days() * dayWidth;
            // At least a pixel for any progress, and all of it only when done.
            int done = static_cast<int>(std::lround(barWidth * mark.progress / 100.0));
            // With a bar of 5 days at 8 px, 40 px wide, 1 % rounds to 0 and is raised to 1 px,
            // while 99 % rounds to 40 and is held at 39.
            done = mark.isDone() ? barWidth : std::clamp(done, 1, barWidth - 1);
            const QRect finished = within(QRect(xOf(span.first), y + 2, done, rowHeight - 4));
            if (finished.width() > 0)
                painter.fillRect(finished, look.finishedShade(bar));
            if (mark.isDone()) {
                const int thickness = rowHeight >= 12 ? 2 : 1;
                const QRect line = within(
                    QRect(xOf(span.first), y + rowHeight / 2 - thickness / 2, barWidth, thickness));
                if (line.width() > 0)
                    painter.fillRect(line, look.finishedLine(bar));
            }
        }
        if (mark.dueColumn >= block.firstColumn && mark.dueColumn <= block.lastColumn) {
            // At the end of the due day: by then the order is to be delivered.
            const int end = xOf(mark.dueColumn + 1);
            const QRect edge = within(QRect(end - 2, y, 4, rowHeight));
            if (edge.width() > 0)
                painter.fillRect(edge, look.dueMarkEdge);
            const QRect line = within(QRect(end - 1, y, 2, rowHeight));
            if (line.width() > 0)
                painter.fillRect(line, look.dueMark);
        }
    }
}

QRect paintLateMark(QPainter& painter, const QRect& cell, const QRect& room, const PlanLook& look) {
    painter.fillRect(QRect(cell.left(), cell.top(), LateMarkWidth, cell.height() - 1),
                     look.lateMark);
    QRect left = room;
    // setLeft keeps the right edge, so the room shrinks instead of moving. A room that already
    // starts further right stays as it is.
    left.setLeft(std::max(room.left(), cell.left() + LateMarkWidth + 2));
    return left;
}

} // namespace korvelund
