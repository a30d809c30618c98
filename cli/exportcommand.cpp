#include "exportcommand.h"

#include "commandline.h"
#include "configfolder.h"
#include "exporterror.h"
#include "planexport.h"
#include "planstore.h"
#include "serverchoice.h"
#include "serverplanstore.h"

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

// The caption names the server plan, or "Plan" for the files.
ExportOptions exportOptions(const CommandLine& command, const QString& planName) {
    ExportOptions options;
    options.from = command.from;
    options.to = command.to;
    options.paper = command.paper;
    options.imageWidth = command.imageWidth;
    if (!planName.isEmpty())
        options.caption.planName = planName;
    options.caption.exportedAt = QDateTime::currentDateTime();
    return options;
}

void exportFromServer(const CommandLine& command, const QString& folder,
                      const ServerChoice& choice) {
    ServerOptions options;
    options.connection = choice.connection;
    options.planName = choice.planName;
    options.offlineFolder = offlineCopyFolder(folder, choice);
    ServerPlanStore server(options);
    if (!server.open())
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Der Plan „%1“ auf dem Server ist nicht lesbar: %2")
                              .arg(choice.planName, server.lastError()));
    if (!server.isOnline())
        QTextStream(stderr) << "korvelund: " << oneLine(server.offlineNotice()) << '\n';
    exportPlan(command.exportPath, server.table(), server.baseDate(),
               exportOptions(command, choice.planName));
}

void exportFromFolder(const CommandLine& command, const QString& folder) {
    PlanStore store(folder);
    // The plan as the window would show it, with whatever reading repairs
    // repaired in memory only: the store writes nothing, keeps no copy.
    store.setReadOnly(true);
    if (!store.ordersFileExists())
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Im Ordner %1 liegt keine Auftragsdatei ORDERS.TXT.")
                              .arg(QDir::toNativeSeparators(folder)));
    Outcome told = store.readSettings();
    const LoadResult load = store.loadOrders();
    told += load.outcome;
    const QStringList texts = textsOf(told);
    if (!load.readable)
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Der Plan in %1 ist nicht lesbar: %2")
                              .arg(QDir::toNativeSeparators(folder), oneLine(texts.join(u' '))));
    exportPlan(command.exportPath, store.table(), store.baseDate(), exportOptions(command, {}));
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
        if (choice.isSet())
            exportFromServer(command, folder, choice);
        else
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
