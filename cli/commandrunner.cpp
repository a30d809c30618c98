/*
 * Turns the parsed mode into an exit code. Help, version and usage errors are answered here with
 * text alone, while export, history and the CSV and ICS imports each create their own Qt
 * application object from argc and argv.
 */
#include "commandrunner.h"

#include "commandline.h"
#include "exportcommand.h"
#include "historycommand.h"
#include "importcommand.h"
#include "importfilescommand.h"

#include <QTextStream>

#include <cstdio>

#ifndef KORVELUND_VERSION
#define KORVELUND_VERSION ""
#endif

namespace korvelund {

int runCommandLine(const CommandLine& command, int& argc, char** argv) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (command.mode) {
    case CommandLine::Mode::Help:
        out << commandLineHelp();
        return ExitSuccess;
    case CommandLine::Mode::Version:
        out << "korvelund " << QStringLiteral(KORVELUND_VERSION) << '\n';
        return ExitSuccess;
    case CommandLine::Mode::Export:
        return runExportCommand(command, argc, argv);
    case CommandLine::Mode::History:
        return runHistoryCommand(command, argc, argv);
    // Both kinds share one function, which looks at command.mode again to pick the reader for the
    // file.
    case CommandLine::Mode::ImportCsv:
    case CommandLine::Mode::ImportIcs:
        return runImportCommand(command, argc, argv);
    case CommandLine::Mode::ImportFiles:
        return runImportFilesCommand(command, argc, argv);
    case CommandLine::Mode::Error:
        err << "korvelund: " << command.error << '\n';
        return ExitUsage;
    // Nothing runs for the window mode: it leaves the switch and returns 0.
    case CommandLine::Mode::Window:
        break;
    }
    return ExitSuccess;
}

} // namespace korvelund
