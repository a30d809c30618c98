/*
 * Turns a plan, or an archive of orders, into the bytes of a PDF, PNG, calendar or CSV file and
 * writes them to a path. exportPlan drives it: the file name picks the format, then calendar and
 * CSV go through exportedOrders, while PDF and PNG share one ExportPicture that decoratePicture
 * completes before it is painted. The bytes are complete in memory before writeAtomically touches
 * the disk, so an error while they are made leaves an existing file as it was. Failures reach the
 * caller as ExportError.
 */
#include "planexport.h"

#include "orderlinks.h"

#include "datetext.h"
#include "exporterror.h"
#include "exportpicture.h"
#include "ordercalendar.h"
#include "ordercsv.h"
#include "pngrowwriter.h"
#include "systemerrortext.h"
#include "workcalendar.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace korvelund {

ExportFormat exportFormatOf(const QString& path) {
    // The suffix is what follows the last dot: "plan.2.CSV" gives "csv". A name without a dot
    // gives an empty suffix and ends in the error below.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"pdf")
        return ExportFormat::Pdf;
    if (suffix == u"png")
        return ExportFormat::Png;
    if (suffix == u"ics")
        return ExportFormat::ICalendar;
    if (suffix == u"csv")
        return ExportFormat::Csv;
    throw ExportError(ExportFailure::BadRequest,
                      QStringLiteral("Unbekannter Dateityp „%1“: erlaubt sind .pdf, .png, .ics "
                                     "und .csv.")
                          .arg(QFileInfo(path).fileName()));
}

QByteArray planPdf(const ExportPicture& picture, PaperSize paper) {
    // Declared before the buffer and the writer, which both write into it, and returned only after
    // the writer's block has closed; returned from inside the block, the PDF would lack its end.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Korvelund"));
        writer.setTitle(QStringLiteral("Korvelund – ") + picture.captionText());
        writer.setPageLayout(planPageLayout(paper));
        paintPages(writer, picture);
    } // the writer finishes the file when it goes
    return bytes;
}

int imageDayWidth(int planDayWidth) {
    return planDayWidth > 0 ? std::min(planDayWidth, ExportPicture::DayWidth)
                            : ExportPicture::DayWidth;
}

int planImageWidth(const ExportPicture& picture, int dayWidth) {
    // The caption can be wider than a plan of few days; taking the larger of the two keeps it from
    // being cut off.
    return std::max(
        picture.layout(dayWidth, ExportPicture::RowHeight).widthOf(picture.extent().columnCount()),
        picture.captionWidth(picture.captionText()));
}

namespace {

// A picture's size in pixels and how it is painted into them.
struct ImageFrame {
    ChartLayout layout;
    QString caption;
    double scale = 1.0;
    QSize size;
};

ImageFrame imageFrame(const ExportPicture& picture, int width, int dayWidth) {
    ImageFrame frame;
    frame.layout = picture.layout(dayWidth, ExportPicture::RowHeight);
    frame.caption = picture.captionText();
    const int naturalWidth = planImageWidth(picture, dayWidth);
    // Width and height share one factor, so proportions hold: a natural size of 4000 by 1200 at
    // width 1000 gives 0.25 and a height of 300. The height is rounded to whole pixels and is at
    // least 1.
    frame.scale = width > 0 ? double(width) / naturalWidth : 1.0;
    frame.size =
        QSize(width > 0 ? width : naturalWidth,
              std::max(1, static_cast<int>(std::lround(
                              frame.layout.heightOf(picture.extent().rowCount()) * frame.scale))));
    return frame;
}

// The image's lines from `top` on, as many as `band` holds, on white; the
// same painter set-up for a band as for the whole image, shifted by whole pixels.
void paintBand(QImage& band, const ExportPicture& picture, const ImageFrame& frame, int top) {
    band.fill(Qt::white);
    QPainter painter(&band);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Shifted before scaling, so `top` counts image pixels, not layout pixels. The other way round
    // the shift would be multiplied by the scale and bands could start between pixels.
    painter.translate(0, -top);
    painter.scale(frame.scale, frame.scale);
    // The band's range in unscaled layout pixels, rounded outwards so that lines cut by the band's
    // edge are still painted. At scale 0.75 a band of 50 lines from 100 covers 133 to 200.
    const int from = static_cast<int>(std::floor(top / frame.scale));
    const int to = static_cast<int>(std::ceil((top + band.height()) / frame.scale));
    picture.paint(painter, frame.layout, picture.extent().firstColumn, picture.extent().lastColumn,
                  frame.caption, from, to);
}

// About 2 MB of pixels a band: a few bands for the full plan, little memory.
constexpr qsizetype BandBytes = 2 * 1024 * 1024;

} // namespace

