#pragma once

#include "screenprogram.h"

namespace korvelund::bench {

// The instructions a program runs from its start until it ends by itself,
// counted by valgrind's callgrind on `display`: the same count for the same
// binary, plan and screen, whatever else the machine is doing. Qt's hash
// seed is fixed (QT_HASH_SEED=0), the one thing that differs from one start
// to the next; the program quits the first time it is idle
// (KORVELUND_QUIT_WHEN_IDLE). Only the program's own process counts: a child
// it forks (D-Bus looking for a session bus) keeps a count of its own.
double callgrindInstructions(XvfbDisplay& display, ScreenProgram::Launch launch);

} // namespace korvelund::bench
