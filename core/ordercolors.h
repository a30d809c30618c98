#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace korvelund {

// One of the 16 colours an order can take. The code is the colour value with
// red in the low byte, as written into the day cells.
struct OrderColor {
    const char* identifier;
    const char* description; // its German name, UTF-8: what a screen reader says ("Schwarz")
    int red;
    int green;
    int blue;
    std::int32_t code() const { return red | (green << 8) | (blue << 16); }
};

// The colour box's items, in their order: "clBlack" to "clWhite".
const std::array<OrderColor, 16>& orderColors();

// The index of the first colour whose code equals `code`, or -1.
int orderColorIndex(std::int32_t code);

// The day cell text of a colour code: signed decimal, no leading zeros.
QByteArray colorCodeText(std::int32_t code);

// The colour a day cell draws as its bar (red in the low byte), or false
// when the text draws none: only decimal digits alone (no sign) within the
// 32-bit range make a bar.
bool barColorOfText(const QByteArray& text, unsigned* rgbCode);

} // namespace korvelund
