/*
 * Copies a plan from local files into a server plan without a window, in three stages: read
 * orders, settings and calendar, open the server, then hand everything over in one call. A stage
 * that fails leaves through a shared helper that prints the reasons and passes back the exit code.
 * Problems that do not stop the copy are collected on the way and printed once the write has
 * succeeded.
 */
#include "importfilescommand.h"

#include "calendarfile.h"
#include "calendartext.h"
#include "commandline.h"
#include "configfolder.h"
#include "countedtext.h"
#include "exportcommand.h"
#include "importcommand.h"
#include "planstore.h"
#include "serverchoice.h"
#include "serverplanstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace korvelund {

namespace {

constexpr int ExitLocalPlanUnreadable = 2;
constexpr int ExitServerUnwritable = 3;

// Passes the given code straight back, so a failing step can report and return in one statement.
// The closing line says nothing was read in, so this is for exits without a successful write.
int refuse(int exitCode, const QStringList& lines) {
    QTextStream err(stderr);
    for (const QString& line : lines)
        err << "korvelund: " << oneLine(line) << '\n';
    err << "korvelund: Eingelesen wurde nichts.\n";
    return exitCode;
}

void warn(const QStringList& lines) {
    QTextStream err(stderr);
    for (const QString& line : lines)
        err << "korvelund: Warnung: " << oneLine(line) << '\n';
}

// Counting starts at row 1 because row 0 holds no order; free rows add nothing.
int orderCount(const PlanTable& table) {
    int orders = 0;
    for (int row = 1; row < table.rowCount(); ++row)
        orders += table.isFreeRow(row) ? 0 : 1;
    return orders;
}

} // namespace

int runImportFilesCommand(const CommandLine& command, int& argc, char** argv) {
    keepQtNotesOffStderr();
    const QCoreApplication app(argc, argv);
    const QString folder = command.configDir.isEmpty() ? configFolderPath() : command.configDir;

    // The local plan first, read as the window would show it, and only read:
    // nothing is written into the folder, and nothing reaches the server
    // unless all of it could be read.
    PlanStore local(folder);
    local.setReadOnly(true);
    if (!local.ordersFileExists())
        return refuse(ExitLocalPlanUnreadable,
                      {QStringLiteral("Im Ordner %1 liegt keine Auftragsdatei ORDERS.TXT.")
                           .arg(QDir::toNativeSeparators(folder))});
    Outcome told = local.readSettings();
    const LoadResult load = local.loadOrders();
    told += load.outcome;
    if (!load.readable)
        return refuse(ExitLocalPlanUnreadable, told.errors() + told.notices());
    // From here on these lines are warnings, not errors. They wait until the write succeeds; a
    // refusal further down prints its own message without them.
    QStringList warnings = told.errors() + told.notices();
    CalendarFile calendarFile(folder);
    calendarFile.setReadOnly(true, QStringLiteral("Die Datei bleibt unverändert."));
    // Stays unset when the folder has no calendar file, and the final message then leaves the
    // calendar out. An incomplete calendar adds a warning, yet the settings read from it still go
    // along.
    std::optional<QByteArray> calendar;
    if (QFileInfo::exists(calendarFile.path())) {
        const CalendarLoad read = calendarFile.load();
        if (!read.complete())
            warnings << read.problem;
        calendar = calendarFileContent(read.settings);
    }

    const ServerChoice choice = chosenServer(command, folder);
    ServerOptions options;
    options.connection = choice.connection;
    options.planName = choice.planName;
    ServerPlanStore server(options);
    server.open();
    if (!server.isOnline())
        return refuse(ExitServerUnwritable,
                      {QStringLiteral("Der Plan „%1“ auf dem Server kann nicht geöffnet "
                                      "werden: %2")
                           .arg(options.planName, server.lastError())});
    if (!server.mayWrite())
        return refuse(ExitServerUnwritable,
                      {QStringLiteral("Der Plan „%1“ darf auf dem Server nur gelesen werden.")
                           .arg(options.planName)});
    const ServerWriteResult written =
        server.fillEmptyPlan(serverPlanOf(local.document()), calendar);
    // Tested before the general failure because a refusal has its own exit code, 4 instead of 3.
    if (written.outcome == ServerWriteResult::Outcome::Refused)
        return refuse(ExitImportRefused, {written.message});
    if (!written.saved())
        return refuse(ExitServerUnwritable, {written.message});
    warn(warnings);
    QTextStream(stdout) << QStringLiteral("%1%2 in den Plan „%3“ auf dem Server eingelesen.")
                               .arg(ordersText(orderCount(local.table())),
                                    calendar ? QStringLiteral(" und der Kalender") : QString(),
                                    options.planName)
                        << '\n';
    return ExitSuccess;
}

} // namespace korvelund
