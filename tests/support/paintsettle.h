#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTest>

namespace korvelund::test {

// Runs the event loop until no widget has painted, or asked to paint, for
// `quietMs`: what a change set going has been painted and nothing more is
// on its way. False when the paints did not stop within `limitMs`.
inline bool waitForPaintsToSettle(int quietMs = 100, int limitMs = 5000) {
    class LastPaint : public QObject {
    public:
        LastPaint() { since.start(); }
        QElapsedTimer since;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest ||
                event->type() == QEvent::UpdateLater)
                since.restart();
            return false;
        }
    } last;
    QCoreApplication::instance()->installEventFilter(&last);
    const QDeadlineTimer deadline(limitMs);
    bool settled = false;
    while (!settled && !deadline.hasExpired()) {
        QTest::qWait(5);
        settled = last.since.elapsed() >= quietMs;
    }
    QCoreApplication::instance()->removeEventFilter(&last);
    return settled;
}

} // namespace korvelund::test
