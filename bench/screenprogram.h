#pragma once

#include "watchedprocess.h"
#include "xtestinput.h"
#include "xvfbdisplay.h"

#include <QHash>
#include <QRect>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace korvelund::bench {

using test::WatchedProcess;
using test::XTestInput;
using test::XvfbDisplay;

// What one action cost, measured from just before its first event until the
// program had used no CPU for the settle time (and the awaited condition held).
struct Measurement {
    bool reached = false;
    double cpuMs = 0;     // the program's CPU time, all threads
    double wallMs = 0;    // from the event to the program's last CPU tick
    double xServerMs = 0; // the X server's CPU time over the same span
};

// A program shown on an X server of its own and driven through it: started
// like a user starts it (xcb, German locale, its own configuration and
// runtime folders), its window found, input sent through XTest.
class ScreenProgram {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        QString configHome;           // XDG_CONFIG_HOME
        QString geometryFile;         // KORVELUND_GEOMETRY_FILE, empty for none
        QStringList extraEnvironment; // NAME=value
    };
    ScreenProgram(XvfbDisplay& display, const Launch& launch, std::chrono::milliseconds settle);
    ~ScreenProgram();
    ScreenProgram(const ScreenProgram&) = delete;
    ScreenProgram& operator=(const ScreenProgram&) = delete;

    // From the start until the window is shown and the program is quiet:
    // what the start cost (wall time from the spawn).
    Measurement waitStarted(std::chrono::seconds limit = std::chrono::seconds(30));
    // Asks the window to close, as a window manager's close button does, and
    // waits for the end; then kills what is left.
    void close();
    // Waits for a program that ends by itself (one that quits when idle).
    WatchedProcess::Ended waitForExit(std::chrono::seconds limit);

    // Runs `action` (events through `input()`), then waits until the program
    // woke, `done` holds and the program is quiet again.
    Measurement measure(const std::function<void()>& action,
                        const std::function<bool()>& done = {});
    // Only waits until the program is quiet (after untimed preparations).
    void settle();

    XTestInput& input() { return m_input; }
    unsigned long window() const { return m_window; }
    const WatchedProcess& process() const { return *m_process; }
    std::chrono::milliseconds settleTime() const { return m_settle; }

    // Where the program laid out its named controls: run it once with the
    // geometry probe, read the file when `readyControl` is in it, close it.
    static QHash<QString, QRect> layoutOf(XvfbDisplay& display, Launch launch,
                                          const QString& readyControl,
                                          std::chrono::milliseconds settle);

private:
    XvfbDisplay& m_display;
    XTestInput m_input;
    QTemporaryDir m_runtime;
    std::chrono::milliseconds m_settle;
    QString m_program;
    WatchedProcess::Clock::time_point m_started;
    std::unique_ptr<WatchedProcess> m_process;
    unsigned long m_window = 0;
};

// The stamp of a file (inode and modification time): it changes when the
// file is replaced or written.
QByteArray fileStamp(const QString& path);

} // namespace korvelund::bench
