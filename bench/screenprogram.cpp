/*
 * Runs a program on a given X server and measures what its start or an action costs, from the CPU
 * counters of both processes. The constructor spawns the program; waitStarted() comes next, since
 * it finds the window that close() asks to close. After that measure() reads the counters, runs
 * the action and waits for quiet. Wall times end at the program's last activity, so the settle
 * time spent confirming the quiet is not in them.
 */
#include "screenprogram.h"

#include "geometryfile.h"
#include "testfiles.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <thread>

namespace korvelund::bench {

namespace {

using Clock = WatchedProcess::Clock;

double milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

QProcessEnvironment environmentFor(const XvfbDisplay& display, const ScreenProgram::Launch& launch,
                                   const QString& runtimeFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Settings of the calling shell must not change how the program runs. keys() returns a list of
    // its own, so removing entries inside the loop is fine.
    for (const QString& name : environment.keys()) {
        if (name.startsWith(QLatin1String("KORVELUND_")) || name.startsWith(QLatin1String("QT_")))
            environment.remove(name);
    }
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), launch.configHome);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    if (!launch.geometryFile.isEmpty())
        environment.insert(QStringLiteral("KORVELUND_GEOMETRY_FILE"), launch.geometryFile);
    // Inserted last, so an entry can override what is set above. Only the first "=" splits:
    // "A=b=c" sets A to "b=c".
    for (const QString& entry : launch.extraEnvironment)
        environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    return environment;
}

} // namespace

QByteArray fileStamp(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // The inode tells a file replaced by renaming another over it even when both carry the same
    // time.
    return QByteArray::number(qulonglong(status.st_ino)) + ':' +
           QByteArray::number(qlonglong(status.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(status.st_mtim.tv_nsec));
}

ScreenProgram::ScreenProgram(XvfbDisplay& display, const Launch& launch,
                             std::chrono::milliseconds settle)
    : m_display(display)
    , m_input(display.name())
    , m_settle(settle)
    , m_program(launch.program) {
    // A runtime folder has to be accessible to its owner alone; programs may complain about or
    // refuse one that is not.
    QFile::setPermissions(m_runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Read before the spawn, so that the cost of spawning is part of the start's wall time.
    m_started = Clock::now();
    m_process = std::make_unique<WatchedProcess>(launch.program, launch.arguments,
                                                 environmentFor(display, launch, m_runtime.path()),
                                                 m_runtime.filePath(QStringLiteral("output.log")));
}

ScreenProgram::~ScreenProgram() {
    close();
}

Measurement ScreenProgram::waitStarted(std::chrono::seconds limit) {
    // The program's CPU time is counted from 0, its whole life; the X server was running before,
    // so its share is a difference.
    const qint64 xStart = m_display.cpuNanoseconds();
    const auto quiet = m_process->waitQuiet(0, m_started, m_settle, m_started + limit, true, [&] {
        // Stores the window as a side effect of the condition; 0 means that none is there yet.
        m_window = m_input.windowOf(m_process->pid());
        return m_window != 0;
    });
    Measurement measured;
    measured.reached = quiet.reached;
    measured.cpuMs = quiet.cpuNanoseconds / 1e6;
    measured.wallMs = milliseconds(quiet.lastActive - m_started);
    measured.xServerMs = (m_display.cpuNanoseconds() - xStart) / 1e6;
    // A message at start (a plan the program finds fault with) would take
    // the clicks and the time meant for the window.
    if (measured.reached && m_input.windowCountOf(m_process->pid()) > 1)
        qFatal("%s shows a second window (a message?) at start", qPrintable(m_program));
    // Only a warning: the caller gets `reached` false and decides, with the program's output in
    // the log to explain it.
    if (!measured.reached) {
        qWarning("the program did not come to rest with a window: %s",
                 test::readBytes(m_runtime.filePath(QStringLiteral("output.log"))).constData());
    }
    return measured;
}

// May be called again, and the destructor does: once the program has ended nothing happens.
void ScreenProgram::close() {
    if (!m_process || !m_process->isRunning())
        return;
    // Without a known window nothing asks the program to end, so the wait below can use up its
    // five seconds before the program is terminated.
    if (m_window)
        m_input.close(m_window);
    m_process->waitForExit(5000);
    m_process->terminate();
}

WatchedProcess::Ended ScreenProgram::waitForExit(std::chrono::seconds limit) {
    const WatchedProcess::Ended ended =
        m_process->waitForExit(int(std::chrono::milliseconds(limit).count()));
    // A timeout and a nonzero exit status both end the benchmark here, so a caller that gets a
    // result has a clean exit.
    if (!ended.exited || ended.status != 0)
        qFatal("%s did not end by itself: %s", qPrintable(m_program),
               test::readBytes(m_runtime.filePath(QStringLiteral("output.log"))).constData());
    return ended;
}

Measurement ScreenProgram::measure(const std::function<void()>& action,
                                   const std::function<bool()>& done) {
    // The counters are read before the action, so work the program does while events are still
    // being sent counts too.
    const qint64 cpuStart = m_process->cpuNanoseconds();
    const qint64 xStart = m_display.cpuNanoseconds();
    const auto start = Clock::now();
    action();
    const auto quiet = m_process->waitQuiet(cpuStart, start, m_settle,
                                            start + std::chrono::seconds(10), true, done);
    Measurement measured;
    measured.reached = quiet.reached;
    measured.cpuMs = quiet.cpuNanoseconds / 1e6;
    measured.wallMs = milliseconds(quiet.lastActive - start);
    measured.xServerMs = (m_display.cpuNanoseconds() - xStart) / 1e6;
    return measured;
}

void ScreenProgram::settle() {
    const qint64 cpu = m_process->cpuNanoseconds();
    const auto start = Clock::now();
    // Passes false where measure() passes true: preparations need not have woken the program, and
    // waiting for activity that never comes would use up the ten seconds.
    m_process->waitQuiet(cpu, start, m_settle, start + std::chrono::seconds(10), false);
}

QHash<QString, QRect> ScreenProgram::layoutOf(XvfbDisplay& display, Launch launch,
                                              const QString& readyControl,
                                              std::chrono::milliseconds settle) {
    // Declared before the program, so it is destroyed after it: the folder stays until the program
    // has closed.
    QTemporaryDir dir;
    launch.geometryFile = dir.filePath(QStringLiteral("geometry"));
    ScreenProgram program(display, launch, settle);
    QHash<QString, QRect> controls;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // Polls every 20 ms for up to 30 seconds; an earlier state of the file without `readyControl`
    // is read again.
    while (!controls.contains(readyControl) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        controls = test::readGeometryFile(launch.geometryFile);
    }
    if (!controls.contains(readyControl))
        qFatal("%s wrote no layout with %s", qPrintable(launch.program), qPrintable(readyControl));
    // The measurement is dropped; the call is needed to find the window, so that the destructor
    // can close it properly.
    program.waitStarted();
    return controls;
}

} // namespace korvelund::bench
