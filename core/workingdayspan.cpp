/*
 * Lays out a number of working days as a date range, and moves a range by measuring its length and
 * laying it out again from the new start.
 */
#include "workingdayspan.h"

#include "workcalendar.h"

namespace korvelund {

DayRange workingDaySpan(const WorkCalendar& calendar, QDate start, int workingDays,
                        bool backwards) {
    if (workingDays < 1)
        return {};
    const QDate first = calendar.workingDayFrom(start, backwards);
    if (!first.isValid())
        return {};
    // The first day counts itself, so an order of 3 working days ends 2 working days after it.
    return {first, calendar.workingDayAfter(first, workingDays - 1)};
}

DayRange movedRange(const WorkCalendar& calendar, DayRange range, QDate start,
                    bool keepWorkingDays) {
    if (!range.isValid() || !start.isValid())
        return {};
    if (keepWorkingDays) {
        const int worked = calendar.workingDays(range.first, range.last);
        if (worked > 0)
            return workingDaySpan(calendar, start, worked, start < range.first);
    }
    return {start, start.addDays(range.days() - 1)};
}

} // namespace korvelund
