#pragma once

#include "datetext.h"
#include "planclashes.h"
#include "plantable.h"

#include <QCollator>
#include <QDate>
#include <QString>

namespace korvelund {

// What the pointer shows over the plan. Over an occupied day cell: the
// order's group, name, first and last day, duration and what it clashes
// with on that day. Over a free day cell or the fixed row: the day, its
// weekday and week, and the orders running that day by group. Over a label:
// the label and its count of clashing days.
QString barToolTip(const PlanTable& table, const PlanClashes& clashes, QDate baseDate, int col,
                   int row, const DateText& dates);
QString dayToolTip(const PlanTable& table, QDate baseDate, int col, const DateText& dates,
                   const QCollator& collator = QCollator());
QString labelToolTip(const PlanTable& table, const PlanClashes& clashes, int row);

// The tool tip of any plan cell, chosen by what lies there.
QString planToolTip(const PlanTable& table, const PlanClashes& clashes, QDate baseDate, int col,
                    int row, const DateText& dates);

} // namespace korvelund
