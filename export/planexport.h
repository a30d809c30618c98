#pragma once

#include "planorders.h"
#include "planpages.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>

namespace korvelund {

class ExportPicture;
class PlanTable;
class WorkCalendar;

enum class ExportFormat { Pdf, Png, ICalendar, Csv };

// The format a file name asks for (".pdf", ".png", ".ics" or ".csv", any
// case); throws ExportError for any other name.
ExportFormat exportFormatOf(const QString& path);

// Which part of the plan, and how.
struct ExportOptions {
    // A picture shows these days; a calendar or spreadsheet holds the orders
    // with a day in them.
    QDate from;                      // invalid: from shortly before the first occupied day
    QDate to;                        // invalid: to shortly after the last occupied day
    PaperSize paper = PaperSize::A4; // PDF only
    int imageWidth = 0;              // PNG only; 0: one image pixel per layout pixel
    ExportCaption caption;           // the plan's name and the time of the export (invalid: now)
    // Holidays and closures shaded as on screen; null: weekends only. Not owned.
    const WorkCalendar* calendar = nullptr;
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

// The orders of the plan as a calendar or spreadsheet file holds them: all
// of them, or those with a day from `from` to `to` (an order of no days
// counts by its first day).
QList<PlanOrder> exportedOrders(const PlanTable& table, QDate baseDate, QDate from, QDate to);

// Writes the plan to `path` in the format its name asks for. The file is
// replaced only once it is complete. Throws ExportError.
void exportPlan(const QString& path, const PlanTable& table, QDate baseDate,
                const ExportOptions& options);

} // namespace korvelund
