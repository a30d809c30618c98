#pragma once

#include "datetext.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace korvelund {

// An order's label: group + "|" + name + " (" + start + " - " + end + ")",
// where end is the day after the order's last day. Only group and name are
// ever read back; the dates are for the user.
QByteArray buildOrderLabel(const QString& group, const QString& name, QDate start, int duration,
                           const DateText& dates);

// Removes bytes below 33 (spaces and control characters) from both ends.
QByteArray trimControl(const QByteArray& text);
// The same for a text typed into a field (characters below 33).
QString trimControl(const QString& text);

// The group: the label before its first "|" (all of it without one), trimmed.
QByteArray labelGroup(const QByteArray& label);
// The name: at most 255 bytes after the first "|" (from the start without one),
// cut before the first "(", trimmed.
QByteArray labelName(const QByteArray& label);

// The two date texts of a label, from its last " (" to its closing ")":
// false when the label does not end in " (START - END)".
bool labelDateTexts(const QByteArray& label, QString* start, QString* end);

// What the group and name fields do to their text when they are left:
// every "(", ")" and "|" becomes "?".
QString replaceLabelMarks(const QString& text);

} // namespace korvelund
