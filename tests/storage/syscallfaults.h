#pragma once

#include <QStringList>

// Fails one chosen system call of this process, for the tests of faults that
// a real disk shows rarely. Linked into a test program, it stands in front of
// the C library's open, read, write, fsync, fallocate, faccessat, close,
// rename, unlink, mkdir and their kin, for Qt's calls as for ours. While armed it counts those calls;
// the one numbered `failAt` fails with `error` (or kills the process), every
// other call goes through.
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
