/*
 * Reads orders from a CSV or iCalendar file into the plan as one step of the history. The file is
 * parsed first, and a calendar is then matched against the plan; a fault at either stage ends the
 * import with a message before the history is touched. Otherwise the reading becomes a command for
 * runImport(), which both kinds share and which runs it, moves the cursor and reports. The entry
 * points test for a read-only plan beforehand, because importSpreadsheet() and importCalendar() do
 * not.
 */
#include "importaction.h"

#include "calendarimport.h"
#include "dialogfolders.h"
#include "importcalendarcommand.h"
#include "importorderscommand.h"
#include "ordercalendarreader.h"
#include "ordercsvreader.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planpersistence.h"
#include "planstore.h"
#include "timeline.h"
#include "usermessages.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <functional>

namespace korvelund {

namespace {

QString readOnlyText() {
    return QStringLiteral("Der Plan ist hier nur zum Lesen geöffnet; eingelesen wurde nichts.");
}

// What follows the last dot, in lower case, so "Plan.CSV" gives "csv" and "plan.csv.bak" gives
// "bak". Callers compare with lower-case names.
QString suffixOf(const QString& path) {
    return QFileInfo(path).suffix().toLower();
}

// The cursor onto the order, so that the fields show it, also when it stands there already.
void showOrder(PlanGrid& grid, const PlanOrder& order, QDate baseDate) {
    // Column 0 is kept out, and an order that starts outside the grid's days gets the nearest day
    // column: with 100 columns, -5 becomes 1 and 250 becomes 99. std::clamp needs its lower bound
    // not above its upper one, so the grid must have at least two columns.
    const int column = std::clamp(dayColumn(baseDate, order.firstDay), 1, grid.colCount() - 1);
    if (grid.currentCell().x() == column && grid.currentCell().y() == order.row) {
        // The cell does not change here, so the signal is sent by hand for those who refresh on
        // it; after an import the same cell can hold other values.
        Q_EMIT grid.cursorMoved(column, order.row);
        return;
    }
    grid.setCurrentCell(column, order.row);
}

void refuse(const QString& path, const QStringList& faults, UserMessages& messages) {
    // Both texts go into one arg() call, so a "%2" within the path is not taken for the place of
    // the faults. The faults follow one per line.
    messages.showError(QStringLiteral("Aus %1 wurde nichts eingelesen:\n%2")
                           .arg(QDir::toNativeSeparators(path), faults.join(u'\n')));
}

// Runs the step; the window then stands on the first order it read
// (`placed`, known once it ran) and says what was read (`report`; nothing
// when that is empty).
void runImport(PlanCommand& import, const std::function<QList<PlanOrder>()>& placed,
               const std::function<QString()>& report, PlanGrid& grid, PlanHistory& history,
               const PlanStore& store, UserMessages& messages) {
    // The command has to run before placed() and report() are called, since both read what it did.
    // They hold references to the command and are used only during this call.
    const Outcome outcome = history.run(import);
    const QList<PlanOrder> read = placed();
    if (!read.isEmpty()) {
        showOrder(grid, read.constFirst(), store.baseDate());
        // The labels may have become longer with the orders just read, so the column is fitted
        // after the step, not before.
        grid.fitLabelColumn();
        grid.setFocus();
    }
    // The outcome is shown whether the step succeeded or not; the report follows only after a
    // success, so a refused step is not also described as read.
    messages.show(outcome);
    if (!outcome.succeeded())
        return;
    if (const QString text = report(); !text.isEmpty())
        messages.showInformation(text);
}

void importSpreadsheet(const QString& path, PlanGrid& grid, PlanHistory& history,
                       const PlanStore& store, UserMessages& messages) {
    // The reader is given the plan's free rows and its order numbers as they are at this moment,
    // so the reading belongs to this state of the plan and is run straight away.
    const OrderCsvReading reading =
        readOrderCsvFile(path, freeRowCount(store.table()), planOrderNumbers(store.document()));
    if (!reading.ok())
        return refuse(path, reading.faults, messages);
    // The three flags hand on whether the reading had predecessors, progress and due dates at all,
    // which the orders alone need not show.
    ImportOrdersCommand import(reading.orders,
                               {reading.hasPredecessors, reading.hasProgress, reading.hasDueDate});
    // The cursor onto the first order added, else the first one changed; the
    // report also when the file matches the plan.
    runImport(
        import, [&] { return import.added().isEmpty() ? import.changed() : import.added(); },
        [&] { return import.report(store.document()); }, grid, history, store, messages);
}

void importCalendar(const QString& path, PlanGrid& grid, PlanHistory& history,
                    const PlanStore& store, UserMessages& messages) {
    const OrderCalendarReading reading = readOrderCalendarFile(path);
    if (!reading.ok())
        return refuse(path, reading.faults, messages);
    // The second stage: the events are compared with the plan's table, base date, dates and name,
    // and come back split into orders to add and orders to update. It can find faults in a file
    // that was read without any, and then nothing is imported either.
    const CalendarImport matched =
        matchCalendarEvents(reading.events, store.table(), store.baseDate(),
                            store.document().dates(), store.persistence().planName());
    if (!matched.ok())
        return refuse(path, matched.faults, messages);
    ImportCalendarCommand import(matched.added, matched.updated);
    // Updated orders come first here, the other way round from the spreadsheet: with two updated
    // and three added, the cursor goes to the first updated one.
    runImport(
        import, [&] { return import.updated() + import.added(); },
        [&] {
            // An empty text tells runImport() to show no report, so a calendar that changes
            // nothing ends without one, unlike a spreadsheet.
            return import.updated().isEmpty() && import.added().isEmpty()
                       ? QString()
                       : import.report(store.document());
        },
        grid, history, store, messages);
}

// What differs between the two menu actions. Each action's handler keeps its own copy.
struct ImportKind {
    // Points at a string literal, which lives as long as the program and so outlasts the copies.
    const char* objectName;
    QString text;
    QString caption;
    // Used twice: as the key under which the dialog's folder is remembered, and to choose between
    // the calendar and the spreadsheet import.
    QString suffix;
    QString filter;
};

} // namespace

// Goes by the name alone and does not open the file. A ".txt" is not accepted here, though the CSV
// dialog lists such files.
bool isImportableFile(const QString& path) {
    const QString suffix = suffixOf(path);
    return suffix == u"csv" || suffix == u"ics";
}

void importOrdersFile(const QString& path, PlanGrid& grid, PlanHistory& history,
                      const PlanStore& store, UserMessages& messages) {
    if (store.isReadOnly()) {
        messages.showError(readOnlyText());
        return;
    }
    // Any suffix other than "ics" is read as a spreadsheet, so a caller that wants other files
    // turned away has to ask isImportableFile() first, as offerFileImport() does.
    if (suffixOf(path) == u"ics")
        importCalendar(path, grid, history, store, messages);
    else
        importSpreadsheet(path, grid, history, store, messages);
}

void offerFileImport(const QString& path, PlanGrid& grid, PlanHistory& history,
                     const PlanStore& store, UserMessages& messages) {
    if (!isImportableFile(path)) {
        messages.showError(
            QStringLiteral("%1 ist weder eine Tabelle (.csv) noch ein Kalender (.ics); eingelesen "
                           "wurde nichts.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Tested before the question, so that the user is not asked to agree to something the plan
    // cannot take.
    if (store.isReadOnly()) {
        messages.showError(readOnlyText());
        return;
    }
    const QString what = suffixOf(path) == u"ics" ? QStringLiteral("Termine des Kalenders")
                                                  : QStringLiteral("Aufträge der Tabelle");
    const int answer = messages.ask(
        QStringLiteral("Die %1 %2 in den Plan einlesen?").arg(what, QDir::toNativeSeparators(path)),
        {QStringLiteral("Einlesen"), QStringLiteral("Abbrechen")});
    // The answer is the index of the button: 0 is "Einlesen", and any other value leaves the plan
    // alone.
    if (answer == 0)
        importOrdersFile(path, grid, history, store, messages);
}

QList<QAction*> createImportActions(QWidget& window, PlanGrid& grid, PlanHistory& history,
                                    const PlanStore& store, UserMessages& messages) {
    const ImportKind kinds[] = {
        {"actImportCsv", QStringLiteral("Aus CSV importieren…"),
         QStringLiteral("Aufträge aus CSV importieren"), QStringLiteral("csv"),
         QStringLiteral("CSV-Dateien (*.csv *.txt);;Alle Dateien (*)")},
        {"actImportCalendar", QStringLiteral("Aus iCalendar importieren…"),
         QStringLiteral("Aufträge aus iCalendar importieren"), QStringLiteral("ics"),
         QStringLiteral("iCalendar-Dateien (*.ics);;Alle Dateien (*)")},
    };
    QList<QAction*> actions;
    for (const ImportKind& kind : kinds) {
        auto* action = new QAction(kind.text, &window);
        action->setObjectName(QString::fromLatin1(kind.objectName));
        // The window is the context object, so the connection ends with it; grid, history, store
        // and messages are held by reference and must live as long as the action can be triggered.
        // The kind is captured by value because the array is gone once this function returns.
        QObject::connect(action, &QAction::triggered, &window,
                         [&window, &grid, &history, &store, &messages, kind] {
                             // Asked at each trigger and not when the action is created, as the
                             // plan's state may differ by then.
                             if (store.isReadOnly()) {
                                 messages.showError(readOnlyText());
                                 return;
                             }
                             const DialogFolders folders(store.configFolder());
                             QString path = QFileDialog::getOpenFileName(
                                 &window, kind.caption, folders.folderFor(kind.suffix),
                                 kind.filter);
                             // An empty path means that the dialog was cancelled; the remembered
                             // folder then stays as it was.
                             if (path.isEmpty())
                                 return;
                             // Remembered before the import, so the next dialog starts from this
                             // choice even if the file is refused.
                             folders.remember(kind.suffix, path);
                             // What the dialog was opened for decides, whatever the file is called.
                             if (kind.suffix == u"ics")
                                 importCalendar(path, grid, history, store, messages);
                             else
                                 importSpreadsheet(path, grid, history, store, messages);
                         });
        actions << action;
    }
    return actions;
}

} // namespace korvelund
