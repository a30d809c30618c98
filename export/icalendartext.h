#pragma once

#include <QByteArray>
#include <QString>

namespace korvelund {

// A TEXT value as a calendar file writes it: backslash, semicolon, comma and
// line breaks escaped, other control characters left out; UTF-8.
QByteArray calendarText(const QString& text);

// One content line, folded after at most 75 octets (a continuation line
// starts with a space) without splitting a UTF-8 sequence, each physical
// line ended by CR LF.
QByteArray foldedContentLine(const QByteArray& line);

} // namespace korvelund
