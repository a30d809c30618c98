#pragma once

#include <QIcon>

namespace korvelund {

// The program's icon (the desktop entry's), in the sizes a task bar asks
// for. Each size is taken from the resources when it is first drawn, not
// when the icon is made: a window system that takes the window's icon (X11)
// takes them all as the window appears, one that goes by the desktop entry
// (Wayland) none. They are the PNGs' pixels, stored raw at build time, so
// that a start decodes nothing.
QIcon programIcon();

} // namespace korvelund
