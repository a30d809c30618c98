#pragma once

#include "calendarsettings.h"
#include "ordercolors.h"
#include "planclashes.h"
#include "planpainter.h"
#include "plantable.h"
#include "workcalendar.h"

#include <QImage>
#include <QPainter>

namespace korvelund::test {

// The plan every palette is drawn with. Base Monday 01.03.2021, in Berlin:
// day columns 1 to 21 are 2 to 22 March; the weekends 6/7, 13/14 and 20/21
// March (columns 5, 6, 12, 13, 19, 20), the holiday on Monday 8 March
// (column 7), closures on the 8th and from the 10th to the 12th (columns 9
// to 11); today is Thursday 11 March (column 10).
//
// Rows 1 to 16: a bar of each of the 16 colours in their order, from
// column 3 to column 12, across weekend, holiday, closure and today.
// Rows 17 and 18: black and yellow bars of one group, clashing on columns
// 5 and 6. Row 19 is free. Row 20 is the current row, a teal bar on
// columns 1 to 4 with the cursor on column 4; row 21 is free.
struct PalettePlan {
    static constexpr int Cols = 22;
    static constexpr int Rows = 22;
    static constexpr int FirstBar = 3;
    static constexpr int LastBar = 12;
    static constexpr int ClashRow = 17;
    static constexpr int CurrentRow = 20;
    static constexpr int CursorColumn = 4;
    static QDate base() { return QDate(2021, 3, 1); }
    static QDate today() { return QDate(2021, 3, 11); }

    PalettePlan()
        : table(Cols, Rows)
        , calendar(WorkCalendar::forPlan(berlin(), base(), Cols)) {
        const auto& colors = orderColors();
        for (int row = 1; row <= 16; ++row)
            place(row,
                  QStringLiteral("Farbe %1|%2")
                      .arg(row)
                      .arg(QLatin1String(colors[row - 1].identifier)),
                  FirstBar, LastBar, colors[row - 1].code());
        place(ClashRow, QStringLiteral("Presse|Links"), 2, 6, colors[0].code());
        place(ClashRow + 1, QStringLiteral("Presse|Rechts"), 5, 9, colors[11].code());
        place(CurrentRow, QStringLiteral("Fräse|Welle"), 1, 4, colors[6].code());
        clashes = PlanClashes(table);
    }

    static CalendarSettings berlin() {
        CalendarSettings settings;
        settings.state = FederalState::BE;
        settings.closures = {
            {QDate(2021, 3, 10), QDate(2021, 3, 12), QStringLiteral("Inventur")},
            {QDate(2021, 3, 8), QDate(2021, 3, 8), QString()},
        };
        return settings;
    }

    void place(int row, const QString& label, int first, int last, std::int32_t code) {
        table.setCell(0, row, label.toUtf8());
        for (int col = first; col <= last; ++col)
            table.setCell(col, row, colorCodeText(code));
    }

    PlanPaintSettings settings(int dayWidth) const {
        PlanPaintSettings result;
        result.baseDate = base();
        result.today = today();
        result.dayWidth = dayWidth;
        result.currentRow = CurrentRow;
        result.workCalendar = &calendar;
        return result;
    }

    // The day cells as the grid paints them on `look`'s colours.
    QImage dayCells(int dayWidth, PlanLook look) const {
        look.cursorColumn = CursorColumn;
        look.calendar = true;
        const PlanPaintSettings paint = settings(dayWidth);
        QImage image((Cols - 1) * dayWidth, (Rows - 1) * paint.rowHeight, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        paintDayCells(painter, table, paint, look, clashes,
                      CellBlock{1, Cols - 1, 1, Rows - 1, QPoint(0, 0)});
        return image;
    }

    // Where plan cell (col, row) lies in dayCells().
    static QRect cellRect(int col, int row, int dayWidth) {
        return QRect((col - 1) * dayWidth, (row - 1) * PlanRowHeight, dayWidth, PlanRowHeight);
    }

    PlanTable table;
    WorkCalendar calendar;
    PlanClashes clashes;
};

} // namespace korvelund::test
