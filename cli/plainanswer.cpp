/*
 * Answers the calls that need no plan on stdout or stderr and returns their exit code; for the
 * modes that work on a plan it returns nullopt, and the caller has to run them.
 */
#include "commandline.h"
#include "commandrunner.h"

#include <QTextStream>

#include <cstdio>

#ifndef KORVELUND_VERSION
#define KORVELUND_VERSION ""
#endif

namespace korvelund {

std::optional<int> answerWithoutPlan(const CommandLine& command) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (command.mode) {
    case CommandLine::Mode::Help:
        out << commandLineHelp();
        return ExitSuccess;
    case CommandLine::Mode::Version:
        out << "korvelund " << QStringLiteral(KORVELUND_VERSION) << '\n';
        return ExitSuccess;
    case CommandLine::Mode::Error:
        err << "korvelund: " << command.error << '\n';
        return ExitUsage;
    // Window mode prints nothing here and still counts as answered.
    case CommandLine::Mode::Window:
        return ExitSuccess;
    case CommandLine::Mode::Export:
    case CommandLine::Mode::History:
    case CommandLine::Mode::ImportCsv:
        break;
    }
    return std::nullopt;
}

} // namespace korvelund
