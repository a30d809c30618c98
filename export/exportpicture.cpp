#include "exportpicture.h"

#include "datetext.h"
#include "plantable.h"

#include <QFontMetrics>
#include <QPainter>

namespace korvelund {

ExportPicture::ExportPicture(const PlanTable& table, QDate baseDate, QDate today,
                         const PlanExtent& extent)
    : m_table(table)
    , m_extent(extent) {
    m_settings.baseDate = baseDate;
    m_settings.today = today;
    m_settings.dayWidth = DayWidth;
    m_settings.rowHeight = RowHeight;
    m_settings.headerHeight = HeaderHeight;
    // Pixel sizes scale with the painter on every device; point sizes would
    // follow each device's own resolution instead.
    m_settings.font.setPixelSize(FontPixelSize);

    const QFontMetrics metrics(m_settings.font);
    int widest = 0;
    for (int row = extent.firstRow; row <= extent.lastRow; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(table.cell(0, row))));
    // Room for the padding and for a PDF's slightly wider text.
    m_settings.labelWidth = std::clamp(widest + widest / 20 + 12, MinLabelWidth, MaxLabelWidth);
}

void ExportPicture::paint(QPainter& painter, int firstColumn, int lastColumn) const {
    paintPlan(painter, m_table, m_settings, firstColumn, lastColumn, m_extent.firstRow,
              m_extent.lastRow);
}

QString ExportPicture::firstDayText() const {
    return DateText::fallback().toText(dateOfColumn(m_settings.baseDate, m_extent.firstColumn));
}

QString ExportPicture::lastDayText() const {
    return DateText::fallback().toText(dateOfColumn(m_settings.baseDate, m_extent.lastColumn));
}

} // namespace korvelund
