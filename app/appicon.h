#pragma once

#include <QIcon>

namespace korvelund {

// The program's icon (the desktop entry's), in the sizes a task bar asks
// for. Each size is read from the resources when it is first drawn, not
// when the icon is made: a window system that takes the window's icon (X11)
// reads them all as the window appears, one that goes by the desktop entry
// (Wayland) reads none, and start-up does not wait for PNG decoding.
QIcon programIcon();

} // namespace korvelund
