/*
 * Lays out and paints the exported part of a plan: caption, date header, labels, day cells and
 * load strip. The constructor fixes the settings that do not depend on scale, such as dates, font
 * and label width; layout() turns a day width and row height into a ChartLayout, and paint()
 * copies those sizes into a fresh settings object. Links, marks and load have to be set before
 * layout() and paint() are called to show up, since the load decides the strip's height.
 */
#include "exportpicture.h"

#include "datetext.h"
#include "loadstrip.h"
#include "planclashes.h"
#include "plantable.h"

#include <QFontMetrics>
#include <QPainter>

#include <limits>

namespace korvelund {

namespace {

// The caption's text starts where the labels' text does.
constexpr int CaptionIndent = 2;

// The narrowest day width at which the header shows what `wanted` asks for.
template <typename Wanted> int narrowestDayWidth(const QFont& font, Wanted wanted) {
    // Widths 1 to 399 are tried in turn; 400 is the answer when none of them satisfies `wanted`.
    constexpr int Widest = 400;
    for (int width = 1; width < Widest; ++width) {
        if (wanted(headerLines(font, width)))
            return width;
    }
    return Widest;
}

} // namespace

ExportPicture::ExportPicture(const PlanTable& table, QDate baseDate, const PlanExtent& extent,
                             const ExportCaption& caption)
    : m_table(table)
    , m_extent(extent)
    , m_caption(caption) {
    // Without a valid time the export counts as made now, which also decides the day marked as
    // today.
    if (!m_caption.exportedAt.isValid())
        m_caption.exportedAt = QDateTime::currentDateTime();
    m_settings.baseDate = baseDate;
    m_settings.today = m_caption.exportedAt.date();
    // Pixel sizes scale with the painter on every device; point sizes would
    // follow each device's own resolution instead.
    m_settings.font.setPixelSize(FontPixelSize);

    const QFontMetrics metrics(m_settings.font);
    int widest = 0;
    // A widest label of 200 pixels gives 200 + 10 + 12 = 222; with no rows shown the sum is 12 and
    // the clamp raises it to 120.
    for (int row = extent.firstRow; row <= extent.lastRow; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(table.cell(0, row))));
    // Room for the padding and for a PDF's slightly wider text.
    m_settings.labelWidth = std::clamp(widest + widest / 20 + 12, MinLabelWidth, MaxLabelWidth);

    m_dayNumbersWidth = narrowestDayWidth(
        m_settings.font, [](const HeaderLines& lines) { return lines.dayNumbers; });
    m_weekdayLettersWidth = narrowestDayWidth(
        m_settings.font, [](const HeaderLines& lines) { return lines.weekdayLetters; });
}

void ExportPicture::setOrderMarks(OrderMarks marks) {
    m_marks = std::move(marks);
    m_settings.orderMarks = &m_marks;
}

int ExportPicture::loadHeight() const {
    return loadStripHeight(m_load);
}

int ExportPicture::headerHeight(int dayWidth) const {
    // The qualifier reaches the free function, which this method of the same name hides.
    return korvelund::headerHeight(m_settings.font, dayWidth, true, MonthLineHeight);
}

ChartLayout ExportPicture::layout(int dayWidth, int rowHeight) const {
    ChartLayout result;
    result.captionHeight = CaptionHeight;
    result.labelWidth = labelWidth();
    result.dayWidth = dayWidth;
    result.headerHeight = headerHeight(dayWidth);
    result.rowHeight = rowHeight;
    result.loadHeight = loadHeight();
    return result;
}

