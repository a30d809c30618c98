#pragma once

#include "calendarsettings.h"
#include "plantable.h"

#include <QDate>

namespace korvelund {

// One state of the plan that an undo step goes back to: every cell together
// with the base date, so each order stays on its dates whatever rolled since,
// the width of a day column, and the workshop's calendar. The cells are a
// copy of the plan that shares its rows with the plan and with the other
// states until a row changes: taking a state costs a pointer per row, and
// the steps of a session keep only the rows that changed.
class PlanState {
public:
    static PlanState of(const PlanTable& table, QDate baseDate, int dayWidth);

    const PlanTable& table() const { return m_table; }
    QDate baseDate() const { return m_baseDate; }
    int dayWidth() const { return m_dayWidth; }
    const CalendarSettings& calendar() const { return m_calendar; }
    void setCalendar(CalendarSettings calendar) { m_calendar = std::move(calendar); }

    // The same cells on the same base date (the day width aside).
    bool samePlan(const PlanState& other) const {
        return m_baseDate == other.m_baseDate && m_table == other.m_table;
    }
    bool operator==(const PlanState& other) const = default;

private:
    PlanState(const PlanTable& table, QDate baseDate, int dayWidth)
        : m_table(table) // the rows shared, not copied
        , m_baseDate(baseDate)
        , m_dayWidth(dayWidth) {}

    PlanTable m_table;
    QDate m_baseDate;
    int m_dayWidth = 0;
    CalendarSettings m_calendar;
};

} // namespace korvelund
