#include "planpages.h"

#include "exporterror.h"
#include "exportpicture.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace korvelund {

QPageLayout planPageLayout(PaperSize paper) {
    const QPageSize size(paper == PaperSize::A3 ? QPageSize::A3 : QPageSize::A4);
    return QPageLayout(size, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

PageGeometry layoutPages(const ExportPicture& picture, const QSizeF& printable, double dotsPerInch) {
    PageGeometry geometry;
    const double preferred = dotsPerInch / 25.4 * PageGeometry::PreferredMillimetresPerPixel;
    // All rows on every page: shrink a tall plan to the page height.
    const double fitHeight = printable.height() / (PageGeometry::CaptionHeight + picture.height());
    geometry.scale = std::min(preferred, fitHeight);
    // One page is worth a slightly smaller print.
    const double fitWidth = printable.width() / picture.width();
    if (fitWidth < geometry.scale && fitWidth >= geometry.scale * PageGeometry::SmallestShrink)
        geometry.scale = fitWidth;

    const double logicalWidth = printable.width() / geometry.scale;
    const int perPage =
        std::max(1, static_cast<int>(
                        std::floor((logicalWidth - picture.labelWidth()) / ExportPicture::DayWidth)));
    const PlanExtent& extent = picture.extent();
    const int total = extent.columnCount();
    const int pageCount = (total + perPage - 1) / perPage;
    const int share = (total + pageCount - 1) / pageCount;
    for (int first = extent.firstColumn; first <= extent.lastColumn; first += share)
        geometry.pages.append({first, std::min(first + share - 1, extent.lastColumn)});
    return geometry;
}

void paintPages(QPagedPaintDevice& device, const ExportPicture& picture) {
    const QSizeF printable(device.width(), device.height());
    const PageGeometry geometry = layoutPages(picture, printable, device.logicalDpiX());

    QPainter painter;
    if (!painter.begin(&device))
        throw ExportError(ExportFailure::OutputUnwritable,
                          QStringLiteral("Die Seiten konnten nicht angelegt werden."));
    QFont captionFont = picture.settings().font;
    captionFont.setPixelSize(ExportPicture::FontPixelSize + 1);
    captionFont.setBold(true);

    const qsizetype pageCount = geometry.pages.size();
    for (qsizetype index = 0; index < pageCount; ++index) {
        if (index > 0)
            device.newPage();
        const PageColumns& page = geometry.pages[index];
        painter.save();
        painter.scale(geometry.scale, geometry.scale);
        painter.setFont(captionFont);
        painter.setPen(Qt::black);
        QString caption = QStringLiteral("Korvelund – Plan vom %1 bis %2")
                              .arg(picture.firstDayText(), picture.lastDayText());
        if (pageCount > 1)
            caption += QStringLiteral(" – Seite %1 von %2").arg(index + 1).arg(pageCount);
        painter.drawText(
            QRectF(0, 0, printable.width() / geometry.scale, PageGeometry::CaptionHeight - 4),
            Qt::AlignLeft | Qt::AlignVCenter, caption);
        painter.translate(0, PageGeometry::CaptionHeight);
        picture.paint(painter, page.firstColumn, page.lastColumn);
        painter.restore();
    }
    painter.end();
}

} // namespace korvelund
