#pragma once

#include "publicholidays.h"

#include <QDate>
#include <QList>
#include <QString>

namespace korvelund {

// A stretch of days the workshop is closed (Betriebsruhe, Inventur): the
// first and the last day, both included, and a short text.
struct Closure {
    QDate first;
    QDate last;
    QString text;

    // Both days valid, the first not after the last.
    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
    bool contains(QDate date) const { return date >= first && date <= last; }
    bool operator==(const Closure&) const = default;
};

// A machine (a group of the plan: the text before the "|" of its orders'
// labels): how many of its orders it runs at once, and the days it stands
// still on its own (Wartung), besides the workshop's closures.
struct MachineSettings {
    static constexpr int DefaultCapacity = 1;
    static constexpr int MaxCapacity = 99;
    static constexpr int MaxGroupLength = 100;

    QString group;
    int capacity = DefaultCapacity;
    QList<Closure> downtimes;

    bool operator==(const MachineSettings&) const = default;
};

// What the workshop's calendar is made of: the state whose public holidays
// count, the closures in the order they were given, and the machines that
// differ from the default (a capacity of 1, no downtime). A value: a command
// replaces it as a whole, the store keeps it as a whole.
struct CalendarSettings {
    static constexpr int MaxClosures = 1000;
    static constexpr int MaxClosureTextLength = 100;
    static constexpr int MaxMachines = 200;

    FederalState state = FederalState::None;
    QList<Closure> closures;
    QList<MachineSettings> machines;

    // The machine of `group` (letter case ignored); the default when none is set.
    MachineSettings machine(const QString& group) const;
    // `machine` replaces the entry of its group; one that is the default is dropped.
    void setMachine(const MachineSettings& machine);

    bool operator==(const CalendarSettings&) const = default;
};

// A machine's group as it is kept: one line without "|" (which ends a group
// in a label), trimmed, at most MachineSettings::MaxGroupLength characters.
QString cleanMachineGroup(QStringView group);

// A closure's text as it is kept: one line (control characters become
// spaces), trimmed, at most MaxClosureTextLength characters.
QString cleanClosureText(const QString& text);

} // namespace korvelund