QImage planImage(const ExportPicture& picture, int width, int dayWidth) {
    const ImageFrame frame = imageFrame(picture, width, dayWidth);
    QImage image(frame.size, QImage::Format_RGB32);
    paintBand(image, picture, frame, 0);
    return image;
}

QByteArray planPng(const ExportPicture& picture, int width, int dayWidth, int bandHeight) {
    const ImageFrame frame = imageFrame(picture, width, dayWidth);
    // Four bytes a pixel: a width of 1000 gives 2097152 / 4000 = 524 lines a band. The floor of 16
    // lines takes effect above a width of 32768.
    if (bandHeight <= 0)
        bandHeight = static_cast<int>(
            std::max<qsizetype>(16, BandBytes / (qsizetype(frame.size.width()) * 4)));
    QImage band(frame.size.width(), std::min(bandHeight, frame.size.height()),
                QImage::Format_RGB32);
    // QImage is null when its size is invalid or its memory cannot be had; the empty result
    // becomes an ExportError in exportPlan.
    if (band.isNull())
        return {};
    PngRowWriter writer(frame.size.width(), frame.size.height(), band.dotsPerMeterX(),
                        band.dotsPerMeterY());
    for (int top = 0; top < frame.size.height(); top += band.height()) {
        paintBand(band, picture, frame, top);
        // The band keeps its full height to the end, so the last one may reach past the image and
        // only its upper rows count. A height of 1200 in bands of 524 writes 524, 524 and 152
        // rows.
        if (!writer.writeRows(band, std::min(band.height(), frame.size.height() - top)))
            return {};
    }
    return writer.finish();
}

