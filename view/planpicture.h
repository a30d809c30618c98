#pragma once

#include "planclashes.h"
#include "planpainter.h"

#include <QDate>
#include <functional>
#include <optional>

namespace korvelund {

class PlanTable;
class WorkCalendar;

// What the grid and its two headers paint from: the table, the base date,
// where "today" comes from, whether the calendar details show, the
// workshop's calendar, and the clashes, found once per change of the table.
class PlanPicture {
public:
    const PlanTable* table() const { return m_table; }
    void setTable(const PlanTable* table);

    QDate baseDate() const { return m_baseDate; }
    void setBaseDate(QDate date) { m_baseDate = date; }
    QDate today() const { return m_clock ? m_clock() : QDate::currentDate(); }
    void setClock(std::function<QDate()> clock) { m_clock = std::move(clock); }

    bool calendar() const { return m_calendar; }
    void setCalendar(bool shown) { m_calendar = shown; }

    // Holidays and closures; null: weekends only. Not owned.
    const WorkCalendar* workCalendar() const { return m_workCalendar; }
    void setWorkCalendar(const WorkCalendar* calendar) { m_workCalendar = calendar; }

    const PlanClashes& clashes() const;
    void tableChanged() { m_clashes.reset(); }

private:
    const PlanTable* m_table = nullptr;
    QDate m_baseDate;
    std::function<QDate()> m_clock;
    bool m_calendar = false;
    const WorkCalendar* m_workCalendar = nullptr;
    mutable std::optional<PlanClashes> m_clashes;
};

} // namespace korvelund
