#pragma once

#include <QDate>
#include <QString>

namespace korvelund {

// The five order edit fields of the window, as plain values.
struct OrderFields {
    QString group;      // edtOrderKind text
    QString name;       // edtOrderName text
    QDate start;        // dtpOrderStart date (invalid = no date)
    QString duration;   // edtOrderDuration text
    int colorIndex = 0; // cbxOrderColor selected item (index into orderColors())
};

// A decimal integer: an optional sign and digits, nothing else (no spaces, no
// hex), within 32 bits; throws ConversionError quoting the text otherwise.
int parseDecimal(const QString& text);

// The duration field's text as a decimal integer (optional sign, digits,
// nothing else); throws ConversionError quoting the text.
int parseDuration(const QString& text);

} // namespace korvelund
