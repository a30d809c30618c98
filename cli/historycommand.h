#pragma once

namespace korvelund {

struct CommandLine;

// --history: prints the server plan's record of changes, newest first, one
// change a line (time, user, PC, rows, the change; tab-separated) on stdout.
// Needs a connection: a copy on disk has no history. Returns the exit code.
int runHistoryCommand(const CommandLine& command, int& argc, char** argv);

} // namespace korvelund
