#include "exportcommand.h"

#include "calendarfile.h"
#include "calendartext.h"
#include "commandline.h"
#include "configfolder.h"
#include "exporterror.h"
#include "planexport.h"
#include "planstore.h"
#include "serverchoice.h"
#include "serverplanstore.h"
#include "workcalendar.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace korvelund {

namespace {

// What the store had to tell, as text.
QStringList textsOf(const Outcome& outcome) {
    QStringList texts;
    for (const Outcome::Message& message : outcome.messages())
        texts.append(message.text);
    return texts;
}

// The caption names the server plan, or "Plan" for the files. A picture
// follows the day width the plan is shown at.
ExportOptions exportOptions(const CommandLine& command, const QString& planName, int dayWidth) {
    ExportOptions options;
    options.from = command.from;
    options.to = command.to;
    options.paper = command.paper;
    options.imageWidth = command.imageWidth;
    options.dayWidth = dayWidth;
    if (!planName.isEmpty())
        options.caption.planName = planName;
    options.caption.exportedAt = QDateTime::currentDateTime();
    return options;
}

// Returns the exit code: a picture of the copy of the last plan seen is
// written, but says so, with its own code, so that a script does not take a
// stale plan for the current one.
int exportFromServer(const CommandLine& command, const QString& folder,
                     const ServerChoice& choice) {
    ServerOptions options;
    options.connection = choice.connection;
    options.planName = choice.planName;
    options.offlineFolder = offlineCopyFolder(folder, choice);
    // Reading never makes a plan: one the server does not hold is told.
    options.createsMissingPlan = false;
    ServerPlanStore server(options);
    const bool opened = server.open();
    if (server.lastFailure() == ServerFailure::NoSuchPlan)
        throw ExportError(ExportFailure::PlanUnreadable, server.lastError());
    if (!opened)
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Der Plan „%1“ auf dem Server ist nicht lesbar: %2")
                              .arg(choice.planName, server.lastError()));
    // The calendar kept with the plan; what cannot be read of it is left out.
    const WorkCalendar calendar =
        WorkCalendar::forPlan(readCalendarText(server.calendarContent()).settings,
                              server.baseDate(), server.table().colCount());
    ExportOptions exported = exportOptions(command, choice.planName, server.dayWidth());
    exported.calendar = &calendar;
    // The server keeps no archive yet: an empty one is what there is.
    const OrderArchive none;
    if (command.archive)
        exported.archive = &none;
    exportPlan(command.exportPath, server.table(), server.baseDate(), exported);
    if (server.isOnline())
        return ExitSuccess;
    const QDateTime savedAt = server.copyTime();
    QTextStream(stderr) << "korvelund: "
                        << QStringLiteral("Keine Verbindung zum Server (%1). Geschrieben wurde "
                                          "die Kopie des zuletzt gesehenen Plans vom %2; sie "
                                          "kann veraltet sein.")
                               .arg(oneLine(server.lastError()),
                                    savedAt.isValid() ? savedAt.toLocalTime().toString(
                                                            QStringLiteral("dd.MM.yyyy HH:mm"))
                                                      : QStringLiteral("unbekannten Datum"))
                        << '\n';
    return ExitExportedFromCopy;
}

void exportFromFolder(const CommandLine& command, const QString& folder) {
    PlanStore store(folder);
    // The plan as the window would show it, with whatever reading repairs
    // repaired in memory only: the store writes nothing, keeps no copy.
    store.setReadOnly(true);
    if (const QString inTheWay = fileInPlaceOfFolderText(folder); !inTheWay.isEmpty())
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Der Ordner %1 kann nicht benutzt werden: %2.")
                              .arg(QDir::toNativeSeparators(folder), inTheWay));
    if (!store.ordersFileExists())
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Im Ordner %1 liegt keine Auftragsdatei ORDERS.TXT.")
                              .arg(QDir::toNativeSeparators(folder)));
    Outcome told = store.readSettings();
    const LoadResult load = store.loadOrders();
    told += load.outcome;
    QStringList texts = textsOf(told);
    if (!load.readable)
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Der Plan in %1 ist nicht lesbar: %2")
                              .arg(QDir::toNativeSeparators(folder), oneLine(texts.join(u' '))));
    // The calendar beside the plan, read only: a damaged one is told and
    // left as it is; the picture then shows what could be read.
    CalendarFile calendarFile(folder);
    calendarFile.setReadOnly(true, QStringLiteral("Die Datei bleibt unverändert."));
    const CalendarLoad calendar = calendarFile.load();
    if (!calendar.complete())
        texts << calendar.problem;
    const WorkCalendar workCalendar =
        WorkCalendar::forPlan(calendar.settings, store.baseDate(), store.table().colCount());
    ExportOptions options = exportOptions(command, {}, store.cellWidth());
    options.calendar = &workCalendar;
    options.attributes = &store.document().allAttributes();
    if (command.archive)
        options.archive = &store.document().archive();
    exportPlan(command.exportPath, store.table(), store.baseDate(), options);
    if (!texts.isEmpty())
        QTextStream(stderr) << "korvelund: Warnung: " << oneLine(texts.join(u' ')) << '\n';
}

void dropQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        QTextStream(stderr) << qFormatLogMessage(type, context, message) << '\n';
}

} // namespace

QString oneLine(QString text) {
    return text.replace(QStringLiteral("\n\n"), QStringLiteral(" ")).replace(u'\n', u' ');
}

void keepQtNotesOffStderr() {
    qInstallMessageHandler(dropQtNotes);
}

void chooseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runExportCommand(const CommandLine& command, int& argc, char** argv) {
    chooseOffscreenPlatform();
    keepQtNotesOffStderr();
    const QGuiApplication app(argc, argv);
    const QString folder = command.configDir.isEmpty() ? configFolderPath() : command.configDir;
    try {
        const ServerChoice choice = chosenServer(command, folder);
        if (!choice.problem.isEmpty())
            QTextStream(stderr) << "korvelund: Warnung: " << oneLine(choice.problem) << '\n';
        if (choice.isSet())
            return exportFromServer(command, folder, choice);
        exportFromFolder(command, folder);
    } catch (const ExportError& error) {
        QTextStream(stderr) << "korvelund: " << oneLine(error.message()) << '\n';
        return static_cast<int>(error.failure());
    } catch (const std::exception& error) {
        QTextStream(stderr) << "korvelund: " << oneLine(QString::fromUtf8(error.what())) << '\n';
        return static_cast<int>(ExportFailure::PlanUnreadable);
    }
    return ExitSuccess;
}

} // namespace korvelund
