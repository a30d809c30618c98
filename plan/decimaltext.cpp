/*
 * Accepts only an optional sign followed by ASCII digits, and turns it into an int; a number out
 * of range is either refused or clamped.
 */
#include "decimaltext.h"

#include <QRegularExpression>

#include <limits>

namespace korvelund {

bool isDecimalText(const QString& text) {
    // `\z` rather than `$`, which would also let a trailing line break through.
    static const QRegularExpression decimal(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    return decimal.match(text).hasMatch();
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
    if (const std::optional<int> value = toDecimalInt(text))
        return value;
    return text.startsWith(u'-') ? std::numeric_limits<int>::min()
                                 : std::numeric_limits<int>::max();
}

} // namespace korvelund
