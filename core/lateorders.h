#pragma once

#include "orderattributes.h"

#include <QDate>
#include <QList>
#include <QString>

namespace korvelund {

class DateText;
class PlanDocument;
class WorkCalendar;

// Why an order is late. Both reasons can hold at once.
struct Lateness {
    // Past its due date: the due date its last day lies after (invalid: not
    // past it), and by how many working days (0: by days off only).
    QDate dueDate;
    int workingDaysPastDue = 0;
    int daysPastDue = 0;
    // Overdue: the last day today lies after while the order is not done
    // (invalid: not overdue), and how far along it is.
    QDate overdueLastDay;
    int progress = 0;

    bool isLate() const { return dueDate.isValid() || overdueLastDay.isValid(); }
    bool operator==(const Lateness&) const = default;
};

// The rules for an order whose last day is `lastDay` (invalid: it has no
// days, and is never late): it is late when its last day lies after its due
// date, done or not (it is planned beyond what was promised), or when
// `today` lies after its last day and it is not done (below 100 %). The days
// past a due date are counted in working days of `calendar` (the nationwide
// holidays and weekends when null), from the day after the due date to the
// last day.
Lateness orderLateness(QDate lastDay, const OrderAttributes& attributes, QDate today,
                       const WorkCalendar* calendar);

// What the label's tool tip says: "Liefertermin 12.03.2027 um 3 Arbeitstage
// überschritten", "Letzter Tag 10.03.2027 vorbei, erst 40 % fertig", both
// joined by "; ". Empty when the order is not late.
QString latenessText(const Lateness& lateness, const DateText& dates);

// One late order of a plan.
struct LateOrder {
    int row = 0;
    OrderId id = 0;
    Lateness lateness;
};

// The late orders of `plan` on its today, top down; `calendar` as above,
// each order's days counted in its group's calendar (WorkCalendar::forGroup).
QList<LateOrder> lateOrders(const PlanDocument& plan, const WorkCalendar* calendar);

// The last day of the order in `row` (its first run of day cells, as the
// fields read it); invalid when it has none.
QDate orderLastDay(const PlanDocument& plan, int row);

} // namespace korvelund
