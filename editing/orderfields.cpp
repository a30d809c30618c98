/*
 * Turns typed text into whole numbers, throwing ConversionError for anything else.
 */
#include "orderfields.h"

#include "planerror.h"

#include <QRegularExpression>

namespace korvelund {

int parseDecimal(const QString& text) {
    // toInt() alone would skip surrounding spaces; the anchored pattern refuses them, so " 12"
    // fails.
    static const QRegularExpression decimal(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    bool ok = false;
    const int value = decimal.match(text).hasMatch() ? text.toInt(&ok) : 0;
    // toInt() also refuses values beyond 32 bits.
    if (!ok)
        throw ConversionError(QStringLiteral("„%1“ ist keine gültige ganze Zahl").arg(text));
    return value;
}

int parseDuration(const QString& text) {
    return parseDecimal(text);
}

} // namespace korvelund
