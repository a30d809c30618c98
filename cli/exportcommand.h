#pragma once

#include <QString>

namespace korvelund {

struct CommandLine;

// Export mode: no window and no display needed. Reads the plan from its folder
// and writes the picture, nothing else (no roll, no save). Failures print one
// line on stderr; returns the exit code.
int runExportCommand(const CommandLine& command, int& argc, char** argv);

// Picks the offscreen platform unless one was asked for, so an export runs
// without a display. Must run before the application object is made.
void chooseOffscreenPlatform();

// The command line's stderr carries its lines of result; Qt's own notes about
// the environment (a missing runtime folder and the like) stay out of it.
void keepQtNotesOffStderr();

// A message of the plan as one line of stderr.
QString oneLine(QString text);

} // namespace korvelund
