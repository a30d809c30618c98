#include "cellbycell.h"

#include "datetext.h"
#include "gridcells.h"
#include "linkarrows.h"
#include "ordercolors.h"
#include "orderlabel.h"
#include "planclashes.h"
#include "plangrid.h"
#include "planpainter.h"
#include "plantable.h"
#include "progresspainter.h"
#include "wcagcontrast.h"
#include "workcalendar.h"

#include <QPainter>
#include <QPalette>

namespace korvelund::test {

namespace {

// The look the program gives its plan, stated here on its own.
const QColor Cream(255, 251, 240); // the even rows
const QColor TodayMarker(128, 0, 0);
const QColor WeekendTint(70, 90, 140, 30);
const QColor HolidayTint(200, 40, 40, 50);
const QColor ClosureTint(40, 140, 60, 50);
const QColor DowntimeTint(230, 130, 0, 60); // a group's own, in its rows
const QColor ClashMarkDark(0, 0, 0);
const QColor ClashMarkLight(255, 214, 0);

// A tint laid over an opaque background, rounded to the nearest.
QColor tinted(const QColor& background, const QColor& tint) {
    const int alpha = tint.alpha();
    const auto mix = [&](int back, int over) {
        return (back * (255 - alpha) + over * alpha + 127) / 255;
    };
    return QColor(mix(background.red(), tint.red()), mix(background.green(), tint.green()),
                  mix(background.blue(), tint.blue()));
}

QColor dayColor(const QColor& background, DayKind kind) {
    switch (kind) {
    case DayKind::Weekend:
        return tinted(background, WeekendTint);
    case DayKind::Holiday:
        return tinted(background, HolidayTint);
    case DayKind::Closure:
        return tinted(background, ClosureTint);
    case DayKind::Downtime:
        return tinted(background, DowntimeTint);
    case DayKind::Working:
        break;
    }
    return background;
}

// Two pixels along the top of a clashing bar's day: dark and light halves,
// or one of the two by the column where the day is too narrow for halves.
void paintClashMark(QPainter& painter, const QRect& cell, int col) {
    if (cell.width() >= 4) {
        const int half = cell.width() / 2;
        painter.fillRect(QRect(cell.left(), cell.top(), half, 2), ClashMarkDark);
        painter.fillRect(QRect(cell.left() + half, cell.top(), cell.width() - half, 2),
                         ClashMarkLight);
    } else {
        painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), 2),
                         col % 2 ? ClashMarkLight : ClashMarkDark);
    }
}

// A bar's day whose colour has less than 3:1 against the day's background
// (without the cursor) is outlined in the text colour along the bar's top
// and bottom, and across the bar's own first and last day.
void paintOutline(QPainter& painter, const QRect& bar, const QColor& color,
                  const QColor& background, const QColor& outline, bool first, bool last) {
    if (wcagContrast(color, background) >= 3.0)
        return;
    painter.fillRect(QRect(bar.left(), bar.top(), bar.width(), 1), outline);
    painter.fillRect(QRect(bar.left(), bar.bottom(), bar.width(), 1), outline);
    if (first)
        painter.fillRect(QRect(bar.left(), bar.top(), 1, bar.height()), outline);
    if (last)
        painter.fillRect(QRect(bar.right(), bar.top(), 1, bar.height()), outline);
}

// Today's stripe: the middle half of the day, the whole day when that is empty.
QRect todayStripe(const QRect& cell) {
    const int inset = cell.width() / 4;
    const QRect stripe(cell.left() + inset, cell.top(), cell.width() - 2 * inset, cell.height());
    return stripe.width() > 0 ? stripe : cell;
}

} // namespace

