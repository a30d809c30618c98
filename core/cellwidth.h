#pragma once

#include <QString>

namespace korvelund {

constexpr int MinCellWidth = 1;
constexpr int MaxCellWidth = 24;

// The width field's text as a number: control characters and spaces trimmed
// from both ends, then an optional sign and decimal digits, nothing else.
// A number beyond the int range comes back as the nearest int limit (the
// width is clamped to 1..24 anyway). False for anything else.
bool parseCellWidthText(const QString& text, int* width);

} // namespace korvelund
