#include "boundedtext.h"

#include <QFontMetrics>

#include <algorithm>

namespace korvelund {

namespace {

// Characters kept past where the elided text ends: shaping (kerning,
// ligatures, joining scripts) looks a few characters ahead, and what lies
// that far past the room's edge never shows.
constexpr qsizetype Lookahead = 16;

// How many characters to try first for a room `width` pixels wide.
qsizetype firstCut(const QFontMetrics& metrics, int width) {
    const qsizetype average = std::max(metrics.averageCharWidth(), 1);
    const qsizetype room = std::clamp<qsizetype>(width, 0, 1 << 24);
    return room * 5 / 4 / average + Lookahead;
}

// The length of the first `count` characters of `text`, never half of a
// surrogate pair.
qsizetype cutLength(const QString& text, qsizetype count) {
    if (count >= text.size())
        return text.size();
    if (count > 0 && text.at(count - 1).isHighSurrogate())
        ++count;
    return count;
}

qsizetype commonStart(const QString& a, const QString& b) {
    const qsizetype length = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same < length && a.at(same) == b.at(same))
        ++same;
    return same;
}

} // namespace

QString elidedToWidth(const QFontMetrics& metrics, const QString& text, int width) {
    qsizetype count = firstCut(metrics, width);
    while (true) {
        const qsizetype length = cutLength(text, count);
        if (length == text.size())
            return metrics.elidedText(text, Qt::ElideRight, width);
        const QString cut = text.left(length);
        const QString elided = metrics.elidedText(cut, Qt::ElideRight, width);
        // Else the cut fits whole (the text may fit further on), or it was
        // elided too near its end for the characters after it not to count.
        if (elided != cut && length - commonStart(elided, cut) >= Lookahead)
            return elided;
        count = std::max(length * 2, length + Lookahead);
    }
}

BoundedWidth boundedWidth(const QFontMetrics& metrics, const QString& text, int bound) {
    qsizetype count = firstCut(metrics, bound);
    while (true) {
        const qsizetype length = cutLength(text, count);
        if (length == text.size())
            return {metrics.horizontalAdvance(text), true};
        const int width = metrics.horizontalAdvance(text.left(length));
        if (width > bound)
            return {width, false};
        count = std::max(length * 2, length + Lookahead);
    }
}

} // namespace korvelund