QImage cellByCellPicture(const PlanGrid& grid, const QImage& shown) {
    QImage picture = shown.copy();
    const PlanTable* table = grid.picture().table();
    if (!table)
        return picture;
    const PlanClashes& clashes = grid.picture().clashes();
    const QPalette palette = grid.palette();
    const QDate base = grid.baseDate();
    const QDate today = grid.today();
    const int todayColumn = base.isValid() && today.isValid() ? dayColumn(base, today) : -1;
    const bool cursorShown = grid.currentIndex().isValid();
    const int currentRow = cursorShown ? grid.currentCell().y() : -1;
    const int cursorColumn = cursorShown ? grid.currentCell().x() : -1;
    const bool freeDaysShown = grid.picture().calendar() && base.isValid();
    const WorkCalendar* calendar = grid.picture().workCalendar();
    const QRect viewport(grid.viewport()->mapTo(&grid, QPoint(0, 0)), grid.viewport()->size());

    QPainter painter(&picture);
    painter.setClipRect(viewport);
    painter.setFont(grid.font());
    for (int row = 1; row < table->rowCount(); ++row) {
        for (int col = 1; col < table->colCount(); ++col) {
            const QRect cell = cellRect(grid, col, row);
            if (!cell.intersects(viewport))
                continue;
            const bool cursor = row == currentRow && col == cursorColumn;
            QColor rowColor = row % 2 == 0 ? Cream : palette.color(QPalette::Base);
            if (row == currentRow) // the current row inverts the low bits
                rowColor = QColor(rowColor.red() ^ 31, rowColor.green() ^ 31, rowColor.blue() ^ 31);
            const QColor background = cursor ? palette.color(QPalette::Highlight) : rowColor;
            DayKind kind = DayKind::Working;
            if (freeDaysShown) {
                const QDate date = dateOfColumn(base, col);
                // A row's days are those of its group's calendar (a downtime).
                const QString group = QString::fromUtf8(labelGroup(table->cell(0, row)));
                kind = calendar ? calendar->forGroup(group).kind(date)
                                : (date.dayOfWeek() >= 6 ? DayKind::Weekend : DayKind::Working);
            }
            painter.fillRect(cell, dayColor(background, kind));

            const QByteArray& text = table->cell(col, row);
            unsigned code = 0;
            const bool bar = barColorOfText(text, &code);
            if (!text.isEmpty() && !bar) {
                painter.save();
                painter.setClipRect(cell, Qt::IntersectClip);
                painter.setPen(palette.color(cursor ? QPalette::HighlightedText : QPalette::Text));
                painter.drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                 QString::fromUtf8(text));
                painter.restore();
            }
            if (bar && cell.height() > 4) {
                const QColor color(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF);
                const auto sameBar = [&](int other) {
                    unsigned otherCode = 0;
                    return other >= 1 && other < table->colCount() &&
                           barColorOfText(table->cell(other, row), &otherCode) && otherCode == code;
                };
                painter.fillRect(cell.adjusted(0, 2, 0, -2), color);
                paintOutline(painter, cell.adjusted(0, 2, 0, -2), color, dayColor(rowColor, kind),
                             palette.color(QPalette::Text), !sameBar(col - 1), !sameBar(col + 1));
                if (clashes.clashes(col, row))
                    paintClashMark(painter, cell, col);
            }
        }
    }
    const CellBlock wholePlan{1, table->colCount() - 1, 1, table->rowCount() - 1,
                              cellRect(grid, 1, 1).topLeft()};
    PlanPaintSettings settings;
    settings.baseDate = base;
    settings.dayWidth = grid.dayColumnWidth();
    settings.rowHeight = PlanGrid::RowHeight;
    settings.links = &grid.picture().links();
    settings.orderMarks = &grid.picture().orderMarks(today);
    // The orders' marks (progress, due dates) lie over the bars, under
    // today's stripe, as the painter's own marks draw them.
    paintOrderMarks(painter, *table, settings, PlanLook::fromPalette(palette), wholePlan);
    if (todayColumn >= 1 && todayColumn < table->colCount()) {
        for (int row = 1; row < table->rowCount(); ++row)
            painter.fillRect(todayStripe(cellRect(grid, todayColumn, row)), TodayMarker);
    }
    // The links' arrows lie over the cells, in the text colour; they are
    // drawn by the painter's own arrows over the whole plan at once.
    PlanLook look;
    look.linkArrow = palette.color(QPalette::Text);
    paintLinkArrows(painter, *table, settings, look, wholePlan);
    return picture;
}

} // namespace korvelund::test
