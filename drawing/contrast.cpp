/*
 * Measures how well colours stand out from each other and blends one towards another until it does
 * so well enough. Channels are turned into linear light, weighted into a luminance and compared as
 * a ratio; keepingContrast runs that chain for each blend it tries.
 */
#include "contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvelund {

namespace {

// The linear light of an sRGB channel value 0..255, looked up.
double linearChannel(int value) {
    // Built on the first call and kept, so that the costly pow runs once per channel value.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> result{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            result[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return result;
    }();
    return table[size_t(std::clamp(value, 0, 255))];
}

} // namespace

double relativeLuminance(const QColor& color) {
    return 0.2126 * linearChannel(color.red()) + 0.7152 * linearChannel(color.green()) +
           0.0722 * linearChannel(color.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
    return luminanceContrast(relativeLuminance(a), relativeLuminance(b));
}

double luminanceContrast(double a, double b) {
    // The lighter one goes on top, so the order of the arguments does not matter; black and white
    // give 1.05 / 0.05 = 21, the highest ratio there is.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double lowestContrast(const QColor& color, const QList<QColor>& backgrounds) {
    double lowest = 21;
    for (const QColor& background : backgrounds)
        lowest = std::min(lowest, contrastRatio(color, background));
    return lowest;
}

QColor mixed(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

QColor keepingContrast(const QColor& from, const QColor& to, const QList<QColor>& backgrounds,
                       double minimum) {
    // Step 0 tries `from` unmixed and step 10 `to` itself. Without backgrounds the contrast counts
    // as 21, so `from` passes at once for any minimum up to that.
    for (int step = 0; step <= 10; ++step) {
        const QColor candidate = mixed(from, to, step / 10.0);
        if (lowestContrast(candidate, backgrounds) >= minimum)
            return candidate;
    }
    return to;
}

} // namespace korvelund
