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

// What the workshop's calendar is made of: the state whose public holidays
// count, and the closures in the order they were given. A value: a command
// replaces it as a whole, the store keeps it as a whole.
struct CalendarSettings {
    static constexpr int MaxClosures = 1000;
    static constexpr int MaxClosureTextLength = 100;

    FederalState state = FederalState::None;
    QList<Closure> closures;

    bool operator==(const CalendarSettings&) const = default;
};

// A closure's text as it is kept: one line (control characters become
// spaces), trimmed, at most MaxClosureTextLength characters.
QString cleanClosureText(const QString& text);

} // namespace korvelund
