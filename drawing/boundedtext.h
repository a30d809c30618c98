#pragma once

#include <QString>

#include <limits>

class QFontMetrics;

namespace korvelund {

// A label's text measured and elided by what can show, so that a label of
// 800 characters in a room for 110 is not laid out in full: the text is cut
// first, at an upper bound of the characters that fit (about a room's worth
// of the font's average characters and some more, twice as many when that
// still fits), and only the cut is shaped.

// `text` as QFontMetrics::elidedText(text, Qt::ElideRight, width) gives it:
// whole when it fits, else cut and ending in "…".
QString elidedToWidth(const QFontMetrics& metrics, const QString& text, int width);

struct BoundedWidth {
    int width = 0;
    bool whole = true; // false: the width of a start of the text, wider than the bound
};
// The width of `text` when it is at most `bound`; else the width of a start
// of it that is wider than `bound` already.
BoundedWidth boundedWidth(const QFontMetrics& metrics, const QString& text,
                          int bound = std::numeric_limits<int>::max());

} // namespace korvelund
