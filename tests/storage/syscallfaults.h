#pragma once

#include <QStringList>

// Fails one chosen system call of this process, for the tests of faults that
// a real disk shows rarely. Linked into a test program, it stands in front of
// the C library's open, read, write, fsync, fallocate, faccessat, close,
// rename, unlink, link, mkdir, rmdir, chmod, utimensat and their kin, for
// Qt's calls as for ours. While armed it counts those calls; the one
// numbered `failAt` fails with `error` (or kills the process), every other
// call goes through.
//
// Built as the module `filecalls` too, to be preloaded into the real program
// (LD_PRELOAD): with KORVELUND_RECORD_CALLS=LOG and KORVELUND_RECORD_UNDER=
// FOLDER it appends each of those calls that names a path in FOLDER, or a
// descriptor opened there, to LOG, one line each: call, path, second path,
// open flags (hex), result, separated by tabs.
namespace korvelund::test::syscallfaults {

// Starts counting from 0; `failAt` 0 fails nothing. With `kill`, the process
// ends with SIGKILL at that call instead, before the call is made.
void arm(int failAt, int error, bool kill = false);
// Stops counting; returns how many calls were counted.
int disarm();
// The calls counted since the last arm(), by name, in order.
QStringList calls();
// Arms from the environment: KORVELUND_KILL_AT_CALL=N kills at call N.
void armFromEnvironment();

} // namespace korvelund::test::syscallfaults
