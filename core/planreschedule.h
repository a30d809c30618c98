#pragma once

#include "calendarsettings.h"
#include "datetext.h"
#include "orderattributes.h"
#include "plantable.h"
#include "workingdayspan.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

namespace korvelund {

// An order's days as a change puts them: the row it stands in, its first
// day and its last.
struct OrderPlace {
    int row = 0;
    DayRange days;
    bool operator==(const OrderPlace&) const = default;
};

// What a change of orders does to the rest of the plan, worked out before
// anything changes:
// - an order that starts before the plan's first day moves that day back so
//   that the order keeps every day (every other order keeps its dates);
// - an order that would run past the plan's last day, or a move back that
//   would push another order off it, refuses the change;
// - a successor that would start before the first working day after its
//   predecessor's last day (plus its lag in working days) moves later by
//   just enough, keeping its length (its working days, when durations count
//   them), and so on through the chain; one pushed off the plan refuses the
//   change. Successors are never pulled earlier.
struct Reschedule {
    int daysEarlier = 0;      // the plan's first day moves back by this much
    QList<OrderPlace> places; // the changed orders and every pushed one, where they go
    int pushed = 0;           // orders moved that the change did not name
    int adjusted = 0;         // changed orders moved later for a predecessor
    QString refusal;          // German; not empty: nothing may change

    bool refused() const { return !refusal.isEmpty(); }
};

// `draft` is the plan's table with the change written in (an order's days
// may be cut at the plan's edges there); `changed` the true days of each
// changed order, `attributes` what the plan will know of its orders (a new
// link included), `calendar` the workshop's. Dates in messages in `dates`.
Reschedule rescheduleOrders(const PlanTable& draft, QDate baseDate, const DateText& dates,
                            const QMap<OrderId, OrderAttributes>& attributes,
                            const CalendarSettings& calendar, const QList<OrderPlace>& changed);

// The days of an order as its row holds them (its first run of day cells);
// invalid for a row without.
DayRange orderDays(const PlanTable& table, int row, QDate baseDate);

// The dates an order's label names (first day and the day after its last);
// invalid when the label names none or no days.
DayRange labelDays(const QByteArray& label, const DateText& dates);

// An order as messages name it: „Gruppe|Name“, or „Name“ without a group.
QString orderTitle(const QByteArray& label);

} // namespace korvelund
