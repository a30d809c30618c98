#pragma once

namespace korvelund {

// A debugging aid for finding repaints on a real display: when the
// environment variable KORVELUND_PAINT_LOG names a file, every paint event
// of a widget in the application is appended to it as one line:
// "milliseconds className objectName x y width height full|part" (the
// widget's class and name, those of its parent for an unnamed viewport,
// the painted rectangle and whether it covered the whole widget). Without
// the variable it does nothing.
void logPaintsOnRequest();

} // namespace korvelund
