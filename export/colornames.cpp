/*
 * Translates between colour codes, colour box names and CSS names, using the list from
 * orderColors() for each direction. A code becomes a CSS name by its nearest listed colour, while
 * a cell gets a box name only on an exact match.
 */
#include "colornames.h"

#include "decimaltext.h"
#include "ordercolors.h"

#include <limits>

namespace korvelund {

namespace {

// "clRed" is CSS's "red", and so on for all 16.
QString cssNameOf(const OrderColor& color) {
    return QString::fromLatin1(color.identifier).mid(2).toLower();
}

} // namespace

QString cssColorName(std::int32_t code) {
    // Red sits in the lowest byte, so 255 is pure red and 16711680 (0xFF0000) pure blue; bits
    // above the third byte are ignored.
    const int red = code & 0xFF;
    const int green = (code >> 8) & 0xFF;
    const int blue = (code >> 16) & 0xFF;
    const OrderColor* nearest = nullptr;
    int nearestDistance = std::numeric_limits<int>::max();
    for (const OrderColor& color : orderColors()) {
        const int distance = (color.red - red) * (color.red - red) +
                             (color.green - green) * (color.green - green) +
                             (color.blue - blue) * (color.blue - blue);
        // The strict comparison lets the earlier colour in the list win a tie. An exact match has
        // distance 0 and cannot be displaced.
        if (distance < nearestDistance) {
            nearest = &color;
            nearestDistance = distance;
        }
    }
    return cssNameOf(*nearest);
}

QByteArray colorNameOfCell(const QByteArray& cellText) {
    const std::optional<int> code = toDecimalInt(QString::fromLatin1(cellText));
    // A text that is no number takes the same path as an unlisted code: the cell's text goes back
    // unchanged.
    const int index = code ? orderColorIndex(*code) : -1;
    if (index < 0)
        return cellText;
    return orderColors()[size_t(index)].identifier;
}

std::optional<std::int32_t> colorCodeOfText(const QString& text) {
    for (const OrderColor& color : orderColors()) {
        if (text.compare(QString::fromLatin1(color.identifier), Qt::CaseInsensitive) == 0 ||
            text.compare(cssNameOf(color), Qt::CaseInsensitive) == 0)
            return color.code();
    }
    // The call to itself goes one level deep, because "gray" no longer equals "grey".
    if (text.compare(QStringLiteral("grey"), Qt::CaseInsensitive) == 0)
        return colorCodeOfText(QStringLiteral("gray"));
    return toDecimalInt(text);
}

} // namespace korvelund
