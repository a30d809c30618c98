/*
 * Drives one program on its own display by the names of its controls. A name is looked up in the
 * layout, the pointer goes to the middle of its rectangle and the program settles, so that drawing
 * the hover stays out of the cost of the click. The click or key itself then runs inside
 * measure().
 */
#include "screensession.h"

namespace korvelund::bench {

// The layout is kept by reference, so it must outlive the session.
ScreenSession::ScreenSession(const QHash<QString, QRect>& layout,
                             const ScreenProgram::Launch& launch, QSize screen,
                             std::chrono::milliseconds settle)
    : m_layout(layout)
    , m_display(screen)
    , m_program(m_display, launch, settle) {
    if (!m_program.waitStarted().reached)
        qFatal("%s did not start", qPrintable(launch.program));
    m_program.input().focus(m_program.window());
    m_program.settle();
}

void ScreenSession::pointAt(const QString& control) {
    if (!m_layout.contains(control))
        qFatal("no control %s in the layout", qPrintable(control));
    input().moveTo(m_layout.value(control).center());
    m_program.settle();
}

Measurement ScreenSession::click(const QString& control, const std::function<bool()>& done) {
    pointAt(control);
    return m_program.measure([&] { input().click(); }, done);
}

Measurement ScreenSession::key(const char* name, bool control, const std::function<bool()>& done) {
    return m_program.measure([&] { input().key(name, control); }, done);
}

Measurement ScreenSession::resize() {
    // On a 1280x800 screen the timed size is 1216x752.
    const QSize full = m_display.screen();
    const Measurement measured =
        m_program.measure([&] { input().resize(m_program.window(), full - QSize(64, 48)); });
    m_program.measure([&] { input().resize(m_program.window(), full); });
    return measured;
}

void ScreenSession::typeInto(const QString& control, const QString& text) {
    click(control);
    // The selection has to be in place before the typing, which replaces it.
    m_program.measure([&] { input().key("a", true); });
    m_program.measure([&] { input().type(text); });
}

} // namespace korvelund::bench
