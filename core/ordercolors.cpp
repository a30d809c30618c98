/*
 * Holds the fixed list of order colours and converts between its indexes, colour codes and the
 * text of day cells. Reading a cell for painting accepts any number in range, whether or not the
 * list has that colour.
 */
#include "ordercolors.h"

#include "decimaltext.h"

namespace korvelund {

const std::array<OrderColor, 16>& orderColors() {
    // The position is what colorIndex in the order fields means, and new orders count on white
    // being last, so the order of the entries matters.
    static const std::array<OrderColor, 16> colors{{
        {"clBlack", "Schwarz", 0, 0, 0},
        {"clMaroon", "Dunkelrot", 128, 0, 0},
        {"clGreen", "Grün", 0, 128, 0},
        {"clOlive", "Olivgrün", 128, 128, 0},
        {"clNavy", "Marineblau", 0, 0, 128},
        {"clPurple", "Violett", 128, 0, 128},
        {"clTeal", "Blaugrün", 0, 128, 128},
        {"clGray", "Grau", 128, 128, 128},
        {"clSilver", "Silbergrau", 192, 192, 192},
        {"clRed", "Rot", 255, 0, 0},
        {"clLime", "Hellgrün", 0, 255, 0},
        {"clYellow", "Gelb", 255, 255, 0},
        {"clBlue", "Blau", 0, 0, 255},
        {"clFuchsia", "Magenta", 255, 0, 255},
        {"clAqua", "Türkis", 0, 255, 255},
        {"clWhite", "Weiß", 255, 255, 255},
    }};
    return colors;
}

int orderColorIndex(std::int32_t code) {
    const auto& colors = orderColors();
    for (size_t i = 0; i < colors.size(); ++i) {
        if (colors[i].code() == code)
            return static_cast<int>(i);
    }
    return -1;
}

QByteArray colorCodeText(std::int32_t code) {
    return QByteArray::number(code);
}

bool barColorOfText(const QByteArray& text, unsigned* rgbCode) {
    // The number grammar, without its sign.
    if (text.isEmpty() || text.front() < '0' || text.front() > '9')
        return false;
    // Up to nine digits always fit: read them here, without a QString (every
    // painted run of a bar asks).
    if (text.size() <= 9) {
        // The largest value here is 999999999, well within 32 bits. Leading zeros do no harm:
        // "0255" gives 255.
        unsigned value = 0;
        for (const char digit : text) {
            if (digit < '0' || digit > '9')
                return false;
            value = value * 10 + unsigned(digit - '0');
        }
        *rgbCode = value;
        return true;
    }
    // Ten or more digits need the range check: "2147483647" is still a colour, "2147483648" is
    // none. On false, rgbCode keeps its old value.
    const std::optional<int> value = toDecimalInt(QString::fromLatin1(text));
    if (!value)
        return false;
    *rgbCode = static_cast<unsigned>(*value);
    return true;
}

} // namespace korvelund
