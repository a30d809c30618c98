#pragma once

namespace korvelund {

struct CommandLine;

// Exit codes of --import-csv and --import-ics beyond those of the export (0 added and saved,
// 1 a wrong call, 2 the plan could not be read, 3 the plan could not be
// written). Nothing is added in any of them but 0.
constexpr int ExitImportRefused = 4; // the file: unreadable, a bad line or event, too many orders
constexpr int ExitPlanInUse = 5;     // a window holds the plan

// Import mode: no window and no display needed. Adds the orders of the file
// named on the command line (a spreadsheet, or a calendar whose events
// Korvelund wrote change their orders) into the topmost free rows of the
// plan (its folder's or the server's) and saves it as the window saves,
// without a roll: all the file's orders, or none. What was added goes to stdout, every
// fault as one line to stderr; returns the exit code.
int runImportCommand(const CommandLine& command, int& argc, char** argv);

} // namespace korvelund
