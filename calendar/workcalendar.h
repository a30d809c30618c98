#pragma once

#include "calendarsettings.h"

#include <QDate>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvelund {

// What kind of day a date is. A day that is more than one counts as the
// first of holiday, closure, downtime, weekend. A weekend is any weekday the
// workshop does not work; a downtime is a closure of one group only and is
// known only to that group's calendar.
enum class DayKind : std::uint8_t { Working, Weekend, Holiday, Closure, Downtime };

// One day with its names, for what the pointer shows.
struct CalendarDay {
    DayKind kind = DayKind::Working;
    bool weekend = false;  // a weekday not worked
    QStringList holidays;  // names of the public holidays on it
    QStringList closures;  // texts of the closures covering it, in their order
    QStringList downtimes; // texts of the group's downtimes covering it
};

// The workshop's calendar: which days are worked, which are weekends, public
// holidays of the chosen state or closures. The days of a range (the plan's
// days) are looked up in a table made once, so that painting asks for each
// column without allocating; a day outside the range is worked out from the
// rules, with the same answer. The owner makes a new one when the settings or
// the plan's days change; the view only reads it.
//
// A calendar is the workshop's; each group that a downtime names has a
// calendar of its own besides (forGroup), which knows the downtime too.
class WorkCalendar {
public:
    // Days covered by the table at most (a plan has 729).
    static constexpr int MaxCoveredDays = 20 * 366;
    // How far the working-day searches look before they give up (a calendar
    // closed for years).
    static constexpr int MaxSearchDays = MaxCoveredDays;

    // The nationwide holidays, no closures, no table.
    WorkCalendar() = default;
    // The days first..last (both included) go into the table.
    WorkCalendar(CalendarSettings settings, QDate first, QDate last);
    // The days of a plan: day column 0 to columnCount - 1.
    static WorkCalendar forPlan(CalendarSettings settings, QDate baseDate, int columnCount);

    const CalendarSettings& settings() const { return m_settings; }
    // The group this calendar is of; empty: the workshop's.
    const QString& group() const { return m_group; }
    // The calendar of the orders of `group`: its own when a downtime names
    // the group, else the workshop's (this one).
    const WorkCalendar& forGroup(QStringView group) const;
    // Whether any group has a calendar of its own.
    bool hasGroupCalendars() const { return !m_groupCalendars.empty(); }

    // The days the table covers; invalid when it covers none.
    QDate first() const { return m_first; }
    QDate last() const {
        return m_kinds.empty() ? QDate() : m_first.addDays(qint64(m_kinds.size()) - 1);
    }

    DayKind kind(QDate date) const {
        const qint64 index = m_first.isValid() ? m_first.daysTo(date) : -1;
        if (index >= 0 && index < qint64(m_kinds.size()))
            return m_kinds[size_t(index)];
        return kindByRules(date);
    }
    bool isWorkingDay(QDate date) const { return kind(date) == DayKind::Working; }
    // Days from first to last, both included, that are neither weekend,
    // holiday nor closure; 0 when last lies before first.
    int workingDays(QDate first, QDate last) const;
    // The `count`-th working day after `day` (not counting `day` itself):
    // the next working day for 1. `day` itself for 0. Invalid when none
    // comes within MaxSearchDays.
    QDate workingDayAfter(QDate day, int count = 1) const;
    // The first working day on or after `day` (on or before it, with
    // `backwards`); invalid when none comes within MaxSearchDays.
    QDate workingDayFrom(QDate day, bool backwards = false) const;
    // The day with the names of its holidays and closures.
    CalendarDay day(QDate date) const;

private:
    WorkCalendar(CalendarSettings settings, QDate first, QDate last, QString group);
    void buildTable(QDate first, QDate last);
    bool counts(const Closure& closure) const;
    DayKind kindByRules(QDate date) const;

    CalendarSettings m_settings;
    QString m_group;
    QDate m_first;
    std::vector<DayKind> m_kinds;
    std::vector<int> m_workedBefore; // working days in [m_first, m_first + i)
    std::vector<std::shared_ptr<const WorkCalendar>> m_groupCalendars;
};

} // namespace korvelund
