/*
 * Plays the user on an X display: it sends fake mouse and key events through the XTest extension
 * and reads back windows, titles and pixels. Window ids come from shownWindowsOf(), which matches
 * top-level windows to a process id, and are then passed to focus(), geometryOf(), resize() or
 * close(). Key events go to the window with the input focus, so focus() comes before key() and
 * type(). Input methods end with sync(), which waits for the X server but not for the program to
 * react.
 */
#include "xtestinput.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace korvelund::test {

XTestInput::XTestInput(const QString& display) {
    m_display = XOpenDisplay(display.toLatin1().constData());
    if (!m_display)
        qFatal("cannot open the X display %s", qPrintable(display));
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
        qFatal("the X server %s has no XTest extension", qPrintable(display));
}

XTestInput::~XTestInput() {
    XCloseDisplay(m_display);
}

void XTestInput::sync() {
    // Sends the buffered requests and waits until the server has processed them. False keeps
    // events already queued.
    XSync(m_display, False);
}

void XTestInput::moveTo(QPoint position) {
    // Screen -1 means the one the pointer is on. The last argument of the XTest calls is a delay
    // in milliseconds, and CurrentTime is 0, so nothing is delayed.
    XTestFakeMotionEvent(m_display, -1, position.x(), position.y(), CurrentTime);
    sync();
}

void XTestInput::click() {
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    sync();
}

// `key` is an X keysym name such as "space" or "a". The key code does not tell which shift level
// the symbol is on, so the caller must ask for `shift` itself.
void XTestInput::key(const char* key, bool control, bool shift) {
    const KeySym symbol = XStringToKeysym(key);
    const KeyCode code = XKeysymToKeycode(m_display, symbol);
    if (symbol == NoSymbol || code == 0)
        qFatal("no key %s on this X server", key);
    const KeyCode controlCode = XKeysymToKeycode(m_display, XK_Control_L);
    const KeyCode shiftCode = XKeysymToKeycode(m_display, XK_Shift_L);
    // Modifiers go down before the key and up after it, in reverse order, so none stays pressed
    // for the next call.
    if (control)
        XTestFakeKeyEvent(m_display, controlCode, True, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(m_display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(m_display, shiftCode, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(m_display, controlCode, False, CurrentTime);
    sync();
}

// Handles spaces and characters whose keysym name is the character itself, such as plain letters
// and digits. "Ab 7" becomes a with shift, b, space, 7. Punctuation has names in words, so it ends
// in key()'s fatal error.
void XTestInput::type(const QString& text) {
    for (const QChar character : text) {
        if (character == u' ') {
            key("space");
            continue;
        }
        const char name[2] = {character.toLower().toLatin1(), 0};
        key(name, false, character.isUpper());
    }
}

QList<unsigned long> XTestInput::shownWindowsOf(pid_t pid) {
    const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    QList<unsigned long> shown;
    // Lists only direct children of the root; a window that a window manager has put inside a
    // frame is not looked at.
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Xlib returns format 32 items as unsigned long, even where that is 64 bits wide, hence
        // the cast to that type.
        if (XGetWindowProperty(m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data && items == 1 && format == 32 &&
            static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
            shown.append(children[i]);
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return shown;
}

// Picks the largest shown window by area, so a 1200x700 main window (840000) wins over a 200x100
// popup (20000). Returns 0 when the process shows none.
unsigned long XTestInput::windowOf(pid_t pid) {
    unsigned long found = 0;
    long largest = 0;
    for (const unsigned long window : shownWindowsOf(pid)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_display, window, &attributes) &&
            long(attributes.width) * attributes.height > largest) {
            found = window;
            largest = long(attributes.width) * attributes.height;
        }
    }
    return found;
}

int XTestInput::windowCountOf(pid_t pid) {
    return static_cast<int>(shownWindowsOf(pid).size());
}

QString XTestInput::titleOf(unsigned long window) {
    const auto property = [&](Atom name, Atom type) {
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        QByteArray value;
        // The length counts 32-bit units, so 1024 reads at most 4096 bytes of a title.
        if (XGetWindowProperty(m_display, window, name, 0, 1024, False, type, &actual, &format,
                               &items, &after, &data) == Success &&
            data && format == 8)
            value = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(items));
        if (data)
            XFree(data);
        return value;
    };
    const QByteArray utf8 = property(XInternAtom(m_display, "_NET_WM_NAME", False),
                                     XInternAtom(m_display, "UTF8_STRING", False));
    // A null array means the UTF-8 title could not be read; the older WM_NAME is then taken as
    // Latin-1.
    return utf8.isNull() ? QString::fromLatin1(property(XA_WM_NAME, XA_STRING))
                         : QString::fromUtf8(utf8);
}

// The window must be viewable, or the server answers with an error.
void XTestInput::focus(unsigned long window) {
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    sync();
}

QRect XTestInput::geometryOf(unsigned long window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, so the window's own origin is
    // translated to root coordinates, the ones moveTo() works with in a single-screen display.
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void XTestInput::resize(unsigned long window, QSize size) {
    XResizeWindow(m_display, window, static_cast<unsigned>(size.width()),
                  static_cast<unsigned>(size.height()));
    sync();
}

// Asks as a window manager's close button does, so the program can still save, ask or refuse. With
// no event mask, the message goes to the client that created the window.
void XTestInput::close(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    sync();
}

// Reads the root window, so the result is what the screen shows there, including other windows on
// top. `area` must lie within the screen. Pixels come row by row as 0xRRGGBB, with (x, y) at index
// y * width + x.
std::vector<unsigned> XTestInput::pixels(const QRect& area) {
    std::vector<unsigned> result;
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), area.x(), area.y(),
                              unsigned(area.width()), unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return result;
    // Each channel where the visual's mask puts it, scaled to eight bits.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        // A zero mask has no lowest set bit, and the loop below would never end.
        if (!mask)
            return 0u;
        int shift = 0;
        while (!(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        // With mask 0xF800 the shift is 11 and the mask becomes 31, so a channel value of 16 gives
        // 16 * 255 / 31 = 131, and 31 gives 255.
        return unsigned(((pixel >> shift) & mask) * 255 / mask);
    };
    result.reserve(size_t(area.width()) * size_t(area.height()));
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            result.push_back(channel(pixel, image->red_mask) << 16 |
                             channel(pixel, image->green_mask) << 8 |
                             channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return result;
}

} // namespace korvelund::test
