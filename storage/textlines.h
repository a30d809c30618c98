#pragma once

#include <QList>
#include <QStringView>

namespace korvelund {

// The lines of a text as a text reader sees them: CR LF, LF or CR ends a line,
// a last line without a break still counts (a break at the very end adds no
// empty line). The views point into `text`.
QList<QStringView> textLines(QStringView text);

} // namespace korvelund
