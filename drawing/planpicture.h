#pragma once

#include "planclashes.h"
#include "planpainter.h"
#include "timeline.h"

#include <QDate>
#include <optional>
#include <utility>

namespace korvelund {

class PlanTable;
class WorkCalendar;

// What the grid and its two headers paint from: the table, the timeline (the
// store's: base date and today), whether the calendar details show, the
// workshop's calendar, and the clashes, found once per change of the table.
class PlanPicture {
public:
    const PlanTable* table() const { return m_table; }
    void setTable(const PlanTable* table);

    const Timeline* timeline() const { return m_timeline; }
    void setTimeline(const Timeline* timeline) { m_timeline = timeline; }
    // Without a timeline there is no base date, and today is the system's.
    QDate baseDate() const { return m_timeline ? m_timeline->baseDate() : QDate(); }
    QDate today() const { return m_timeline ? m_timeline->today() : QDate::currentDate(); }

    bool calendar() const { return m_calendar; }
    void setCalendar(bool shown) { m_calendar = shown; }

    // Holidays and closures; null: weekends only. Not owned.
    const WorkCalendar* workCalendar() const { return m_workCalendar; }
    void setWorkCalendar(const WorkCalendar* calendar) { m_workCalendar = calendar; }

    const PlanClashes& clashes() const;
    void tableChanged() { m_clashes.reset(); }
    // The clashes as last found, if they were, forgotten: the table changed.
    std::optional<PlanClashes> takeClashes() { return std::exchange(m_clashes, std::nullopt); }

private:
    const PlanTable* m_table = nullptr;
    const Timeline* m_timeline = nullptr;
    bool m_calendar = false;
    const WorkCalendar* m_workCalendar = nullptr;
    mutable std::optional<PlanClashes> m_clashes;
};

} // namespace korvelund
