#pragma once

#include "exportcaption.h"
#include "exportextent.h"
#include "groupload.h"
#include "orderlinks.h"
#include "ordermarks.h"
#include "planpainter.h"

#include <QString>

class QPainter;

namespace korvelund {

class PlanTable;

// The sizes a picture is laid out in, in logical pixels (scaled by whoever
// paints it onto a page or an image): the caption line on top, then the date
// header, then one row per plan row, then the load strip; the label column
// on the left, then the day columns.
struct ChartLayout {
    int captionHeight = 0;
    int labelWidth = 0;
    int dayWidth = 0;
    int headerHeight = 0;
    int rowHeight = 0;
    int loadHeight = 0; // the load strip under the rows; 0: none

    int widthOf(int columnCount) const { return labelWidth + columnCount * dayWidth; }
    int heightOf(int rowCount) const {
        return captionHeight + headerHeight + rowCount * rowHeight + loadHeight;
    }
    // The top of plan row `index` (0 for the first row shown).
    int rowTop(int index) const { return captionHeight + headerHeight + index * rowHeight; }
};

// The plan as a picture that leaves the screen: the part of the table an
// export shows, its caption and the fonts, painted at any day width and row
// height through the plan's one painter (weekend shading, day numbers and
// weekday letters where they fit, as on screen).
class ExportPicture {
public:
    static constexpr int FontPixelSize = 11;
    static constexpr int CaptionHeight = 22;
    // The line of month names above the day numbers.
    static constexpr int MonthLineHeight = PlanRowHeight;
    // The picture at its natural size (the PNG) and the smallest row on paper.
    static constexpr int DayWidth = 16;
    static constexpr int RowHeight = PlanRowHeight;
    static constexpr int MinLabelWidth = 120;
    static constexpr int MaxLabelWidth = 420;

    ExportPicture(const PlanTable& table, QDate baseDate, const PlanExtent& extent,
                  const ExportCaption& caption);

    const PlanTable& table() const { return m_table; }
    const PlanExtent& extent() const { return m_extent; }
    QDate baseDate() const { return m_settings.baseDate; }
    QDate today() const { return m_settings.today; }
    const QFont& font() const { return m_settings.font; }
    const PlanPaintSettings& settings() const { return m_settings; }
    // Holidays and closures shaded as on screen; null: weekends only. Not owned.
    void setWorkCalendar(const WorkCalendar* calendar) { m_settings.workCalendar = calendar; }
    // The links between the table's rows, drawn as arrows as on screen.
    void setLinks(QList<RowLink> links) { m_links = std::move(links); }
    // Progress, due dates and late orders drawn as on screen; none by default.
    void setOrderMarks(OrderMarks marks);
    // Each machine's load as a strip under the rows; none by default.
    void setGroupLoad(GroupLoad load) { m_load = std::move(load); }
    // The strip's height (0 without one).
    int loadHeight() const;

    // The label column wide enough for the widest label shown.
    int labelWidth() const { return m_settings.labelWidth; }
    // The date header at a day width: the month line, and the lines of day
    // numbers and weekday letters when they fit.
    int headerHeight(int dayWidth) const;
    // The narrowest day that shows the day numbers, and the weekday letters too.
    int dayNumbersWidth() const { return m_dayNumbersWidth; }
    int weekdayLettersWidth() const { return m_weekdayLettersWidth; }

    ChartLayout layout(int dayWidth, int rowHeight) const;

    // "Plan vom 02.03.2026 bis 30.04.2026 – Stand: 15.03.2026 14:05", with
    // " – Seite n von m" when `pageCount` is above 0.
    QString captionText(int page = 0, int pageCount = 0) const;
    // The width the caption's text needs.
    int captionWidth(const QString& text) const;

    // Caption, header, labels and the rows of the extent for the day columns
    // [firstColumn, lastColumn], at the painter's origin.
    void paint(QPainter& painter, const ChartLayout& layout, int firstColumn, int lastColumn,
               const QString& caption) const;
    // The same, but only what reaches into the lines [top, bottom) of the
    // layout (a picture painted in bands): the pixels there come out as in
    // the whole picture.
    void paint(QPainter& painter, const ChartLayout& layout, int firstColumn, int lastColumn,
               const QString& caption, int top, int bottom) const;

    // The first and last day shown, as "dd.MM.yyyy".
    QString firstDayText() const;
    QString lastDayText() const;

private:
    QFont captionLineFont() const;

    const PlanTable& m_table;
    PlanExtent m_extent;
    ExportCaption m_caption;
    PlanPaintSettings m_settings;
    QList<RowLink> m_links;
    OrderMarks m_marks;
    GroupLoad m_load;
    int m_dayNumbersWidth = 0;
    int m_weekdayLettersWidth = 0;
};

} // namespace korvelund
