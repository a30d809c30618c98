#pragma once

namespace korvelund {

struct CommandLine;

// Exit codes of --import-files: 0 the local plan copied to the server, 1 a
// wrong call, 2 the local plan could not be read (no ORDERS.TXT, one that
// cannot be read or is no plan), 3 the server plan could not be written (no
// connection, a login that may only read, the server refused),
// ExitImportRefused (4) the server plan holds orders already. Nothing is
// written to the server in any of them but 0.

// Moves the plan of this PC's files (ORDERS.TXT, INIFILE.INI, KALENDER.INI
// and AUFTRAEGE.INI: the orders with their numbers and what is known of them,
// base date, day width, calendar) into an empty plan on the server, in one
// transaction, without a window or a display. The local files stay as they
// are. What was copied goes to stdout, every fault as one line to stderr;
// returns the exit code.
int runImportFilesCommand(const CommandLine& command, int& argc, char** argv);

} // namespace korvelund
