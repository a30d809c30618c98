#include "linkarrows.h"

#include "dayspan.h"
#include "orderlinks.h"
#include "planlook.h"
#include "planpainter.h"
#include "plantable.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace korvelund {

namespace {

// How far the head reaches out from its tip, in pixel rows.
constexpr int HeadLength = 4;

// A line of one pixel between two points on a row or a column.
void line(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color) {
    painter.fillRect(
        QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1),
        color);
}

// A head pointing down (or up) with its tip at (x, tip).
void head(QPainter& painter, int x, int tip, bool down, const QColor& color) {
    for (int step = 0; step < HeadLength; ++step) {
        const int y = down ? tip - step : tip + step;
        painter.fillRect(QRect(x - step, y, 2 * step + 1, 1), color);
    }
}

} // namespace

void paintLinkArrows(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
                     const PlanLook& look, const CellBlock& block) {
    if (!settings.links || settings.links->isEmpty() || block.lastColumn < block.firstColumn)
        return;
    const int dayWidth = settings.dayWidth;
    const int rowHeight = settings.rowHeight;
    if (rowHeight <= 2 * HeadLength)
        return;
    const auto xOf = [&](int col) {
        return block.origin.x() + (col - block.firstColumn) * dayWidth;
    };
    const auto yOf = [&](int row) { return block.origin.y() + (row - block.firstRow) * rowHeight; };
    const QRect area(
        block.origin,
        QSize((block.lastColumn - block.firstColumn + 1) * dayWidth,
              (std::max(block.lastRow, block.firstRow) - block.firstRow + 1) * rowHeight));
    // Each row's bar found once per paint, however many links it has.
    std::vector<DaySpan> spans(size_t(table.rowCount()));
    std::vector<bool> found(size_t(table.rowCount()), false);
    const auto spanOf = [&](int row) -> const DaySpan& {
        if (!found[size_t(row)]) {
            spans[size_t(row)] = orderDaySpan(table, row);
            found[size_t(row)] = true;
        }
        return spans[size_t(row)];
    };
    const QColor color = look.linkArrow;

    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    for (const RowLink& link : *settings.links) {
        const int from = link.predecessorRow;
        const int to = link.successorRow;
        if (from < 1 || to < 1 || from >= table.rowCount() || to >= table.rowCount() || from == to)
            continue;
        const DaySpan before = spanOf(from);
        const DaySpan after = spanOf(to);
        if (!before.isValid() || !after.isValid())
            continue;
        // Skip what lies wholly outside the block.
        const int top = yOf(std::min(from, to));
        const int bottom = yOf(std::max(from, to)) + rowHeight;
        const int left = xOf(std::min(before.last + 1, after.first) - 1);
        const int right = xOf(std::max(before.last + 1, after.first) + 1);
        if (bottom < area.top() || top > area.bottom() || right < area.left() ||
            left > area.right())
            continue;

        const bool down = to > from;
        const int startX = xOf(before.last + 1);
        const int startY = yOf(from) + rowHeight / 2;
        const int endX = xOf(after.first) + (dayWidth - 1) / 2;
        // The tip touches the bar's edge (bars leave two pixel rows free).
        const int tip = down ? yOf(to) + 1 : yOf(to) + rowHeight - 2;
        if (endX >= startX) {
            line(painter, startX, startY, endX, startY, color);
            line(painter, endX, startY, endX, tip, color);
        } else {
            // Round the bend: out of the predecessor, through the gap at the
            // successor's row, back to its first day.
            const int outX = startX + std::max(dayWidth / 2, 2);
            const int gapY = down ? yOf(to) : yOf(to) + rowHeight - 1;
            line(painter, startX, startY, outX, startY, color);
            line(painter, outX, startY, outX, gapY, color);
            line(painter, endX, gapY, outX, gapY, color);
            line(painter, endX, gapY, endX, tip, color);
        }
        head(painter, endX, tip, down, color);
    }
    painter.restore();
}

} // namespace korvelund
