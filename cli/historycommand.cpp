/*
 * Prints a server plan's changes to stdout, going from the choice of server through opening the
 * store to the query. A step that fails ends the run before anything is printed there: exit code 1
 * when no server is chosen, 2 when the choice, the plan or its record cannot be read.
 */
#include "historycommand.h"

#include "commandline.h"
#include "configfolder.h"
#include "historytext.h"
#include "serverchoice.h"
#include "serverplanstore.h"

#include <QCoreApplication>
#include <QTextStream>

namespace korvelund {

namespace {
constexpr int ExitUnreadable = 2;

// Line breaks become spaces, so a longer message still takes one line of stderr.
int fail(const QString& message) {
    QString line = message;
    line.replace(u'\n', u' ');
    QTextStream(stderr) << "korvelund: " << line << '\n';
    return ExitUnreadable;
}
} // namespace

int runHistoryCommand(const CommandLine& command, int& argc, char** argv) {
    const QCoreApplication app(argc, argv);
    const QString folder = command.configDir.isEmpty() ? configFolderPath() : command.configDir;
    const ServerChoice choice = chosenServer(command, folder);
    // Ends the run here, whereas the export only warns about the same problem and goes on.
    if (!choice.problem.isEmpty())
        return fail(choice.problem);
    if (!choice.isSet()) {
        QTextStream(stderr) << "korvelund: --history gilt nur für einen Plan auf einem Server "
                               "(--server oder „Gemeinsamer Plan…“).\n";
        return ExitUsage;
    }
    ServerOptions options;
    options.connection = choice.connection;
    options.planName = choice.planName;
    // Reading the record never needs nor touches the copy of the last plan
    // seen, and never makes a plan.
    options.createsMissingPlan = false;
    ServerPlanStore server(options);
    // open() can also succeed offline, so the connection is checked separately.
    if (!server.open() || !server.isOnline())
        return fail(QStringLiteral("Der Verlauf des Plans „%1“ ist nicht lesbar: %2")
                        .arg(choice.planName, server.lastError()));
    HistoryQuery query;
    query.limit = command.historyLimit;
    QString error;
    const QList<HistoryEntry> entries = server.history(query, &error);
    // Only the error text marks a failure; an empty list without one prints nothing and returns 0.
    if (!error.isEmpty())
        return fail(QStringLiteral("Der Verlauf des Plans „%1“ ist nicht lesbar: %2")
                        .arg(choice.planName, error));
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const HistoryEntry& entry : entries)
        out << historyLine(entry) << '\n';
    return ExitSuccess;
}

} // namespace korvelund
