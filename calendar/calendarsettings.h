#pragma once

#include "publicholidays.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

namespace korvelund {

// A stretch of days the workshop is closed (Betriebsruhe, Inventur): the
// first and the last day, both included, and a short text. With a group it
// is that group's downtime (a machine's maintenance): it counts only for the
// orders of that group.
struct Closure {
    QDate first;
    QDate last;
    QString text;
    QString group = {}; // empty: the whole workshop

    // Both days valid, the first not after the last.
    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
    bool contains(QDate date) const { return date >= first && date <= last; }
    bool isDowntime() const { return !group.isEmpty(); }
    bool operator==(const Closure&) const = default;
};

// A machine (a group of the plan: the text before the "|" of its orders'
// labels): how many of its orders it runs at once. Its downtime is a
// closure naming its group (Closure::group), as the rows show it.
struct MachineSettings {
    static constexpr int DefaultCapacity = 1;
    static constexpr int MaxCapacity = 99;

    QString group;
    int capacity = DefaultCapacity;

    bool operator==(const MachineSettings&) const = default;
};

// The weekdays that are worked, one bit each: Monday is bit 0, Sunday bit 6.
using Weekdays = std::uint8_t;

// What the workshop's calendar is made of: the state whose public holidays
// count, the closures in the order they were given (a group's downtime
// among them), the weekdays worked, whether an order's duration counts its
// working days, and the machines whose capacity differs from the default
// (1). A value: a command replaces it as a whole, the store keeps it as a
// whole.
struct CalendarSettings {
    static constexpr int MaxClosures = 1000;
    static constexpr int MaxClosureTextLength = 100;
    static constexpr int MaxGroupLength = 64; // what the group field takes
    static constexpr Weekdays MondayToFriday = 0x1F;
    static constexpr Weekdays AllWeekdays = 0x7F;
    static constexpr int MaxMachines = 200;

    FederalState state = FederalState::None;
    QList<Closure> closures;
    QList<MachineSettings> machines;
    Weekdays workingWeekdays = MondayToFriday; // never none
    // "Dauer in Arbeitstagen": a moved, pushed or imported order keeps its
    // number of working days, its bar grows and shrinks over days off.
    bool durationInWorkingDays = false;

    // The machine of `group` (as sameGroup compares groups); the default
    // when none is set.
    MachineSettings machine(const QString& group) const;
    // `machine` replaces the entry of its group; one that is the default is dropped.
    void setMachine(const MachineSettings& machine);

    // Whether a weekday (1 = Monday .. 7 = Sunday, QDate::dayOfWeek) is worked.
    bool worksOn(int dayOfWeek) const {
        return dayOfWeek >= 1 && dayOfWeek <= 7 && (workingWeekdays >> (dayOfWeek - 1)) & 1;
    }
    bool operator==(const CalendarSettings&) const = default;
};

// A closure's text as it is kept: one line (control characters become
// spaces), trimmed, at most MaxClosureTextLength characters.
QString cleanClosureText(const QString& text);
// A downtime's or a machine's group as it is kept: what the group field of
// an order keeps ("|", "(" and ")" become "?", and "=", which would stand
// for the end of the group in KALENDER.INI; one line, trimmed, at most
// MaxGroupLength).
QString cleanClosureGroup(const QString& group);
// Whether a closure's group names an order's group: the same text as both
// are kept, whatever the case.
bool sameGroup(QStringView closureGroup, QStringView orderGroup);

// "Mo", "Di", … "So" for 1 .. 7.
QString weekdayShortName(int dayOfWeek);

} // namespace korvelund
