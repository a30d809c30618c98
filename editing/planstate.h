#pragma once

#include "calendarsettings.h"
#include "plantable.h"

#include <QDate>

#include <vector>

namespace korvelund {

// One state of the plan that an undo step goes back to: every cell together
// with the base date, so each order stays on its dates whatever rolled since,
// the width of a day column, and the workshop's calendar. Rows are kept without their trailing
// empty cells (most of a row is empty).
class PlanState {
public:
    static PlanState of(const PlanTable& table, QDate baseDate, int dayWidth);

    PlanTable table() const;
    QDate baseDate() const { return m_baseDate; }
    int dayWidth() const { return m_dayWidth; }
    const CalendarSettings& calendar() const { return m_calendar; }
    void setCalendar(CalendarSettings calendar) { m_calendar = std::move(calendar); }

    // The same cells on the same base date (the day width aside).
    bool samePlan(const PlanState& other) const {
        return m_baseDate == other.m_baseDate && m_colCount == other.m_colCount &&
               m_rows == other.m_rows;
    }
    bool operator==(const PlanState& other) const = default;

private:
    int m_colCount = 0;
    std::vector<std::vector<QByteArray>> m_rows;
    QDate m_baseDate;
    int m_dayWidth = 0;
    CalendarSettings m_calendar;
};

} // namespace korvelund
