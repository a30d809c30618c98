#pragma once

#include <QColor>
#include <QList>

namespace korvelund {

// Colour contrast as WCAG 2 measures it: the relative luminance of an sRGB
// colour (0 black to 1 white) and the ratio of two (1:1 to 21:1). Text wants
// 4.5:1, a shape against its surroundings 3:1.
double relativeLuminance(const QColor& color);
double contrastRatio(const QColor& a, const QColor& b);
// The same for two relative luminances.
double luminanceContrast(double a, double b);
// The lowest contrast of `color` against any of `backgrounds` (21 for none).
double lowestContrast(const QColor& color, const QList<QColor>& backgrounds);

// `from` mixed towards `to` by `share` (0: from, 1: to), opaque.
QColor mixed(const QColor& from, const QColor& to, double share);
// The first colour on the way from `from` to `to` (in tenths) that keeps
// `minimum` contrast against every background; `to` when none does.
QColor keepingContrast(const QColor& from, const QColor& to, const QList<QColor>& backgrounds,
                       double minimum);

} // namespace korvelund
