#pragma once

namespace korvelund {

struct CommandLine;

// Runs a mode of the command line other than the window: prints the help,
// the version or what is wrong with the call, or writes the export. Returns
// the exit code.
int runCommandLine(const CommandLine& command, int& argc, char** argv);

} // namespace korvelund
