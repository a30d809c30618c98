#pragma once

#include "datetext.h"
#include "plantable.h"

#include <QDate>
#include <QString>

namespace korvelund {

// The one-line summary of a plan cell: the column's date, how many days lie
// between it and the end of the row's order, and how many orders occupy the
// day ("07.03.2021, 1 Tage bis Ende, 2 aktiv").
QString dayInfo(const PlanTable& table, int column, int row, QDate baseDate, const DateText& dates);

class PlanStore;
// The same for the store's plan, on its base date, in its date text, with
// how far along the row's order is once it is under way (", 40 % fertig",
// ", fertig").
QString dayInfo(const PlanStore& store, int column, int row);

} // namespace korvelund
