#pragma once

#include "ordercalendarreader.h"

#include <QList>
#include <QStringList>

namespace korvelund {

class DateText;
class PlanTable;

// A calendar's events set against the plan they are read into: the events
// that change an order of the plan and those that become new orders.
struct CalendarImport {
    QList<PlanOrder> added;   // not placed yet
    QList<PlanOrder> updated; // `id` names the order each changes, `row` where it stands
    QStringList faults;       // German, as the reading's

    bool ok() const { return faults.isEmpty(); }
};

// An event changes the order its UID names: best the number a UID of this
// plan carries (orderIdOfEventId), unless that order now shares neither the
// event's name nor its group (the number may have been given anew), else a
// UID an earlier version wrote for an order of the plan as it stands. What the event does not say
// (no CATEGORIES, no COLOR among the 16) an order it changes keeps. Every other event is a new
// order. Two events for one order, or more new orders than the plan has free rows, are faults: then
// nothing is to be done.
CalendarImport matchCalendarEvents(const QList<CalendarEvent>& events, const PlanTable& table,
                                   QDate baseDate, const DateText& dates, const QString& planName);

} // namespace korvelund
