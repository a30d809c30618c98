#include "quitwhenidle.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace korvelund {

namespace {

// A window not yet exposed has its first paint still to come; a repaint
// asked for through QWindow::requestUpdate waits on a timer of the window.
bool windowsAreQuiet(const QAbstractEventDispatcher& dispatcher) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        if (!window->isExposed() || !dispatcher.registeredTimers(window).isEmpty())
            return false;
    }
    return true;
}

double processCpuMilliseconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

} // namespace

void quitWhenIdle() {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [dispatcher] {
        if (!windowsAreQuiet(*dispatcher))
            return;
        QObject::disconnect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, nullptr, nullptr);
        std::printf("%.3f\n", processCpuMilliseconds());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

void quitWhenIdleOnRequest() {
    if (qEnvironmentVariableIsSet("KORVELUND_QUIT_WHEN_IDLE"))
        quitWhenIdle();
}

} // namespace korvelund