QString ExportPicture::captionText(int page, int pageCount) const {
    QString text = QStringLiteral("%1 vom %2 bis %3 – Stand: %4")
                       .arg(m_caption.planName, firstDayText(), lastDayText(),
                            m_caption.exportedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    if (pageCount > 0)
        text += QStringLiteral(" – Seite %1 von %2").arg(page).arg(pageCount);
    return text;
}

QFont ExportPicture::captionLineFont() const {
    QFont font = m_settings.font;
    font.setPixelSize(FontPixelSize + 1);
    font.setBold(true);
    return font;
}

int ExportPicture::captionWidth(const QString& text) const {
    // Room on the right for a PDF's slightly wider text.
    const int width = QFontMetrics(captionLineFont()).horizontalAdvance(text);
    // A text 300 pixels wide needs 2 + 300 + 15 + 8 = 325.
    return CaptionIndent + width + width / 20 + 8;
}

void ExportPicture::paint(QPainter& painter, const ChartLayout& layout, int firstColumn,
                          int lastColumn, const QString& caption) const {
    // The widest possible band, so that no part is skipped.
    paint(painter, layout, firstColumn, lastColumn, caption, std::numeric_limits<int>::min(),
          std::numeric_limits<int>::max());
}

void ExportPicture::paint(QPainter& painter, const ChartLayout& layout, int firstColumn,
                          int lastColumn, const QString& caption, int top, int bottom) const {
    if (bottom <= top)
        return;
    // Font, pen and origin change below; restore() at the end gives the painter back as it came.
    painter.save();
    if (top < layout.captionHeight) {
        painter.setFont(captionLineFont());
        painter.setPen(Qt::black);
        // On a picture of few days the caption may be wider than the chart, so the larger width
        // counts.
        const int width =
            std::max(layout.widthOf(lastColumn - firstColumn + 1), captionWidth(caption));
        painter.drawText(QRect(CaptionIndent, 0, width - CaptionIndent, layout.captionHeight - 4),
                         Qt::AlignLeft | Qt::AlignVCenter, caption);
    }
    // From here y = 0 is the top of the header, while `top` and `bottom` still count from the top
    // of the caption.
    painter.translate(0, layout.captionHeight);

    PlanPaintSettings settings = m_settings;
    settings.orderMarks = m_marks.isEmpty() ? nullptr : &m_marks;
    settings.dayWidth = layout.dayWidth;
    settings.rowHeight = layout.rowHeight;
    settings.headerHeight = layout.headerHeight;
    settings.labelWidth = layout.labelWidth;
    settings.links = &m_links;
    // The header keeps its month line however tall the rows grow.
    PlanPaintSettings header = settings;
    header.rowHeight = MonthLineHeight;

    const PlanLook look;
    const int rowsTop = layout.captionHeight + layout.headerHeight;
    if (top < rowsTop && bottom > layout.captionHeight) {
        paintCorner(painter, header, look, QRect(0, 0, layout.labelWidth, layout.headerHeight));
        paintHeaderRow(painter, header, look, firstColumn, lastColumn, layout.labelWidth,
                       layout.headerHeight);
    }
    // The rows reaching into the lines, and one more either side for
    // whatever a row's painting lets spill over its edge.
    const auto rowIndexAt = [&](qint64 y) {
        // Division rounds toward zero, so offsets above the first row need their own formula: at a
        // row height of 20, offset -5 gives -4 / 20 - 1 = -1 and not 0. 64 bits keep the
        // subtraction from overflowing when `top` is the smallest int.
        const qint64 offset = y - rowsTop;
        return offset >= 0 ? offset / layout.rowHeight : (offset + 1) / layout.rowHeight - 1;
    };
    const qint64 rowCount = m_extent.rowCount();
    const qint64 first = std::max<qint64>(0, rowIndexAt(top) - 1);
    const qint64 last = std::min<qint64>(rowCount - 1, rowIndexAt(qint64(bottom) - 1) + 1);
    if (first <= last && layout.rowHeight > 0) {
        const int firstRow = m_extent.firstRow + int(first);
        const int lastRow = m_extent.firstRow + int(last);
        const int y = layout.headerHeight + int(first) * layout.rowHeight;
        const PlanClashes clashes(m_table);
        paintLabelColumn(painter, m_table, settings, look, clashes, firstRow, lastRow, y,
                         layout.labelWidth);
        paintDayCells(
            painter, m_table, settings, look, clashes,
            CellBlock{firstColumn, lastColumn, firstRow, lastRow, QPoint(layout.labelWidth, y)});
    }
    // The load strip under the rows.
    const int loadTop = rowsTop + int(rowCount) * layout.rowHeight;
    if (layout.loadHeight > 0 && top < loadTop + layout.loadHeight && bottom > loadTop) {
        // The painter's origin lies below the caption, so the caption's height comes off again.
        const int y = loadTop - layout.captionHeight;
        paintLoadLabels(painter, m_load, settings, look, y, layout.labelWidth);
        paintLoadDays(painter, m_load, settings, look, firstColumn, lastColumn, layout.labelWidth,
                      y);
    }
    painter.restore();
}

QString ExportPicture::firstDayText() const {
    return DateText::fallback().toText(dateOfColumn(m_settings.baseDate, m_extent.firstColumn));
}

QString ExportPicture::lastDayText() const {
    return DateText::fallback().toText(dateOfColumn(m_settings.baseDate, m_extent.lastColumn));
}

} // namespace korvelund
