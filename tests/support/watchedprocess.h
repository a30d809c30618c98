#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <vector>

namespace korvelund::test {

// A program started by a benchmark or test and watched from outside: its CPU time
// (all threads, to the nanosecond, from the kernel's clock of the process),
// its peak memory, and when it has gone quiet. Its output goes to `logFile`.
class WatchedProcess {
public:
    using Clock = std::chrono::steady_clock;

    WatchedProcess(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QString& logFile);
    ~WatchedProcess();
    WatchedProcess(const WatchedProcess&) = delete;
    WatchedProcess& operator=(const WatchedProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool isRunning() const;
    // CPU time of the whole process so far, in nanoseconds; -1 once it has ended.
    qint64 cpuNanoseconds() const;
    // The largest resident set so far (VmHWM), in KiB.
    qint64 peakResidentKiB() const;

    struct Quiet {
        bool reached = false;
        qint64 cpuNanoseconds = 0;     // used from `since` until the last tick
        Clock::time_point firstActive; // when the CPU time first grew after `since`
        Clock::time_point lastActive;  // when the CPU time last grew
    };
    // Waits until `ready` holds and the process has used no CPU time for
    // `settle`, at most until `deadline`. With `mustWake` the process must
    // first have used some CPU time after `since` (it reacts to something
    // sent just before).
    Quiet waitQuiet(qint64 startCpu, Clock::time_point since, std::chrono::milliseconds settle,
                    Clock::time_point deadline, bool mustWake,
                    const std::function<bool()>& ready = {}) const;

    // The same for several processes watched at once, each of which must
    // wake: until all of them are quiet.
    static std::vector<Quiet> waitAllQuiet(const std::vector<const WatchedProcess*>& processes,
                                           const std::vector<qint64>& startCpu,
                                           Clock::time_point since,
                                           std::chrono::milliseconds settle,
                                           Clock::time_point deadline);

    struct Ended {
        bool exited = false;
        int status = -1;
        double cpuMilliseconds = 0; // user + system, from the kernel's account
        qint64 peakResidentKiB = 0;
        qint64 minorFaults = 0; // pages first touched or mapped in, no disk read
    };
    // Waits for the end (at most `timeoutMs`) and collects its account.
    Ended waitForExit(int timeoutMs);
    // SIGTERM, then SIGKILL when it does not end within a second.
    void terminate();

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};

} // namespace korvelund::test
