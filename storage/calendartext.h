#pragma once

#include "calendarsettings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace korvelund {

// The text of KALENDER.INI, UTF-8 with LF line ends, sections in a fixed
// order, closures in their own order, dates as yyyy-MM-dd:
//
//   [Kalender]
//   Bundesland=BY
//
//   [Betriebsruhe]
//   2026-12-24..2027-01-01=Betriebsruhe
//   2027-03-15=Inventur
//
// and, only when a machine differs from the default (one order at a time,
// no downtime of its own), its capacity and its own downtimes:
//
//   [Maschinen]
//   Maschine 1=2
//
//   [Stillstand]
//   2027-01-04..2027-01-08=Maschine 1|Wartung
//
// Lines starting with ";" or "#" are comments; a file written by the
// program starts with a few that explain the entries.
QByteArray calendarFileContent(const CalendarSettings& settings);

struct CalendarText {
    CalendarSettings settings; // what could be read
    QStringList problems;      // one German sentence per thing that could not be read
};

// Largest file read; a bigger one is read that far and counts as damaged.
constexpr qsizetype MaxCalendarFileBytes = 1024 * 1024;

// Reads the text; whatever does not fit the format is left out and named
// in `problems` (a line number where there is one).
CalendarText readCalendarText(QByteArrayView bytes);

} // namespace korvelund
