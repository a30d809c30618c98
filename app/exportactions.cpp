/*
 * Builds the export and print actions and runs the dialogs behind them. An export first asks for
 * the file, then, for a picture, for its days and its paper or width; cancelling any question ends
 * it before anything is written. The answers are gathered in an ExportOptions, which goes to
 * exportPlan together with the store's table and base date. A PlanError thrown on the way is shown
 * through the messages, so it does not escape into Qt's event loop.
 */
#include "exportactions.h"

#include "dialogfolders.h"
#include "exporterror.h"
#include "exportpicture.h"
#include "perioddialog.h"
#include "planexport.h"
#include "planpersistence.h"
#include "planprinting.h"
#include "planstore.h"
#include "usermessages.h"
#include "workcalendar.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace korvelund {

namespace {

// The chosen file, with the suffix added when the user typed none. The
// dialog starts in the folder last used for this kind of file.
QString askForFile(QWidget& window, const PlanStore& store, const QString& caption,
                   const QString& suffix, const QString& filter) {
    // `suffix` is both the file's ending and the kind under which the folder is remembered.
    const DialogFolders folders(store.configFolder());
    const QString suggested =
        QDir(folders.folderFor(suffix))
            .filePath(QStringLiteral("Korvelund-Plan-%1.%2")
                          .arg(QDate::currentDate().toString(Qt::ISODate), suffix));
    QString path = QFileDialog::getSaveFileName(&window, caption, suggested, filter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + suffix;
    // A cancelled dialog gives an empty path, which remember() ignores, so the folder known so far
    // stays.
    folders.remember(suffix, path);
    return path;
}

// What the window's pictures show besides the orders.
ExportOptions pictureOptions(const PlanStore& store, const WorkCalendar* calendar) {
    ExportOptions options;
    options.caption = exportCaption(store, QDateTime::currentDateTime());
    options.calendar = calendar;
    // The options only point at the attributes in the store's document and at the calendar, so
    // they must not outlive either.
    options.attributes = &store.document().allAttributes();
    return options;
}

void exportPdf(QWidget& window, const PlanStore& store, UserMessages& messages,
               const WorkCalendar* calendar, const ShownDays& shownDays) {
    const QString path = askForFile(window, store, QStringLiteral("Plan als PDF exportieren"),
                                    QStringLiteral("pdf"), QStringLiteral("PDF-Dateien (*.pdf)"));
    if (path.isEmpty())
        return;
    ExportOptions options = pictureOptions(store, calendar);
    // The chosen days go straight into the options.
    if (!askPeriod(window, store, QStringLiteral("Zeitraum des PDF"), shownDays, &options.from,
                   &options.to))
        return;
    bool ok = false;
    const QStringList papers{QStringLiteral("A4 quer"), QStringLiteral("A3 quer")};
    // The list is not editable and A4 is preselected, so the answer is one of the two texts above
    // and anything but the second means A4.
    const QString paper =
        QInputDialog::getItem(&window, QStringLiteral("Papierformat"),
                              QStringLiteral("Papierformat:"), papers, 0, false, &ok);
    if (!ok)
        return;
    options.paper = paper == papers.at(1) ? PaperSize::A3 : PaperSize::A4;
    try {
        exportPlan(path, store.table(), store.baseDate(), options);
    } catch (const PlanError& error) {
        messages.showError(error.message());
    }
}

void exportPng(QWidget& window, const PlanStore& store, UserMessages& messages,
               const WorkCalendar* calendar, const ShownDays& shownDays) {
    const QString path = askForFile(window, store, QStringLiteral("Plan als PNG exportieren"),
                                    QStringLiteral("png"), QStringLiteral("PNG-Bilder (*.png)"));
    if (path.isEmpty())
        return;
    // The try also spans the questions and the measuring below, since the picture is built before
    // the export itself and may fail too.
    try {
        ExportOptions options = pictureOptions(store, calendar);
        if (!askPeriod(window, store, QStringLiteral("Zeitraum des Bildes"), shownDays,
                       &options.from, &options.to))
            return;
        // The picture shows the days as wide as the window does.
        options.dayWidth = store.cellWidth();
        // This picture only serves to work out a width to propose; exportPlan gets the table and
        // the options, not this object. The extent uses the caption's date as today, so that both
        // speak of the same moment.
        ExportPicture picture(store.table(), store.baseDate(),
                              exportExtent(store.table(), store.baseDate(),
                                           options.caption.exportedAt.date(), options.from,
                                           options.to),
                              options.caption);
        // Decorated before it is measured, so the proposed width is that of the picture with its
        // decoration.
        decoratePicture(picture, store.table(), store.baseDate(), options);
        bool ok = false;
        // The proposal is the width at the window's day width, clamped because a wide plan can
        // exceed the range that the field accepts. The arrows step by 100 pixels.
        options.imageWidth = QInputDialog::getInt(
            &window, QStringLiteral("Bildbreite"), QStringLiteral("Breite des Bildes in Pixeln:"),
            std::clamp(planImageWidth(picture, imageDayWidth(options.dayWidth)), MinImageWidth,
                       MaxImageWidth),
            MinImageWidth, MaxImageWidth, 100, &ok);
        if (!ok)
            return;
        exportPlan(path, store.table(), store.baseDate(), options);
    } catch (const PlanError& error) {
        messages.showError(error.message());
    }
}

// A calendar or a spreadsheet: every order, no further question.
void exportOrders(QWidget& window, const PlanStore& store, UserMessages& messages,
                  const QString& caption, const QString& suffix, const QString& filter) {
    const QString path = askForFile(window, store, caption, suffix, filter);
    if (path.isEmpty())
        return;
    // Calendar, days, paper and width keep their defaults, as nothing here asks for them.
    ExportOptions options;
    options.caption = exportCaption(store, QDateTime::currentDateTime());
    options.attributes = &store.document().allAttributes();
    try {
        exportPlan(path, store.table(), store.baseDate(), options);
    } catch (const PlanError& error) {
        messages.showError(error.message());
    }
}

// The window owns the action. Without `shortcut` the key sequence is empty and binds no key.
QAction* action(QWidget& window, const QString& text, const char* name,
                const QKeySequence& shortcut = {}) {
    auto* result = new QAction(text, &window);
    result->setObjectName(QString::fromLatin1(name));
    result->setShortcut(shortcut);
    return result;
}

} // namespace

bool askPeriod(QWidget& window, const PlanStore& store, const QString& title,
               const ShownDays& shownDays, QDate* from, QDate* to) {
    const QDate base = store.baseDate();
    const PlanTable& table = store.table();
    // The columns that the orders span, turned into dates below; this is one of the dialog's
    // choices and also the fallback proposal.
    const PlanExtent orders = exportExtent(table, base, store.timeline().today());
    const PeriodDialog::Days ordersDays{dateOfColumn(base, orders.firstColumn),
                                        dateOfColumn(base, orders.lastColumn)};
    PeriodDialog::Days shown = ordersDays;
    // An empty function is allowed and must not be called. A pair with an invalid day, or with the
    // first day after the last, is ignored as well, and the orders' span stays proposed.
    if (shownDays) {
        const auto [first, last] = shownDays();
        if (first.isValid() && last.isValid() && first <= last)
            shown = {first, last};
    }
    // The last pair is the whole plan. Day columns start at 1, so a table with 31 columns offers
    // the days of columns 1 to 30.
    PeriodDialog dialog(title, shown, ordersDays,
                        {dateOfColumn(base, 1), dateOfColumn(base, table.colCount() - 1)}, &window);
    // On cancel `from` and `to` are left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *from = dialog.first();
    *to = dialog.last();
    return true;
}

ExportCaption exportCaption(const PlanStore& store, const QDateTime& now) {
    ExportCaption caption;
    caption.planName = store.persistence().planName();
    caption.exportedAt = now;
    return caption;
}

QList<QAction*> createExportActions(QWidget& window, const PlanStore& store, UserMessages& messages,
                                    const WorkCalendar* calendar, ShownDays shownDays) {
    QAction* pdf = action(window, QStringLiteral("Als PDF exportieren…"), "actExportPdf",
                          QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction* png = action(window, QStringLiteral("Als PNG exportieren…"), "actExportPng");
    QAction* print =
        action(window, QStringLiteral("Drucken…"), "actPrint", QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* icalendar =
        action(window, QStringLiteral("Als iCalendar exportieren…"), "actExportCalendar");
    QAction* spreadsheet = action(window, QStringLiteral("Als CSV exportieren…"), "actExportCsv");
    // The lambdas below capture by value. Capturing the references themselves would try to copy
    // the window and the store, so pointers are taken instead; the store and the messages must
    // therefore outlive the actions. `shownDays` is copied into each lambda that uses it.
    QWidget* target = &window;
    const PlanStore* source = &store;
    UserMessages* sink = &messages;
    QObject::connect(pdf, &QAction::triggered, &window,
                     [=] { exportPdf(*target, *source, *sink, calendar, shownDays); });
    QObject::connect(png, &QAction::triggered, &window,
                     [=] { exportPng(*target, *source, *sink, calendar, shownDays); });
    // The days are asked for here, while printPlan receives the messages to report through, so
    // there is no try as in the exports.
    QObject::connect(print, &QAction::triggered, &window, [=] {
        QDate from;
        QDate to;
        if (askPeriod(*target, *source, QStringLiteral("Zeitraum des Drucks"), shownDays, &from,
                      &to))
            printPlan(*target, *source, *sink, calendar, from, to);
    });
    QObject::connect(icalendar, &QAction::triggered, &window, [target, source, sink] {
        exportOrders(*target, *source, *sink, QStringLiteral("Plan als iCalendar exportieren"),
                     QStringLiteral("ics"), QStringLiteral("iCalendar-Dateien (*.ics)"));
    });
    QObject::connect(spreadsheet, &QAction::triggered, &window, [target, source, sink] {
        exportOrders(*target, *source, *sink, QStringLiteral("Plan als CSV exportieren"),
                     QStringLiteral("csv"), QStringLiteral("CSV-Dateien (*.csv)"));
    });
    // The order differs from that of creation: the file exports come first and printing last. A
    // caller that goes by position depends on it.
    return {pdf, png, icalendar, spreadsheet, print};
}

} // namespace korvelund
