/*
 * Parses strict decimal text in two ways that share one syntax check: numbers beyond the int range
 * are either rejected or clamped to the nearest limit.
 */
#include "decimaltext.h"

#include <algorithm>
#include <limits>

namespace korvelund {

bool isDecimalText(const QString& text) {
    // An optional sign, then ASCII digits only.
    const QStringView digits =
        text.startsWith(u'+') || text.startsWith(u'-') ? QStringView(text).sliced(1) : text;
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                            [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<int> toDecimalInt(const QString& text) {
    if (!isDecimalText(text))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> toClampedDecimalInt(const QString& text) {
    if (!isDecimalText(text))
        return std::nullopt;
    // The syntax has already passed, so a failure here can only mean the number is out of range,
    // and the sign picks the limit: "-99999999999" gives the smallest int.
    if (const std::optional<int> value = toDecimalInt(text))
        return value;
    return text.startsWith(u'-') ? std::numeric_limits<int>::min()
                                 : std::numeric_limits<int>::max();
}

} // namespace korvelund
