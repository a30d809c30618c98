#pragma once

#include "exportpicture.h"

#include <QList>
#include <QPageLayout>
#include <QSizeF>

class QPagedPaintDevice;

namespace korvelund {

enum class PaperSize { A4, A3 };

// Landscape with 10 mm margins: the plan runs across the sheet.
QPageLayout planPageLayout(PaperSize paper);

// The day columns one page shows.
struct PageColumns {
    int firstColumn;
    int lastColumn;
};

// How the picture lies on pages of a given printable size (device pixels at
// `dotsPerInch`), as a wall chart: one layout and scale for all pages, and the
// day columns of each page. Every page repeats the caption, the header and
// the label column.
//
// - The days share the width of the sheet. A plan stays on one page as long as
//   each day gets at least MinDayMillimetres; only then does it go on over
//   further pages, the days shared out evenly.
// - The rows grow to fill the height, up to MaxRowMillimetres each; every row
//   is on every page, a tall plan printed smaller to fit.
// - Text is printed at PreferredMillimetresPerPixel, down to SmallestShrink of
//   that where this keeps a plan on fewer pages or lets the day numbers and
//   weekday letters fit.
// The layout depends on the sheet's size in millimetres only, so a printer,
// its preview and a PDF of the same paper get the same pages.
struct PageGeometry {
    static constexpr double PreferredMillimetresPerPixel = 0.25;
    static constexpr double SmallestShrink = 0.75;
    static constexpr double MinDayMillimetres = 2.5;
    static constexpr double MaxRowMillimetres = 12;

    double scale = 1; // device pixels per logical pixel
    ChartLayout layout;
    QList<PageColumns> pages;
};

PageGeometry layoutPages(const ExportPicture& picture, const QSizeF& printable, double dotsPerInch);

// Paints every page of the picture on a PDF writer or a printer whose page
// layout is already set, each with its caption ending in "Seite n von m".
void paintPages(QPagedPaintDevice& device, const ExportPicture& picture);

} // namespace korvelund
