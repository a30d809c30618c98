/*
 * Sends a parsed command line to the code for its mode and hands back that code's exit code; calls
 * that need no plan are answered first.
 */
#include "commandrunner.h"

#include "commandline.h"
#include "exportcommand.h"
#include "historycommand.h"
#include "importcommand.h"

namespace korvelund {

int runCommandLine(const CommandLine& command, int& argc, char** argv) {
    if (const std::optional<int> answered = answerWithoutPlan(command))
        return *answered;
    switch (command.mode) {
    case CommandLine::Mode::Export:
        return runExportCommand(command, argc, argv);
    case CommandLine::Mode::History:
        return runHistoryCommand(command, argc, argv);
    case CommandLine::Mode::ImportCsv:
        return runImportCommand(command, argc, argv);
    // Mode Window has no command to run and ends here as a success.
    default:
        break;
    }
    return ExitSuccess;
}

} // namespace korvelund
