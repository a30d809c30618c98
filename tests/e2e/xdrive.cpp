// xdrive COMMAND ...: the end-to-end test's hands on the X server, through
// the same Xvfb and XTest driver as bench_screen. The display is $DISPLAY,
// the controls' places come from $KORVELUND_GEOMETRY_FILE.
//   display WIDTHxHEIGHT  starts an X server of its own, prints its name
//                         (":N") and keeps it until this process is ended
//   window PID SECONDS    waits for the process's window, prints its id
//   title WINDOW          prints the window's title
//   focus WINDOW          gives the window the keyboard focus
//   click CONTROL         a left click in the middle of a named control
//   key [ctrl+][shift+]KEY  one key ("a", "Tab"), with modifiers held
//   type TEXT             letters, digits and spaces, one key press each
//   close WINDOW          asks the window to close, as a window manager's
//                         close button does (there is none on Xvfb)
//   count CONTROL #RRGGBB...  prints how many pixels of each colour the
//                         named control shows on the screen, one line each
#include "geometryfile.h"
#include "xtestinput.h"
#include "xvfbdisplay.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace korvelund::test;

namespace {

int usage() {
    std::fprintf(stderr, "usage: xdrive display WxH | window PID SECONDS | title WINDOW | "
                         "focus WINDOW | click CONTROL | key [ctrl+][shift+]KEY | type TEXT | "
                         "close WINDOW | count CONTROL #RRGGBB...\n");
    return 2;
}

int fail(const QString& why) {
    std::fprintf(stderr, "xdrive: %s\n", qPrintable(why));
    return 1;
}

// Runs the X server until a signal asks this process to end, then stops it.
int keepDisplay(const QString& size) {
    const QStringList sides = size.split(u'x');
    if (sides.size() != 2 || sides[0].toInt() <= 0 || sides[1].toInt() <= 0)
        return usage();
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    XvfbDisplay display(QSize(sides[0].toInt(), sides[1].toInt()));
    std::printf("%s\n", qPrintable(display.name()));
    std::fflush(stdout);
    int received = 0;
    sigwait(&ending, &received);
    return 0;
}

unsigned long windowId(const QString& text) {
    bool ok = false;
    const unsigned long id = text.toULong(&ok, 0);
    return ok ? id : 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3)
        return usage();
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QString argument = QString::fromLocal8Bit(argv[2]);
    if (command == u"display")
        return keepDisplay(argument);

    XTestInput input(qEnvironmentVariable("DISPLAY"));
    if (command == u"window" && argc == 4) {
        const pid_t pid = argument.toInt();
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        while (std::chrono::steady_clock::now() < deadline) {
            if (const unsigned long window = input.windowOf(pid)) {
                std::printf("%lu\n", window);
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return fail(QStringLiteral("no window of process %1").arg(pid));
    }
    if (command == u"title" || command == u"focus" || command == u"close") {
        const unsigned long window = windowId(argument);
        if (!window)
            return usage();
        if (command == u"title")
            std::printf("%s\n", input.titleOf(window).toUtf8().constData());
        else if (command == u"focus")
            input.focus(window);
        else
            input.close(window);
        return 0;
    }
    if (command == u"click") {
        const QString file = qEnvironmentVariable("KORVELUND_GEOMETRY_FILE");
        const QHash<QString, QRect> controls = readGeometryFile(file);
        if (!controls.contains(argument))
            return fail(QStringLiteral("no control %1 in %2").arg(argument, file));
        input.moveTo(controls.value(argument).center());
        input.click();
        return 0;
    }
    if (command == u"key") {
        QString key = argument;
        bool control = false;
        bool shift = false;
        for (bool more = true; more;) {
            more = false;
            if (key.startsWith(QLatin1String("ctrl+"))) {
                control = more = true;
                key.remove(0, 5);
            } else if (key.startsWith(QLatin1String("shift+"))) {
                shift = more = true;
                key.remove(0, 6);
            }
        }
        input.key(key.toLatin1().constData(), control, shift);
        return 0;
    }
    if (command == u"count") {
        const QString file = qEnvironmentVariable("KORVELUND_GEOMETRY_FILE");
        const QHash<QString, QRect> controls = readGeometryFile(file);
        if (!controls.contains(argument))
            return fail(QStringLiteral("no control %1 in %2").arg(argument, file));
        const std::vector<unsigned> shown = input.pixels(controls.value(argument));
        for (int i = 3; i < argc; ++i) {
            bool ok = false;
            const unsigned colour = QString::fromLatin1(argv[i]).mid(1).toUInt(&ok, 16);
            if (!ok || argv[i][0] != '#')
                return usage();
            std::printf("%ld\n", long(std::count(shown.begin(), shown.end(), colour)));
        }
        return 0;
    }
    if (command == u"type") {
        input.type(argument);
        return 0;
    }
    return usage();
}
