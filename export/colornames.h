#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace korvelund {

// The CSS colour name of a colour code (as calendars take it, RFC 7986): the
// 16 order colours are CSS's 16 basic colours by name; any other code gets
// the nearest of them.
QString cssColorName(std::int32_t code);

// A day cell's colour as a spreadsheet shows it: the name the colour box
// shows ("clRed") for one of the 16 colours, else the cell's text as it stands.
QByteArray colorNameOfCell(const QByteArray& cellText);

// The colour code a text names: a colour box name ("clRed", any case), the
// CSS name of one of the 16 ("red"), or a decimal colour code; nothing for
// anything else.
std::optional<std::int32_t> colorCodeOfText(const QString& text);

} // namespace korvelund
