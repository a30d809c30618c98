#pragma once

#include "calendarsettings.h"
#include "orderarchive.h"
#include "orderattributes.h"
#include "plantable.h"

#include <QDate>
#include <QMap>

namespace korvelund {

// The whole plan at one moment: every cell with its order numbers, the base
// date the cells stand on, the width of a day column, the next order number
// to give, what the plan knows of each order, the archived orders, and the
// workshop's calendar.
// An undo step keeps two of them; where the plan is kept hands one over when
// it is read. Its table shares its rows with the plan's until a row changes,
// so a snapshot costs a pointer per row.
struct PlanSnapshot {
    static constexpr int DefaultDayWidth = 8;

    PlanTable table = PlanTable();
    QDate baseDate;
    int dayWidth = DefaultDayWidth;
    OrderId nextOrderId = 1;
    QMap<OrderId, OrderAttributes> attributes; // only orders with any
    OrderArchive archive;
    CalendarSettings calendar;

    // The same orders on the same base date (day width and calendar aside).
    bool samePlan(const PlanSnapshot& other) const {
        return baseDate == other.baseDate && nextOrderId == other.nextOrderId &&
               attributes == other.attributes && archive == other.archive && table == other.table;
    }
    bool operator==(const PlanSnapshot& other) const = default;
};

} // namespace korvelund
