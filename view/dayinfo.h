#pragma once

#include "datetext.h"
#include "plantable.h"

#include <QDate>
#include <QString>

namespace korvelund {

class WorkCalendar;

// The one-line summary of a plan cell: the column's date, how many days lie
// between it and the end of the row's order, and how many orders occupy the
// day ("07.03.2021, 1 Tage bis Ende, 2 aktiv"). With `workingDays` (the
// calendar of the row's group, when durations count working days) the days
// to or since the end are also told as working days ("5 Tage bis Ende (3
// Arbeitstage), 2 aktiv").
QString dayInfo(const PlanTable& table, int column, int row, QDate baseDate, const DateText& dates,
                const WorkCalendar* workingDays = nullptr);

class PlanStore;
// The same for the store's plan, on its base date, in its date text, with
// the working days when its durations count them, and how far along the
// row's order is once it is under way (", 40 % fertig", ", fertig").
QString dayInfo(const PlanStore& store, int column, int row);

} // namespace korvelund
