#pragma once

#include "datetext.h"
#include "orderfields.h"
#include "outcome.h"
#include "plantable.h"
#include "workingdayspan.h"

#include <QDate>
#include <QString>

namespace korvelund {

// The longest order the fields accept, in days (the spin buttons' range).
constexpr int MaxDuration = 999;

// Loads the order of `row` into the fields: group and name from the label
// (labelGroup/labelName); when the name is empty (a free row) start, duration
// and colour keep their values; otherwise start = base + first occupied day
// column (the base date when none), duration = end - first / ColCount - first /
// 0, colour = first item whose code equals the first occupied cell's integer
// value (unchanged when none matches). An occupied cell that is not a decimal
// integer fails the outcome (its text quoted) after group and name were set.
Outcome loadOrderFields(const PlanTable& table, int row, QDate baseDate, OrderFields& fields);

// startColumn = s, unclamped (the window clamps when moving the cursor).
struct AddedOrder {
    int row;
    int startColumn;
};

// The add command: empty name -> "?" (stays in `fields` even when the command
// fails); the topmost free row receives the label and the colour code in
// columns s..e within 1..ColCount-1. Throws PlanError when no row is free,
// ConversionError for a bad duration or no start date, PlanError for a
// duration above MaxDuration, PlanError for a colour
// index outside orderColors(); nothing is written then.
AddedOrder addOrder(PlanTable& table, OrderFields& fields, QDate baseDate, const DateText& dates);

// The topmost free row; RowCount when every row holds an order.
int firstFreeRow(const PlanTable& table);

// The exit-handler cleaning: every "(", ")" and "|" becomes "?"; the name
// also becomes "?" when empty.
QString cleanGroupField(const QString& text);
QString cleanNameField(const QString& text);

// The apply command on `row`: group field = labelGroup-cut of its text, name
// field = labelName-cut of its text (both written back into `fields`), then
// label rebuilt, all day cells cleared, the new run written. A bad or too
// long duration,
// a missing start date or a bad colour index throws after the fields were
// cleaned and before the row changes. Works on a free row too (creates an order).
void applyOrderFields(PlanTable& table, int row, OrderFields& fields, QDate baseDate,
                      const DateText& dates);

// The cut of the apply alone: group and name as a label reads them back.
void cutGroupAndName(OrderFields& fields);

// The days the fields give an order: from the start date for the duration
// (invalid for a duration of 0). Throws as the apply does for a bad or too
// long duration, or no start date.
DayRange orderFieldDays(const OrderFields& fields);
// The fields with the order on `days` (an invalid range: unchanged).
OrderFields fieldsOnDays(OrderFields fields, const DayRange& days);

} // namespace korvelund
