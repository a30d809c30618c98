#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace korvelund::test {

// WCAG 2's contrast of two colours, 1:1 to 21:1, worked out here on its own
// for the tests that measure what the painter drew: a shape wants 3:1
// against what lies behind it, text 4.5:1.
inline double wcagContrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& color) {
        const auto linear = [](int value) {
            const double c = value / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) +
               0.0722 * linear(color.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace korvelund::test
