#pragma once

#include "screenprogram.h"

#include <QHash>
#include <QRect>

#include <functional>

namespace korvelund::bench {

// A program on a display of its own, started and quiet, the keyboard focus
// on its window, its controls found by name in the layout it wrote. Each
// action waits until the program is quiet again; those that return a
// Measurement are the timed ones.
class ScreenSession {
public:
    ScreenSession(const QHash<QString, QRect>& layout, const ScreenProgram::Launch& launch,
                  QSize screen, std::chrono::milliseconds settle);

    ScreenProgram& program() { return m_program; }
    XTestInput& input() { return m_program.input(); }

    // The pointer onto a control, then quiet (its hover drawn): untimed.
    void pointAt(const QString& control);
    // A click on a control: the pointer moved there first (untimed).
    Measurement click(const QString& control, const std::function<bool()>& done = {});
    Measurement key(const char* name, bool control, const std::function<bool()>& done = {});
    // The window made a little smaller than the screen (timed), then given
    // its size back (untimed), so that the controls stay where they were.
    Measurement resize();
    // Selects the text of a line edit and types over it (untimed).
    void typeInto(const QString& control, const QString& text);

private:
    const QHash<QString, QRect>& m_layout;
    XvfbDisplay m_display;
    ScreenProgram m_program;
};

} // namespace korvelund::bench
