#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace korvelund::bench {

// Sleeps in the event loop until `done` or five seconds have passed, woken by
// `signal`: a busy loop would take the cores the server needs.
template <typename Sender, typename Signal, typename Done>
bool waitFor(const Sender* sender, Signal signal, Done done) {
    const QDeadlineTimer deadline(5000);
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    QTimer timeout;
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (!done() && !deadline.hasExpired()) {
        timeout.start(static_cast<int>(deadline.remainingTime()));
        loop.exec();
    }
    return done();
}

} // namespace korvelund::bench
