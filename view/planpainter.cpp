// A plain cell-by-cell picture of the plan on the existing cell drawing, for
// pictures that leave the screen (PDF, PNG, print).
#include "planpainter.h"

#include "celldrawing.h"
#include "datetext.h"
#include "plantable.h"

#include <QLocale>
#include <QPainter>

namespace korvelund {

namespace {

const QColor HeaderBackground(236, 236, 236);
const QColor AlternateRowBackground(246, 246, 246);
const QColor CurrentRowBackground(225, 232, 245);
const QColor LineColor(190, 190, 190);
const QColor TextColor(0, 0, 0);

// Measures with the painter's current font, so paintPlan sets the font before the call. Wide days
// in a high header show month names and day numbers, wide days in a low header only the numbers,
// and narrow days only the month names.
void paintHeader(QPainter& painter, const PlanPaintSettings& s, int firstColumn, int lastColumn) {
    const int width = s.labelWidth + (lastColumn - firstColumn + 1) * s.dayWidth;
    painter.fillRect(QRect(0, 0, width, s.headerHeight), HeaderBackground);

    // Two lines when there is room: the month above, the day of the month below.
    const int lineHeight = painter.fontMetrics().height();
    // With a line height of 14, a header of 18 px has one line and both bands fill it; one of 31
    // px is split into 15 px for the month and 16 for the day, so an odd height loses no pixel.
    const bool twoLines = s.headerHeight >= 2 * lineHeight;
    const QRect monthBand(0, 0, width, twoLines ? s.headerHeight / 2 : s.headerHeight);
    const QRect dayBand(0, twoLines ? s.headerHeight / 2 : 0, width,
                        twoLines ? s.headerHeight - s.headerHeight / 2 : s.headerHeight);
    // Decided once for the widest case of two digits plus 2 px, so that either all the days are
    // wide enough for numbers or none is.
    const bool dayNumbers =
        painter.fontMetrics().horizontalAdvance(QStringLiteral("30")) + 2 <= s.dayWidth;

    // The month names are German like the rest of the program.
    const QLocale locale(QLocale::German, QLocale::Germany);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const QDate date = dateOfColumn(s.baseDate, column);
        const int left = s.labelWidth + (column - firstColumn) * s.dayWidth;
        // On a single line the 1st goes without its number and shows just the month line.
        if (dayNumbers && (twoLines || date.day() != 1)) {
            painter.setPen(TextColor);
            painter.drawText(QRect(left, dayBand.top(), s.dayWidth, dayBand.height()),
                             Qt::AlignCenter, QString::number(date.day()));
        }
        // The first column gets a month name too, so a picture that begins in mid-month still says
        // which month it is; the line is kept for a true beginning.
        if (date.day() == 1 || column == firstColumn) {
            if (date.day() == 1) {
                painter.setPen(LineColor.darker(130));
                painter.drawLine(left, 0, left, s.headerHeight - 1);
            }
            if (twoLines || !dayNumbers) {
                // Both counts include this column. From 20 March 12 days are left; if the picture
                // ends 5 columns later, the room is min(12, 6) = 6 columns, or 48 px at 8 px a
                // day.
                const int daysLeft = date.daysInMonth() - date.day() + 1;
                const int room = std::min(daysLeft, lastColumn - column + 1) * s.dayWidth;
                const QString name = locale.toString(date, QStringLiteral("MMMM yyyy"));
                painter.setPen(TextColor);
                // The clip would stay set after the name is drawn and cut off the days of the
                // months that follow, hence the save and restore.
                painter.save();
                painter.setClipRect(QRect(left, monthBand.top(), room, monthBand.height()));
                painter.drawText(QRect(left + 3, monthBand.top(), room - 3, monthBand.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, name);
                painter.restore();
            }
        }
        // Today's marker only; the header row holds no text of its own.
        stgClientDrawCell(painter, QRect(left, 0, s.dayWidth, s.headerHeight), QByteArray(), column,
                          s.baseDate, s.today);
    }
    // Drawn after the days, so that no marker covers it.
    painter.setPen(LineColor);
    painter.drawLine(0, s.headerHeight - 1, width - 1, s.headerHeight - 1);
}

} // namespace

// Neither range is checked against the table here, so the caller passes columns and rows that
// exist. The outer save and restore give the caller its font and pen back.
void paintPlan(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
               int firstColumn, int lastColumn, int firstRow, int lastRow) {
    painter.save();
    painter.setFont(settings.font);
    paintHeader(painter, settings, firstColumn, lastColumn);

    for (int row = firstRow; row <= lastRow; ++row) {
        const int top = settings.headerHeight + (row - firstRow) * settings.rowHeight;
        // The stripe follows the plan row's number and not its place in the picture, so a row
        // looks the same whichever row comes first. The current row's colour replaces the stripe.
        QColor background = row % 2 == 0 ? AlternateRowBackground : QColor(Qt::white);
        if (row == settings.currentRow)
            background = CurrentRowBackground;

        const QRect labelRect(0, top, settings.labelWidth, settings.rowHeight);
        painter.fillRect(labelRect, HeaderBackground);
        painter.save();
        painter.setClipRect(labelRect);
        painter.setPen(TextColor);
        painter.drawText(labelRect.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(table.cell(0, row)));
        painter.restore();

        for (int column = firstColumn; column <= lastColumn; ++column) {
            const QRect cell(settings.labelWidth + (column - firstColumn) * settings.dayWidth, top,
                             settings.dayWidth, settings.rowHeight);
            // The background has to come first, as it would wipe out what the cell drawing paints.
            painter.fillRect(cell, background);
            stgClientDrawCell(painter, cell, table.cell(column, row), column, settings.baseDate,
                              settings.today);
        }
    }

    // One past the last pixel: rows 5 to 14 at 18 px under an 18 px header give 198, so the line
    // ends at 197. It lies on the label column's last pixel and must follow the label backgrounds,
    // which would cover it.
    const int bottom = settings.headerHeight + (lastRow - firstRow + 1) * settings.rowHeight;
    painter.setPen(LineColor);
    painter.drawLine(settings.labelWidth - 1, 0, settings.labelWidth - 1, bottom - 1);
    painter.restore();
}

} // namespace korvelund
