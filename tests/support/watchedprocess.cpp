/*
 * Runs a program as a child process and measures it from outside, through the kernel's CPU clock,
 * /proc and the child's wait status. A cpuNanoseconds() reading taken before some work is the
 * start value for waitQuiet() and waitAllQuiet(), which poll until the CPU time stops growing.
 * waitForExit() reaps the child and sets m_reaped. isRunning(), cpuNanoseconds() and terminate()
 * check that flag before using the pid, because the kernel may give a reaped pid to another
 * process.
 */
#include "watchedprocess.h"

#include <QFile>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace korvelund::test {

namespace {

// How often the watcher looks: fine enough for commands of a few ms, coarse
// enough to leave the cores to the watched programs.
constexpr auto PollInterval = std::chrono::microseconds(500);

std::vector<QByteArray> toBytes(const QStringList& strings) {
    std::vector<QByteArray> bytes;
    for (const QString& string : strings)
        bytes.push_back(string.toLocal8Bit());
    return bytes;
}

// The result points into the buffers of `bytes`, so that vector must outlive it and stay unchanged
// until execve has run.
std::vector<char*> pointers(std::vector<QByteArray>& bytes) {
    std::vector<char*> result;
    for (QByteArray& entry : bytes)
        result.push_back(entry.data());
    // execve finds the end of both argv and envp by this null entry.
    result.push_back(nullptr);
    return result;
}

} // namespace

