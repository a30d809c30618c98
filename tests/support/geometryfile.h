#pragma once

#include <QHash>
#include <QRect>
#include <QString>

namespace korvelund::test {

// The controls' rectangles in the file the program writes when
// KORVELUND_GEOMETRY_FILE names one (probes/geometrydump.h): one line
// "objectName x y width height" per control, in screen coordinates. Empty
// when the file cannot be read.
QHash<QString, QRect> readGeometryFile(const QString& path);

} // namespace korvelund::test