namespace {

// QSaveFile writes to a temporary file and puts it in the place of `path` only in commit(). Each
// throw before that leaves the old file alone, as the destructor discards what was written.
void writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    const auto failure = [&path](const QString& reason) {
        return ExportError(ExportFailure::OutputUnwritable,
                           QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
                               .arg(QDir::toNativeSeparators(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failure(fileErrorText(file));
    // A short write counts as a failure just like the -1 of an error.
    if (file.write(bytes) != bytes.size())
        throw failure(fileErrorText(file));
    if (!file.commit())
        throw failure(fileErrorText(file));
}

} // namespace

namespace {

void checkDays(QDate from, QDate to) {
    // An invalid date leaves its side open, so there is nothing to compare; from and to on the
    // same day are allowed.
    if (from.isValid() && to.isValid() && from > to)
        throw ExportError(
            ExportFailure::BadRequest,
            QStringLiteral("Das Startdatum %1 liegt nach dem Enddatum %2.")
                .arg(DateText::fallback().toText(from), DateText::fallback().toText(to)));
}

void keepDays(QList<PlanOrder>& orders, QDate from, QDate to) {
    orders.removeIf([from, to](const PlanOrder& order) {
        // An order of no days is placed by its first day. Both limits are inclusive: an order from
        // the 3rd to the 5th stays for a range starting on the 5th and goes for one starting on
        // the 6th.
        const QDate last = order.duration > 0 ? order.lastDay() : order.firstDay;
        return (from.isValid() && last < from) || (to.isValid() && order.firstDay > to);
    });
    // A link to an order left out is no link in the file.
    for (PlanOrder& order : orders) {
        // Runs after the removal above, so the search sees only the orders that stay. The order
        // itself is kept when it loses a link.
        order.predecessors.removeIf([&orders](const OrderLink& link) {
            return std::none_of(orders.begin(), orders.end(), [&](const PlanOrder& other) {
                return other.id == link.predecessor;
            });
        });
    }
}

} // namespace

QList<PlanOrder> exportedOrders(const PlanTable& table, QDate baseDate, QDate from, QDate to,
                                const QMap<OrderId, OrderAttributes>* attributes) {
    // Checked first: with the dates swapped, keepDays would drop nearly everything and the file
    // would look like an empty plan.
    checkDays(from, to);
    QList<PlanOrder> orders = planOrders(table, baseDate, DateText(), attributes);
    keepDays(orders, from, to);
    return orders;
}

QList<PlanOrder> exportedOrders(const OrderArchive& archive, QDate from, QDate to) {
    checkDays(from, to);
    QList<PlanOrder> orders;
    for (const ArchivedOrder& archived : archive)
        orders.append(archived.order);
    keepDays(orders, from, to);
    return orders;
}

void decoratePicture(ExportPicture& picture, const PlanTable& table, QDate baseDate,
                     const ExportOptions& options) {
    picture.setWorkCalendar(options.calendar);
    // Without attributes no links are set, but the marks below are still made, from an empty map.
    if (options.attributes)
        picture.setLinks(OrderLinks(table, *options.attributes).rowLinks());
    // The marks as of the export's day, which the picture marks as today.
    picture.setOrderMarks(
        OrderMarks(table, baseDate,
                   options.attributes ? *options.attributes : QMap<OrderId, OrderAttributes>(),
                   picture.today(), options.calendar));
    if (options.loadStrip)
        picture.setGroupLoad(GroupLoad(
            table, baseDate, options.calendar ? options.calendar->settings() : CalendarSettings()));
}

void exportPlan(const QString& path, const PlanTable& table, QDate baseDate,
                const ExportOptions& options) {
    // Settled before any work, so an unknown suffix or an archive asked for as a picture fails
    // without creating a file.
    const ExportFormat format = exportFormatOf(path);
    if (options.archive && format != ExportFormat::Csv)
        throw ExportError(ExportFailure::BadRequest,
                          QStringLiteral("Das Archiv wird nur als Tabelle (.csv) geschrieben."));
    if (format == ExportFormat::ICalendar || format == ExportFormat::Csv) {
        // An archive takes precedence; table, base date and attributes then play no part in the
        // file.
        const QList<PlanOrder> orders =
            options.archive
                ? exportedOrders(*options.archive, options.from, options.to)
                : exportedOrders(table, baseDate, options.from, options.to, options.attributes);
        writeAtomically(path, format == ExportFormat::Csv
                                  ? ordersCsv(orders)
                                  : ordersCalendar(orders, options.caption));
        return;
    }
    // 0 passes, as it asks for the unscaled width; the limits bind only a width that was given,
    // and only for PNG.
    if (format == ExportFormat::Png && options.imageWidth != 0 &&
        (options.imageWidth < MinImageWidth || options.imageWidth > MaxImageWidth))
        throw ExportError(ExportFailure::BadRequest,
                          QStringLiteral("Die Bildbreite %1 liegt nicht zwischen %2 und %3 Pixeln.")
                              .arg(options.imageWidth)
                              .arg(MinImageWidth)
                              .arg(MaxImageWidth));
    // A copy, as the options are const. Filling in the time once gives the extent and the
    // picture's caption the same moment, even when the export runs over midnight.
    ExportCaption caption = options.caption;
    if (!caption.exportedAt.isValid())
        caption.exportedAt = QDateTime::currentDateTime();
    const PlanExtent extent =
        exportExtent(table, baseDate, caption.exportedAt.date(), options.from, options.to);
    ExportPicture picture(table, baseDate, extent, caption);
    decoratePicture(picture, table, baseDate, options);

    QByteArray bytes;
    if (format == ExportFormat::Pdf) {
        bytes = planPdf(picture, options.paper);
    } else {
        bytes = planPng(picture, options.imageWidth, imageDayWidth(options.dayWidth));
        if (bytes.isEmpty())
            throw ExportError(ExportFailure::OutputUnwritable,
                              QStringLiteral("Das Bild konnte nicht erzeugt werden."));
    }
    writeAtomically(path, bytes);
}

} // namespace korvelund
