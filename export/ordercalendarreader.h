#pragma once

#include "planorders.h"

#include <QByteArray>
#include <QStringList>

namespace korvelund {

// One event of a calendar file, read as an order.
struct CalendarEvent {
    PlanOrder order;       // not placed yet (row 0, no number)
    QString uid;           // the event's UID; empty when it has none
    bool hasGroup = false; // CATEGORIES named the group
    bool hasColor = false; // COLOR named one of the 16 colours
    int line = 0;          // the file's line of its BEGIN:VEVENT
};

// What a calendar file holds, checked event by event: either its events, in
// the file's order, or the faults that keep it from being taken.
struct OrderCalendarReading {
    QList<CalendarEvent> events;
    QStringList faults; // German, "Zeile 12: …" counting the file's lines

    bool ok() const { return faults.isEmpty(); }
};

// Reads an iCalendar file (RFC 5545) as Korvelund writes it and as calendar
// programs write it:
// - folded lines, CR LF or LF line ends, UTF-8 with or without a byte-order
//   mark, escaped TEXT values, quoted parameters;
// - each VEVENT of the calendar is an order: the group from the first of
//   its CATEGORIES, the name from SUMMARY ("?" when empty), the colour from
//   COLOR when that is one of the 16 colours (CSS names), else black;
// - all-day events from DTSTART to the day before DTEND (or DURATION, or the
//   one day); timed events take every day they touch, an end at midnight
//   ends the day before. A time in UTC counts in the local time zone, one
//   with a TZID or none on its own clock;
// - recurring events (RRULE, RDATE), events longer than MaxDuration days,
//   names and groups the plan's labels cannot hold ("|", "(", ")", line
//   breaks) are faults; cancelled events are left out; to-dos, journal
//   entries, alarms and time zone definitions are passed over.
// A file without any event to read (none, or cancelled ones only) is a fault
// too. Reads only.
OrderCalendarReading readOrderCalendar(const QByteArray& bytes);

// The same from the file at `path`: only a regular file is read, without
// blocking; one that cannot be read is the reading's one fault.
OrderCalendarReading readOrderCalendarFile(const QString& path);

} // namespace korvelund
