#pragma once

#include "exportextent.h"
#include "planpainter.h"

class QPainter;

namespace korvelund {

class PlanTable;

// The plan as a picture that leaves the screen: the part of the table an export
// shows, with the sizes it is laid out in (logical pixels, scaled by whoever
// paints it onto a page or an image).
class ExportPicture {
public:
    static constexpr int DayWidth = 16;
    static constexpr int RowHeight = 18;
    static constexpr int HeaderHeight = 34;
    static constexpr int FontPixelSize = 11;
    static constexpr int MinLabelWidth = 120;
    static constexpr int MaxLabelWidth = 420;

    ExportPicture(const PlanTable& table, QDate baseDate, QDate today, const PlanExtent& extent);

    const PlanTable& table() const { return m_table; }
    const PlanExtent& extent() const { return m_extent; }
    const PlanPaintSettings& settings() const { return m_settings; }
    // Holidays and closures shaded as on screen; null: weekends only. Not owned.
    void setWorkCalendar(const WorkCalendar* calendar) { m_settings.workCalendar = calendar; }

    int labelWidth() const { return m_settings.labelWidth; }
    int widthOf(int columnCount) const { return labelWidth() + columnCount * DayWidth; }
    int width() const { return widthOf(m_extent.columnCount()); }
    int height() const { return HeaderHeight + m_extent.rowCount() * RowHeight; }

    // Labels, header and the rows of the extent for the day columns
    // [firstColumn, lastColumn], at the painter's origin.
    void paint(QPainter& painter, int firstColumn, int lastColumn) const;
    void paint(QPainter& painter) const {
        paint(painter, m_extent.firstColumn, m_extent.lastColumn);
    }

    // The first and last day shown, as "dd.MM.yyyy".
    QString firstDayText() const;
    QString lastDayText() const;

private:
    const PlanTable& m_table;
    PlanExtent m_extent;
    PlanPaintSettings m_settings;
};

} // namespace korvelund
