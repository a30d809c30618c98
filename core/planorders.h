#pragma once

#include "orderattributes.h"
#include "orderid.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>

namespace korvelund {

class DateText;
class PlanDocument;
class PlanTable;

// One order as it leaves the program: what the window's fields show of it,
// its number and what the plan knows of it (links, progress, due date).
struct PlanOrder {
    int row = 0;
    OrderId id = 0;                // its number in the plan ("Nr."); 0: none given
    QByteArray group;              // the label's group, trimmed
    QByteArray name;               // the label's name, trimmed
    QDate firstDay;                // the first occupied day
    int duration = 0;              // occupied days from firstDay on; 0: none
    QByteArray colorCode;          // the first occupied day cell's text, as it stands
    QList<OrderLink> predecessors; // the orders it follows, by number
    int progress = 0;              // "Fertig", in percent
    QDate dueDate;                 // "Liefertermin"; invalid: none

    QDate lastDay() const { return firstDay.addDays(duration - 1); }
    bool operator==(const PlanOrder&) const = default;
};

// The order rows of the table, top to bottom, with their numbers. Start and
// duration come from the first run of occupied day cells, as the window
// reads them. An order without one keeps the start its label names (read in
// `dates`, the plan's date text), else the base date, and a duration of 0.
// With `attributes`, each carries what the plan knows of it: its links to
// the orders of the table, its progress and its due date.
QList<PlanOrder> planOrders(const PlanTable& table, QDate baseDate, const DateText& dates,
                            const QMap<OrderId, OrderAttributes>* attributes = nullptr);
// The same for the plan document, with all it knows of its orders.
QList<PlanOrder> planOrders(const PlanDocument& plan);

// Writes the order into `row` as the add command writes one: the label from
// group, name, first day and duration (dates in `dates`), every day cell
// emptied, then the colour code in the day columns of its days that lie
// within the plan.
void writeOrder(PlanTable& table, int row, const PlanOrder& order, QDate baseDate,
                const DateText& dates);

} // namespace korvelund
