#pragma once

#include <QDate>

namespace korvelund {

class WorkCalendar;

// An order's days from its first to its last, both included.
struct DayRange {
    QDate first;
    QDate last;

    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
    int days() const { return isValid() ? int(first.daysTo(last)) + 1 : 0; }
    bool operator==(const DayRange&) const = default;
};

// The days an order of `workingDays` working days covers when it starts at
// `start`: from the first working day on or after `start` (on or before it
// when `backwards`, an order moved earlier) to its last working day, with
// the days off between them. Invalid when the calendar has no such days.
DayRange workingDaySpan(const WorkCalendar& calendar, QDate start, int workingDays,
                        bool backwards = false);

// Where an order of `range` goes when it is moved to start at `start`: the
// same number of calendar days, or, with `keepWorkingDays`, the same number
// of working days (an order of none keeps its calendar days).
DayRange movedRange(const WorkCalendar& calendar, DayRange range, QDate start,
                    bool keepWorkingDays);

} // namespace korvelund
