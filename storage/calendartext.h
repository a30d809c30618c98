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
//   Arbeitstage=Mo,Di,Mi,Do,Fr,Sa
//   DauerInArbeitstagen=ja
//
//   [Betriebsruhe]
//   2026-12-24..2027-01-01=Betriebsruhe
//   2027-03-15=Inventur
//   Presse|2027-03-10..2027-03-12=Wartung
//
// "Arbeitstage" and "DauerInArbeitstagen" are written only when they differ
// from the defaults (Monday to Friday, no), so that a file of a plan without
// them reads as before. A closure with "group|" in front is that group's
// downtime.
//
// and, only when a machine runs more than one order at a time, its
// capacity (its downtime is a closure of its group, above):
//
//   [Maschinen]
//   Presse=2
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
