#include "exportcommand.h"

#include "commandline.h"
#include "configfolder.h"
#include "exporterror.h"
#include "planexport.h"
#include "planstore.h"
#include "serverchoice.h"
#include "serverplanstore.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

namespace korvelund {

namespace {

QString oneLine(QString text) {
    return text.replace(QStringLiteral("\n\n"), QStringLiteral(" ")).replace(u'\n', u' ');
}

void copyIntoScratch(const QString& from, const QString& to) {
    if (QFile::exists(from) && !QFile::copy(from, to)) {
        QFile source(from);
        source.open(QIODevice::ReadOnly);
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2")
                              .arg(QDir::toNativeSeparators(from), source.errorString()));
    }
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
    if (!QFile::exists(ordersFilePath(folder)))
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Im Ordner %1 liegt keine Auftragsdatei ORDERS.TXT.")
                              .arg(QDir::toNativeSeparators(folder)));
    // The plan is read from copies: whatever reading does to a damaged file
    // (a copy kept aside) happens to the copies, never in the plan's folder.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Kein temporärer Ordner zum Lesen des Plans: %1")
                              .arg(scratch.errorString()));
    copyIntoScratch(ordersFilePath(folder), ordersFilePath(scratch.path()));
    copyIntoScratch(settingsFilePath(folder), settingsFilePath(scratch.path()));

    PlanStore store(scratch.path());
    Outcome outcome = store.readSettings();
    outcome += store.loadOrders().outcome;
    if (!outcome.messages().isEmpty())
        throw ExportError(ExportFailure::PlanUnreadable,
                          QStringLiteral("Der Plan in %1 ist nicht lesbar: %2")
                              .arg(QDir::toNativeSeparators(folder),
                                   oneLine(outcome.messages().constFirst().text)));

    exportPlan(command.exportPath, store.table(), store.baseDate(), exportOptions(command, {}));
}

// The export's stderr carries its one line of result; Qt's own notes about
// the environment (a missing runtime folder and the like) stay out of it.
void dropQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        QTextStream(stderr) << qFormatLogMessage(type, context, message) << '\n';
}

} // namespace

void chooseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runExportCommand(const CommandLine& command, int& argc, char** argv) {
    chooseOffscreenPlatform();
    qInstallMessageHandler(dropQtNotes);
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
