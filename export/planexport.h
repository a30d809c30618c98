#pragma once

#include "exportpicture.h"
#include "orderarchive.h"
#include "planorders.h"
#include "planpages.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QMap>
#include <QString>

namespace korvelund {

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
    // PNG only: the day width the picture is laid out at, the plan's own day
    // width on screen up to ExportPicture::DayWidth (0: that width).
    int dayWidth = 0;
    ExportCaption caption; // the plan's name and the time of the export (invalid: now)
    // Holidays and closures shaded as on screen; null: weekends only. Not owned.
    // Its settings give the machines' capacity and downtime for the load strip.
    const WorkCalendar* calendar = nullptr;
    // What the plan knows of its orders, by the numbers the table carries:
    // the links drawn as arrows, the predecessors, progress and due date in
    // a spreadsheet and a calendar, and the late orders as marks in a
    // picture; null: nothing known. Not owned.
    const QMap<OrderId, OrderAttributes>* attributes = nullptr;
    // A picture shows each machine's load under the rows.
    bool loadStrip = true;
    // A spreadsheet of these archived orders instead of the plan's orders
    // (--archive); null: the plan's. Not owned.
    const OrderArchive* archive = nullptr;
};

// Accepted PNG widths.
constexpr int MinImageWidth = 200;
constexpr int MaxImageWidth = 20000;

// A PDF of the picture on landscape pages, text kept as text.
QByteArray planPdf(const ExportPicture& picture, PaperSize paper);
// The day width of a picture of a plan shown at `planDayWidth` pixels a day:
// the same, up to ExportPicture::DayWidth, where the header shows the day
// numbers and weekends are shaded; wider days would only add blank space and
// the weekday letters to a picture already over 11,000 pixels wide for two
// years (0: ExportPicture::DayWidth).
int imageDayWidth(int planDayWidth);
// The picture laid out at `dayWidth` with its caption (no page numbers),
// scaled to `width` pixels (0: unscaled), on white.
QImage planImage(const ExportPicture& picture, int width, int dayWidth = ExportPicture::DayWidth);
// The same picture as a PNG file, painted and encoded in bands of about
// `bandHeight` lines (0: a few megabytes each) so that the whole image never
// has to exist; the pixels are those of planImage(). Empty when encoding failed.
QByteArray planPng(const ExportPicture& picture, int width, int dayWidth = ExportPicture::DayWidth,
                   int bandHeight = 0);
// The width of that image unscaled.
int planImageWidth(const ExportPicture& picture, int dayWidth = ExportPicture::DayWidth);

// The orders of the plan as a calendar or spreadsheet file holds them: all
// of them, or those with a day from `from` to `to` (an order of no days
// counts by its first day), each with what `attributes` knows of it (when
// given) and its links to the others kept.
QList<PlanOrder> exportedOrders(const PlanTable& table, QDate baseDate, QDate from, QDate to,
                                const QMap<OrderId, OrderAttributes>* attributes = nullptr);
// The same choice of days among archived orders.
QList<PlanOrder> exportedOrders(const OrderArchive& archive, QDate from, QDate to);

// What the options add to a picture: the calendar's shading, the links'
// arrows, the orders' marks as of the picture's day and the load strip.
void decoratePicture(ExportPicture& picture, const PlanTable& table, QDate baseDate,
                     const ExportOptions& options);

// Writes the plan to `path` in the format its name asks for. The file is
// replaced only once it is complete. Throws ExportError.
void exportPlan(const QString& path, const PlanTable& table, QDate baseDate,
                const ExportOptions& options);

} // namespace korvelund
