#include "planexport.h"

#include "datetext.h"
#include "exporterror.h"
#include "exportpicture.h"
#include "ordercalendar.h"
#include "ordercsv.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace korvelund {

ExportFormat exportFormatOf(const QString& path) {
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

int planImageWidth(const ExportPicture& picture) {
    return std::max(picture.naturalLayout().widthOf(picture.extent().columnCount()),
                    picture.captionWidth(picture.captionText()));
}

QImage planImage(const ExportPicture& picture, int width) {
    const ChartLayout layout = picture.naturalLayout();
    const QString caption = picture.captionText();
    const int naturalWidth = planImageWidth(picture);
    const double scale = width > 0 ? double(width) / naturalWidth : 1.0;
    const int imageWidth = width > 0 ? width : naturalWidth;
    const int imageHeight = std::max(
        1, static_cast<int>(std::lround(layout.heightOf(picture.extent().rowCount()) * scale)));
    QImage image(imageWidth, imageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    picture.paint(painter, layout, picture.extent().firstColumn, picture.extent().lastColumn,
                  caption);
    painter.end();
    return image;
}

namespace {

void writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    const auto failure = [&path](const QString& reason) {
        return ExportError(ExportFailure::OutputUnwritable,
                           QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
                               .arg(QDir::toNativeSeparators(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    if (file.write(bytes) != bytes.size())
        throw failure(file.errorString());
    if (!file.commit())
        throw failure(file.errorString());
}

} // namespace

QList<PlanOrder> exportedOrders(const PlanTable& table, QDate baseDate, QDate from, QDate to) {
    if (from.isValid() && to.isValid() && from > to)
        throw ExportError(
            ExportFailure::BadRequest,
            QStringLiteral("Das Startdatum %1 liegt nach dem Enddatum %2.")
                .arg(DateText::fallback().toText(from), DateText::fallback().toText(to)));
    QList<PlanOrder> orders = planOrders(table, baseDate, DateText());
    orders.removeIf([from, to](const PlanOrder& order) {
        const QDate last = order.duration > 0 ? order.lastDay() : order.firstDay;
        return (from.isValid() && last < from) || (to.isValid() && order.firstDay > to);
    });
    return orders;
}

void exportPlan(const QString& path, const PlanTable& table, QDate baseDate,
                const ExportOptions& options) {
    const ExportFormat format = exportFormatOf(path);
    if (format == ExportFormat::ICalendar || format == ExportFormat::Csv) {
        const QList<PlanOrder> orders = exportedOrders(table, baseDate, options.from, options.to);
        writeAtomically(path, format == ExportFormat::Csv
                                  ? ordersCsv(orders)
                                  : ordersCalendar(orders, options.caption));
        return;
    }
    if (format == ExportFormat::Png && options.imageWidth != 0 &&
        (options.imageWidth < MinImageWidth || options.imageWidth > MaxImageWidth))
        throw ExportError(ExportFailure::BadRequest,
                          QStringLiteral("Die Bildbreite %1 liegt nicht zwischen %2 und %3 Pixeln.")
                              .arg(options.imageWidth)
                              .arg(MinImageWidth)
                              .arg(MaxImageWidth));
    ExportCaption caption = options.caption;
    if (!caption.exportedAt.isValid())
        caption.exportedAt = QDateTime::currentDateTime();
    const PlanExtent extent =
        exportExtent(table, baseDate, caption.exportedAt.date(), options.from, options.to);
    ExportPicture picture(table, baseDate, extent, caption);
    picture.setWorkCalendar(options.calendar);

    QByteArray bytes;
    if (format == ExportFormat::Pdf) {
        bytes = planPdf(picture, options.paper);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!planImage(picture, options.imageWidth).save(&buffer, "PNG"))
            throw ExportError(ExportFailure::OutputUnwritable,
                              QStringLiteral("Das Bild konnte nicht erzeugt werden."));
    }
    writeAtomically(path, bytes);
}

} // namespace korvelund
