/*
 * Puts a throwing front on toDecimalInt, so callers get either a usable number or a
 * ConversionError with a message for the user.
 */
#include "orderfields.h"

#include "decimaltext.h"
#include "planerror.h"

namespace korvelund {

int parseDecimal(const QString& text) {
    const std::optional<int> value = toDecimalInt(text);
    if (!value)
        throw ConversionError(QStringLiteral("„%1“ ist keine gültige ganze Zahl").arg(text));
    return *value;
}

int parseDuration(const QString& text) {
    return parseDecimal(text);
}

} // namespace korvelund
