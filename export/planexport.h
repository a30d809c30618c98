#pragma once

#include "planpages.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>

namespace korvelund {

class ExportPicture;
class PlanTable;

enum class ExportFormat { Pdf, Png };

// The format a file name asks for (".pdf" or ".png", any case); throws
// ExportError for any other name.
ExportFormat exportFormatOf(const QString& path);

// Which part of the plan, and how.
struct ExportOptions {
    QDate from;                      // invalid: from shortly before the first occupied day
    QDate to;                        // invalid: to shortly after the last occupied day
    PaperSize paper = PaperSize::A4; // PDF only
    int imageWidth = 0;              // PNG only; 0: one image pixel per layout pixel
    ExportCaption caption;           // the plan's name and the time of the export (invalid: now)
};

// Accepted PNG widths.
constexpr int MinImageWidth = 200;
constexpr int MaxImageWidth = 20000;

// A PDF of the picture on landscape pages, text kept as text.
QByteArray planPdf(const ExportPicture& picture, PaperSize paper);
// The picture at its natural size with its caption (no page numbers), scaled
// to `width` pixels (0: unscaled), on white.
QImage planImage(const ExportPicture& picture, int width);
// The width of that image unscaled.
int planImageWidth(const ExportPicture& picture);

// Writes the plan to `path` in the format its name asks for. The file is
// replaced only once it is complete. Throws ExportError.
void exportPlan(const QString& path, const PlanTable& table, QDate baseDate,
                const ExportOptions& options);

} // namespace korvelund
