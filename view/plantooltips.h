#pragma once

#include "datetext.h"
#include "orderattributes.h"
#include "planclashes.h"
#include "plantable.h"

#include <QCollator>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace korvelund {

class PlanDocument;
class WorkCalendar;

// What the pointer shows over the plan. Over an occupied day cell: the
// order's group, name, first and last day, duration (with a calendar, and
// how many of its days are working days in its group's calendar), the
// orders it follows and that follow it (with `attributes`) and what it
// clashes with on that day. Over a free day cell or the fixed row: the day,
// its weekday and week, with a calendar the holiday, closure or (in a row
// of that group) downtime it is, and the orders running that day by group.
// Over a label: the label and its count of clashing days.
QString barToolTip(const PlanTable& table, const PlanClashes& clashes, QDate baseDate, int col,
                   int row, const DateText& dates, const WorkCalendar* calendar = nullptr,
                   const QMap<OrderId, OrderAttributes>* attributes = nullptr);
QString dayToolTip(const PlanTable& table, QDate baseDate, int col, const DateText& dates,
                   const QCollator& collator = QCollator(), const WorkCalendar* calendar = nullptr);
QString labelToolTip(const PlanTable& table, const PlanClashes& clashes, int row);

// A label's text as far as the plan's texts show it: 200 characters, then "…".
QString shortText(const QByteArray& bytes);
constexpr int MaxLabelCharacters = 200;
// The order name of a row ("Zeile 3" for a row without a label).
QString orderName(const PlanTable& table, int row);
// The orders running on day `col`, a line per group in the order of the
// group sort: "Presse: Gehäuse links, Gehäuse rechts"; none: empty.
QStringList dayOrderLines(const PlanTable& table, int col, const QCollator& collator = QCollator());
// What the plan knows of the order in `row`, a line each where there is
// something to say: "Fertig: 40 %", "Liefertermin: Fr 12.03.2027",
// "Verspätet: Liefertermin 12.03.2027 um 3 Arbeitstage überschritten".
QStringList orderStatusLines(const PlanDocument& plan, int row, const DateText& dates,
                             const WorkCalendar* calendar = nullptr);

// The tool tip of any plan cell, chosen by what lies there.
QString planToolTip(const PlanTable& table, const PlanClashes& clashes, QDate baseDate, int col,
                    int row, const DateText& dates, const WorkCalendar* calendar = nullptr,
                    const QMap<OrderId, OrderAttributes>* attributes = nullptr);

} // namespace korvelund