WatchedProcess::WatchedProcess(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment, const QString& logFile) {
    // All strings are prepared before the fork: in the child of a program with several threads,
    // allocating could block on a lock that another thread held at that moment.
    std::vector<QByteArray> argumentBytes = toBytes(QStringList{program} + arguments);
    std::vector<QByteArray> environmentBytes = toBytes(environment.toStringList());
    std::vector<char*> argv = pointers(argumentBytes);
    std::vector<char*> envp = pointers(environmentBytes);
    const QByteArray log = QFile::encodeName(logFile);
    // fork and exec by hand: the child is to die with its starter, even
    // when the starter is ended by a fatal error or a signal, and
    // posix_spawn cannot ask for that.
    const pid_t starter = getpid();
    m_pid = fork();
    if (m_pid < 0)
        qFatal("cannot start %s", argv[0]);
    if (m_pid == 0) {
        // The kernel sends this signal when the thread that forked ends, not just the whole
        // process, so that thread must live as long as the child is needed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != starter) // ended before the request took hold
            _exit(127);
        const int input = ::open("/dev/null", O_RDONLY);
        // Appending keeps what the log already holds.
        const int output = ::open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (input < 0 || output < 0)
            _exit(127);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        // execve does not search PATH, so `program` must be a path. It returns only on failure,
        // which the starter then sees as exit status 127.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

WatchedProcess::~WatchedProcess() {
    terminate();
}

bool WatchedProcess::isRunning() const {
    if (m_reaped)
        return false;
    // Zeroed, because waitid leaves si_pid at 0 while the child has not ended. WNOWAIT leaves an
    // ended child unreaped, so waitForExit() can still collect its status and usage.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

qint64 WatchedProcess::cpuNanoseconds() const {
    if (m_reaped)
        return -1;
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(m_pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return qint64(used.tv_sec) * 1000000000 + used.tv_nsec;
}

qint64 WatchedProcess::peakResidentKiB() const {
    QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A process that has ended but is not yet reaped has no VmHWM line, which gives -1 below.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

WatchedProcess::Quiet WatchedProcess::waitQuiet(qint64 startCpu, Clock::time_point since,
                                                std::chrono::milliseconds settle,
                                                Clock::time_point deadline, bool mustWake,
                                                const std::function<bool()>& ready) const {
    Quiet quiet;
    qint64 last = startCpu;
    quiet.firstActive = since;
    quiet.lastActive = since;
    // Without `mustWake`, a process that stays idle from the start counts as quiet once `settle`
    // has passed since `since`.
    bool woke = !mustWake;
    while (true) {
        const qint64 now = cpuNanoseconds();
        const Clock::time_point at = Clock::now();
        if (now < 0)
            return quiet;
        if (now != last) {
            // True only for the first growth. With a start of 5000000 and readings of 7000000 and
            // 9000000, firstActive stays at the first of them, lastActive moves to the second, and
            // cpuNanoseconds ends at 4000000.
            if (last == startCpu)
                quiet.firstActive = at;
            last = now;
            quiet.lastActive = at;
            woke = true;
        }
        quiet.cpuNanoseconds = last - startCpu;
        if (woke && at - quiet.lastActive >= settle && (!ready || ready())) {
            quiet.reached = true;
            return quiet;
        }
        // Checked after the quiet test, so one look is taken even when the deadline has already
        // passed.
        if (at > deadline)
            return quiet;
        std::this_thread::sleep_for(PollInterval);
    }
}

std::vector<WatchedProcess::Quiet>
WatchedProcess::waitAllQuiet(const std::vector<const WatchedProcess*>& processes,
                             const std::vector<qint64>& startCpu, Clock::time_point since,
                             std::chrono::milliseconds settle, Clock::time_point deadline) {
    std::vector<Quiet> quiet(processes.size());
    // `startCpu` needs one reading for each process, in the same order.
    std::vector<qint64> last = startCpu;
    for (Quiet& each : quiet)
        each.firstActive = each.lastActive = since;
    while (true) {
        bool allQuiet = true;
        const Clock::time_point at = Clock::now();
        for (size_t i = 0; i < processes.size(); ++i) {
            const qint64 now = processes[i]->cpuNanoseconds();
            // One process that can no longer be read ends the wait for all, with `reached` false
            // in every entry.
            if (now < 0)
                return quiet;
            if (now != last[i]) {
                if (last[i] == startCpu[i])
                    quiet[i].firstActive = at;
                last[i] = now;
                quiet[i].lastActive = at;
            }
            quiet[i].cpuNanoseconds = last[i] - startCpu[i];
            // One busy process holds back the whole group, and a process that was quiet may become
            // active again, so this is worked out anew in each round.
            allQuiet = allQuiet && last[i] != startCpu[i] && at - quiet[i].lastActive >= settle;
        }
        if (allQuiet) {
            for (Quiet& each : quiet)
                each.reached = true;
            return quiet;
        }
        if (at > deadline)
            return quiet;
        std::this_thread::sleep_for(PollInterval);
    }
}

// Polls, since wait4 has no timeout of its own. A timeout, a failed wait and a second call after
// reaping all return the default Ended.
WatchedProcess::Ended WatchedProcess::waitForExit(int timeoutMs) {
    Ended ended;
    if (m_reaped)
        return ended;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    rusage usage{};
    while (true) {
        const pid_t done = wait4(m_pid, &status, WNOHANG, &usage);
        if (done == m_pid)
            break;
        if (done < 0 || Clock::now() > deadline)
            return ended;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_reaped = true;
    // False after death by a signal, when status stays -1 but the usage figures are still filled
    // in.
    ended.exited = WIFEXITED(status);
    ended.status = ended.exited ? WEXITSTATUS(status) : -1;
    // Seconds and microseconds both become milliseconds: 1 s and 250000 µs give 1000 + 250 = 1250.
    ended.cpuMilliseconds = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                            (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    ended.peakResidentKiB = usage.ru_maxrss;
    ended.minorFaults = usage.ru_minflt;
    return ended;
}

void WatchedProcess::terminate() {
    if (m_reaped || m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // A child that died of SIGTERM also reports `exited` false. m_reaped tells it from one still
    // running, and only the latter gets SIGKILL.
    if (!waitForExit(1000).exited && !m_reaped) {
        ::kill(m_pid, SIGKILL);
        waitForExit(5000);
    }
}

} // namespace korvelund::test
