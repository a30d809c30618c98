#pragma once

#include "watchedprocess.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace korvelund::test {

// A virtual X server of its own (Xvfb) with one screen of a fixed size,
// reachable only through its local socket; stopped with the object.
class XvfbDisplay {
public:
    explicit XvfbDisplay(QSize screen);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", for DISPLAY.
    QString name() const { return m_name; }
    QSize screen() const { return m_screen; }
    // The X server's own CPU time: it composes what the programs draw.
    qint64 cpuNanoseconds() const { return m_server->cpuNanoseconds(); }

private:
    QTemporaryDir m_dir;
    QSize m_screen;
    QString m_name;
    std::unique_ptr<WatchedProcess> m_server;
};

} // namespace korvelund::test
