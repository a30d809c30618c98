#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

#include <sys/types.h>

// Xlib's own names (Display, Window, KeySym) stay out of this header: X11's
// macros clash with Qt's.
struct _XDisplay;

namespace korvelund::test {

// Input as a person makes it, through the X server's XTest extension: the
// pointer moved and clicked, keys pressed; and a window found, focused,
// resized and closed as a window manager would. Each call returns once the
// X server has taken it.
class XTestInput {
public:
    explicit XTestInput(const QString& display);
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    void moveTo(QPoint position);
    void click(); // left button down and up where the pointer is
    // One key, with Control and/or Shift held; `key` is an X key name
    // ("z", "Tab", "Delete").
    void key(const char* key, bool control = false, bool shift = false);
    // Letters, digits and spaces, one key press each.
    void type(const QString& text);

    // The shown top-level window of a process (by _NET_WM_PID), the largest
    // when there are several, 0 when none.
    unsigned long windowOf(pid_t pid);
    // How many top-level windows the process shows (a message box is one).
    int windowCountOf(pid_t pid);
    // The window's title (_NET_WM_NAME, else WM_NAME).
    QString titleOf(unsigned long window);
    // Where the window is on the screen and how large it is.
    QRect geometryOf(unsigned long window);
    void focus(unsigned long window);
    void resize(unsigned long window, QSize size);
    // Asks the window to close, as a window manager's close button does.
    void close(unsigned long window);

    // What the screen shows in `area`: a 0xRRGGBB value per pixel, row by row.
    std::vector<unsigned> pixels(const QRect& area);

private:
    void sync();
    QList<unsigned long> shownWindowsOf(pid_t pid);
    _XDisplay* m_display = nullptr;
};

} // namespace korvelund::test
