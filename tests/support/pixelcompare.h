#pragma once

#include <QImage>

namespace korvelund::test {

// How many pixels two pictures differ in; pictures of different sizes differ
// everywhere.
inline int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

} // namespace korvelund::test
