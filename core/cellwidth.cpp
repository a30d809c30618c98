/*
 * Turns the width field's text into an int, leaving the caller's value untouched when parsing
 * fails.
 */
#include "cellwidth.h"

#include "decimaltext.h"
#include "orderlabel.h"

namespace korvelund {

bool parseCellWidthText(const QString& text, int* width) {
    const std::optional<int> value = toClampedDecimalInt(trimControl(text));
    if (value)
        *width = *value;
    return value.has_value();
}

} // namespace korvelund
