#pragma once

#include <QString>
#include <optional>

namespace korvelund {

// A decimal integer as the plan's texts write it: an optional sign and
// decimal digits, nothing else (no spaces, no other notations).
bool isDecimalText(const QString& text);

// The value of such a text, or nothing when it is not one or lies beyond
// the 32-bit range.
std::optional<int> toDecimalInt(const QString& text);

// The value of such a text held to the 32-bit range: a longer number gives
// the nearest limit. Nothing when the text is not one.
std::optional<int> toClampedDecimalInt(const QString& text);

} // namespace korvelund
