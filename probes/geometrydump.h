#pragma once

class QWidget;

namespace korvelund {

// A debugging aid for scripted tests on a real display, where Qt's controls
// are no windows of their own and so invisible to X tools: when the
// environment variable KORVELUND_GEOMETRY_FILE names a file, the window
// writes into it, each time its layout has settled, one line per named
// control: "objectName x y width height" in screen coordinates (logical
// pixels). Without the variable it does nothing.
void writeGeometryOnRequest(QWidget* window);

} // namespace korvelund
