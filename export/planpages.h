#pragma once

#include <QList>
#include <QPageLayout>
#include <QSizeF>

class QPagedPaintDevice;

namespace korvelund {

class ExportPicture;

enum class PaperSize { A4, A3 };

// Landscape with 10 mm margins: the plan runs across the sheet.
QPageLayout planPageLayout(PaperSize paper);

// The day columns one page shows.
struct PageColumns {
    int firstColumn;
    int lastColumn;
};

// How the picture lies on pages of a given printable size (device pixels at
// `dotsPerInch`): one scale for all pages, and the day columns of each page.
// Every page repeats the caption line, the header and the label column. A plan
// that fits the width at three quarters of the preferred size stays on one
// page; a wider one goes on over further pages, the columns shared out evenly.
struct PageGeometry {
    static constexpr int CaptionHeight = 22; // logical pixels above the plan
    static constexpr double PreferredMillimetresPerPixel = 0.25;
    static constexpr double SmallestShrink = 0.75;

    double scale = 1; // device pixels per logical pixel
    QList<PageColumns> pages;
};

PageGeometry layoutPages(const ExportPicture& picture, const QSizeF& printable, double dotsPerInch);

// Paints every page of the picture on a PDF writer or a printer whose page
// layout is already set: the caption "Korvelund – Plan vom … bis … – Seite n von m",
// then header, labels and the page's day columns.
void paintPages(QPagedPaintDevice& device, const ExportPicture& picture);

} // namespace korvelund
