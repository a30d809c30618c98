#include "workcalendar.h"

#include <algorithm>

namespace korvelund {

WorkCalendar::WorkCalendar(CalendarSettings settings, QDate first, QDate last)
    : m_settings(std::move(settings)) {
    if (!first.isValid() || !last.isValid() || last < first)
        return;
    const qint64 count = std::min<qint64>(first.daysTo(last) + 1, MaxCoveredDays);
    m_first = first;
    m_kinds.resize(size_t(count), DayKind::Working);
    const auto indexOf = [&](QDate date) { return first.daysTo(date); };

    for (qint64 i = 0; i < count; ++i) {
        if (first.addDays(i).dayOfWeek() >= 6)
            m_kinds[size_t(i)] = DayKind::Weekend;
    }
    for (const Closure& closure : m_settings.closures) {
        if (!closure.isValid())
            continue;
        const qint64 from = std::max<qint64>(indexOf(closure.first), 0);
        const qint64 to = std::min<qint64>(indexOf(closure.last), count - 1);
        for (qint64 i = from; i <= to; ++i)
            m_kinds[size_t(i)] = DayKind::Closure;
    }
    const QDate end = first.addDays(count - 1);
    for (int year = first.year(); year <= end.year(); ++year) {
        for (const PublicHoliday& holiday : publicHolidays(year, m_settings.state)) {
            const qint64 i = indexOf(holiday.date);
            if (i >= 0 && i < count)
                m_kinds[size_t(i)] = DayKind::Holiday;
        }
    }
    m_workedBefore.resize(size_t(count) + 1);
    m_workedBefore[0] = 0;
    for (size_t i = 0; i < size_t(count); ++i)
        m_workedBefore[i + 1] = m_workedBefore[i] + (m_kinds[i] == DayKind::Working ? 1 : 0);
}

WorkCalendar WorkCalendar::forPlan(CalendarSettings settings, QDate baseDate, int columnCount) {
    if (!baseDate.isValid() || columnCount < 1)
        return WorkCalendar(std::move(settings), {}, {});
    return WorkCalendar(std::move(settings), baseDate, baseDate.addDays(columnCount - 1));
}

DayKind WorkCalendar::kindByRules(QDate date) const {
    if (!date.isValid())
        return DayKind::Working;
    if (holidaysOn(date, m_settings.state).count > 0)
        return DayKind::Holiday;
    for (const Closure& closure : m_settings.closures) {
        if (closure.isValid() && closure.contains(date))
            return DayKind::Closure;
    }
    return date.dayOfWeek() >= 6 ? DayKind::Weekend : DayKind::Working;
}

int WorkCalendar::workingDays(QDate first, QDate last) const {
    if (!first.isValid() || !last.isValid() || last < first)
        return 0;
    int count = 0;
    QDate date = first;
    while (date <= last) {
        const qint64 index = m_first.isValid() ? m_first.daysTo(date) : -1;
        if (index >= 0 && index < qint64(m_kinds.size())) {
            // The rest of the stretch that the table covers, at once.
            const qint64 end =
                std::min<qint64>(index + date.daysTo(last), qint64(m_kinds.size()) - 1);
            count += m_workedBefore[size_t(end) + 1] - m_workedBefore[size_t(index)];
            date = date.addDays(end - index + 1);
            continue;
        }
        count += kindByRules(date) == DayKind::Working ? 1 : 0;
        date = date.addDays(1);
    }
    return count;
}

CalendarDay WorkCalendar::day(QDate date) const {
    CalendarDay day;
    if (!date.isValid())
        return day;
    day.kind = kind(date);
    day.weekend = date.dayOfWeek() >= 6;
    const HolidaysOnDate holidays = holidaysOn(date, m_settings.state);
    for (int i = 0; i < holidays.count; ++i)
        day.holidays << holidayName(holidays.holidays[size_t(i)]);
    for (const Closure& closure : m_settings.closures) {
        if (closure.isValid() && closure.contains(date))
            day.closures << closure.text;
    }
    return day;
}

} // namespace korvelund
