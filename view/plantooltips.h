#pragma once

#include "datetext.h"
#include "planclashes.h"
#include "plantable.h"

#include <QCollator>
#include <QDate>
#include <QString>

namespace korvelund {

class PlanDocument;
class WorkCalendar;

// What the pointer shows over the plan. Over an occupied day cell: the
// order's group, name, first and last day, duration (with a calendar, and
// how many of its days are working days) and what it clashes with on that
// day. Over a free day cell or the fixed row: the day, its weekday and week,
// with a calendar the holiday or closure it is, and the orders running that
// day by group. Over a label: the label and its count of clashing days.
QString barToolTip(const PlanTable& table, const PlanClashes& clashes, QDate baseDate, int col,
                   int row, const DateText& dates, const WorkCalendar* calendar = nullptr);
QString dayToolTip(const PlanTable& table, QDate baseDate, int col, const DateText& dates,
                   const QCollator& collator = QCollator(), const WorkCalendar* calendar = nullptr);
QString labelToolTip(const PlanTable& table, const PlanClashes& clashes, int row);

// What the plan knows of the order in `row`, a line each where there is
// something to say: "Fertig: 40 %", "Liefertermin: Fr 12.03.2027",
// "Verspätet: Liefertermin 12.03.2027 um 3 Arbeitstage überschritten".
QStringList orderStatusLines(const PlanDocument& plan, int row, const DateText& dates,
                             const WorkCalendar* calendar = nullptr);

// The tool tip of any plan cell, chosen by what lies there.
QString planToolTip(const PlanTable& table, const PlanClashes& clashes, QDate baseDate, int col,
                    int row, const DateText& dates, const WorkCalendar* calendar = nullptr);

} // namespace korvelund
