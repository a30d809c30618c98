#pragma once

#include <optional>

namespace korvelund {

struct CommandLine;

// Runs a mode of the command line other than the window: prints the help,
// the version or what is wrong with the call, or writes the export. Returns
// the exit code.
int runCommandLine(const CommandLine& command, int& argc, char** argv);

// --help, --version and a call that makes no sense, answered without the
// plan (cli/plainanswer.cpp, which needs neither the server nor the export).
// Returns the exit code, or nothing for a mode that works on the plan.
std::optional<int> answerWithoutPlan(const CommandLine& command);

} // namespace korvelund
