#include "planpages.h"

#include "exporterror.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace korvelund {

namespace {

// Whole pixels of a length that should come out whole: a quotient that is a
// whole number exactly must not lose a pixel to rounding.
int wholePixels(double length) {
    return static_cast<int>(std::floor(length + 1e-9));
}

} // namespace

QPageLayout planPageLayout(PaperSize paper) {
    const QPageSize size(paper == PaperSize::A3 ? QPageSize::A3 : QPageSize::A4);
    return QPageLayout(size, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

PageGeometry layoutPages(const ExportPicture& picture, const QSizeF& printable,
                         double dotsPerInch) {
    // Everything below is in millimetres on the sheet and logical pixels of
    // the picture; `unit` is the millimetres one logical pixel takes.
    const double millimetresPerDot = 25.4 / dotsPerInch;
    const double width = printable.width() * millimetresPerDot;
    const double height = printable.height() * millimetresPerDot;
    const PlanExtent& extent = picture.extent();
    const int days = extent.columnCount();
    const int rows = extent.rowCount();
    const int label = picture.labelWidth();
    const int tallestHeader = picture.headerHeight(picture.weekdayLettersWidth());

    // Every row on every page, at least at the smallest row height.
    const double allRowsFit = height / (ExportPicture::CaptionHeight + tallestHeader +
                                        rows * ExportPicture::RowHeight + picture.loadHeight());
    const double largest = std::min(PageGeometry::PreferredMillimetresPerPixel, allRowsFit);
    const double smallest = largest * PageGeometry::SmallestShrink;

    // As many days on a page as keep their smallest width with the print at
    // its smallest; the pages share the days evenly.
    const int mostPerPage =
        std::max(1, wholePixels((width - label * smallest) / PageGeometry::MinDayMillimetres));
    const int pageCount = (days + mostPerPage - 1) / mostPerPage;
    const int perPage = (days + pageCount - 1) / pageCount;

    // The largest print that leaves each day its smallest width; smaller
    // still, within the limit, where that lets the header lines fit.
    double unit =
        std::clamp((width - PageGeometry::MinDayMillimetres * perPage) / label, smallest, largest);
    for (const int wanted : {picture.weekdayLettersWidth(), picture.dayNumbersWidth()}) {
        const double fits = width / (label + double(perPage) * wanted);
        if (fits >= smallest) {
            unit = std::min(unit, fits);
            break;
        }
    }

    // Days of whole pixels; the print grows by the rest so that they fill
    // the width, or, where the rows would no longer fit, the label column
    // takes the rest. A day that came out narrower than its smallest width
    // takes a pixel more, and the print shrinks to make room for it.
    int dayWidth = std::max(1, wholePixels((width / unit - label) / perPage));
    ChartLayout layout;
    for (;;) {
        layout = picture.layout(dayWidth, ExportPicture::RowHeight);
        unit = std::min(width / layout.widthOf(perPage), height / layout.heightOf(rows));
        if (dayWidth * unit >= PageGeometry::MinDayMillimetres - 1e-9 || unit < smallest / 2)
            break;
        ++dayWidth;
    }
    layout.labelWidth = std::max(label, wholePixels(width / unit) - perPage * dayWidth);

    // The rows grow into the height, up to their largest size.
    if (rows > 0) {
        const double room =
            height / unit - layout.captionHeight - layout.headerHeight - layout.loadHeight;
        const int tallest =
            std::max(ExportPicture::RowHeight, wholePixels(PageGeometry::MaxRowMillimetres / unit));
        layout.rowHeight = std::clamp(wholePixels(room / rows), ExportPicture::RowHeight, tallest);
    }

    PageGeometry geometry;
    geometry.scale = unit / millimetresPerDot;
    geometry.layout = layout;
    for (int first = extent.firstColumn; first <= extent.lastColumn; first += perPage)
        geometry.pages.append({first, std::min(first + perPage - 1, extent.lastColumn)});
    return geometry;
}

void paintPages(QPagedPaintDevice& device, const ExportPicture& picture) {
    const QSizeF printable(device.width(), device.height());
    const PageGeometry geometry = layoutPages(picture, printable, device.logicalDpiX());

    QPainter painter;
    if (!painter.begin(&device))
        throw ExportError(ExportFailure::OutputUnwritable,
                          QStringLiteral("Die Seiten konnten nicht angelegt werden."));
    const int pageCount = static_cast<int>(geometry.pages.size());
    for (int index = 0; index < pageCount; ++index) {
        if (index > 0)
            device.newPage();
        const PageColumns& page = geometry.pages[index];
        painter.save();
        painter.scale(geometry.scale, geometry.scale);
        picture.paint(painter, geometry.layout, page.firstColumn, page.lastColumn,
                      picture.captionText(index + 1, pageCount));
        painter.restore();
    }
    painter.end();
}

} // namespace korvelund
