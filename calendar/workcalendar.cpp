/*
 * Sorts days into kinds and counts the worked ones. buildTable paints the covered days in layers,
 * each overwriting the one before, and then sums them up; kindByRules gives the same answer for
 * one date by asking in the opposite order, strongest kind first. A change of precedence must
 * therefore be made in both. The searches and counts work on either source, so the table affects
 * speed and not results. Calendars of groups are built by the public constructor alone and differ
 * only in the downtimes that counts lets through.
 */
#include "workcalendar.h"

#include <algorithm>

namespace korvelund {

WorkCalendar::WorkCalendar(CalendarSettings settings, QDate first, QDate last)
    : m_settings(std::move(settings)) {
    buildTable(first, last);
    // Each group that a downtime names gets a calendar of its own, once.
    for (const Closure& closure : std::as_const(m_settings.closures)) {
        if (!closure.isDowntime())
            continue;
        const bool known = std::any_of(
            m_groupCalendars.begin(), m_groupCalendars.end(),
            [&](const auto& calendar) { return sameGroup(calendar->m_group, closure.group); });
        // The private constructor is out of reach of make_shared, hence the plain new. It makes no
        // group calendars itself, so the construction ends one level down.
        if (!known)
            m_groupCalendars.push_back(std::shared_ptr<const WorkCalendar>(
                new WorkCalendar(m_settings, first, last, closure.group.trimmed())));
    }
}

WorkCalendar::WorkCalendar(CalendarSettings settings, QDate first, QDate last, QString group)
    : m_settings(std::move(settings))
    , m_group(std::move(group)) {
    buildTable(first, last);
}

// A workshop calendar has an empty group and so refuses downtimes, even one whose own group would
// compare equal to empty.
bool WorkCalendar::counts(const Closure& closure) const {
    return closure.isValid() &&
           (!closure.isDowntime() || (!m_group.isEmpty() && sameGroup(closure.group, m_group)));
}

void WorkCalendar::buildTable(QDate first, QDate last) {
    // The table stays empty and m_first invalid, which sends every lookup to kindByRules. forPlan
    // relies on this for a plan without days.
    if (!first.isValid() || !last.isValid() || last < first)
        return;
    // Both ends count: the 1st to the 3rd is daysTo 2, plus 1, so 3 days. Days beyond the cap are
    // left to the rules.
    const qint64 count = std::min<qint64>(first.daysTo(last) + 1, MaxCoveredDays);
    m_first = first;
    m_kinds.resize(size_t(count), DayKind::Working);
    const auto indexOf = [&](QDate date) { return first.daysTo(date); };

    for (qint64 i = 0; i < count; ++i) {
        if (!m_settings.worksOn(first.addDays(i).dayOfWeek()))
            m_kinds[size_t(i)] = DayKind::Weekend;
    }
    // Downtimes first: a closure of the whole workshop on the same day wins.
    for (const bool downtimes : {true, false}) {
        for (const Closure& closure : m_settings.closures) {
            if (closure.isDowntime() != downtimes || !counts(closure))
                continue;
            // Clamped to the table: with 5 days from the 10th, a closure from the 8th to the 11th
            // has indexes -2 to 1 and fills 0 to 1. One wholly outside gives from > to and fills
            // nothing.
            const qint64 from = std::max<qint64>(indexOf(closure.first), 0);
            const qint64 to = std::min<qint64>(indexOf(closure.last), count - 1);
            for (qint64 i = from; i <= to; ++i)
                m_kinds[size_t(i)] = downtimes ? DayKind::Downtime : DayKind::Closure;
        }
    }
    // Taken from count, not from last, which may lie beyond the cap.
    const QDate end = first.addDays(count - 1);
    for (int year = first.year(); year <= end.year(); ++year) {
        for (const PublicHoliday& holiday : publicHolidays(year, m_settings.state)) {
            const qint64 i = indexOf(holiday.date);
            // The first and last year are usually covered only in part, so their holidays can fall
            // outside the table.
            if (i >= 0 && i < count)
                m_kinds[size_t(i)] = DayKind::Holiday;
        }
    }
    // One entry more than days, so that a range ending on the last day can be subtracted too.
    // Working, Weekend, Working gives 0, 1, 1, 2; the last two days hold 2 - 1 = 1 working day.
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

const WorkCalendar& WorkCalendar::forGroup(QStringView group) const {
    for (const auto& calendar : m_groupCalendars) {
        if (sameGroup(calendar->m_group, group))
            return *calendar;
    }
    return *this;
}

DayKind WorkCalendar::kindByRules(QDate date) const {
    if (!date.isValid())
        return DayKind::Working;
    if (holidaysOn(date, m_settings.state).count > 0)
        return DayKind::Holiday;
    bool downtime = false;
    for (const Closure& closure : m_settings.closures) {
        if (!counts(closure) || !closure.contains(date))
            continue;
        if (!closure.isDowntime())
            return DayKind::Closure;
        // Only noted, because a later closure in the list may still cover the whole workshop and
        // wins.
        downtime = true;
    }
    if (downtime)
        return DayKind::Downtime;
    return m_settings.worksOn(date.dayOfWeek()) ? DayKind::Working : DayKind::Weekend;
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
            // Continues behind the stretch. With 10 days in the table, index 7 and 20 more days to
            // go, end is 9 and the date moves on by 3.
            date = date.addDays(end - index + 1);
            continue;
        }
        count += kindByRules(date) == DayKind::Working ? 1 : 0;
        date = date.addDays(1);
    }
    return count;
}

QDate WorkCalendar::workingDayAfter(QDate day, int count) const {
    if (!day.isValid())
        return {};
    QDate date = day;
    // The limit holds for all days stepped over together, not for each working day found. A count
    // of 0 or less skips the loop.
    for (int searched = 0; count > 0; ++searched) {
        if (searched >= MaxSearchDays)
            return {};
        date = date.addDays(1);
        if (isWorkingDay(date))
            --count;
    }
    return date;
}

QDate WorkCalendar::workingDayFrom(QDate day, bool backwards) const {
    if (!day.isValid())
        return {};
    QDate date = day;
    for (int searched = 0; !isWorkingDay(date); ++searched) {
        if (searched >= MaxSearchDays)
            return {};
        date = date.addDays(backwards ? -1 : 1);
    }
    return date;
}

CalendarDay WorkCalendar::day(QDate date) const {
    CalendarDay day;
    if (!date.isValid())
        return day;
    day.kind = kind(date);
    // Set independently of kind: a holiday on a day not worked has kind Holiday and weekend true.
    day.weekend = !m_settings.worksOn(date.dayOfWeek());
    const HolidaysOnDate holidays = holidaysOn(date, m_settings.state);
    for (int i = 0; i < holidays.count; ++i)
        day.holidays << holidayName(holidays.holidays[size_t(i)]);
    for (const Closure& closure : m_settings.closures) {
        if (counts(closure) && closure.contains(date))
            (closure.isDowntime() ? day.downtimes : day.closures) << closure.text;
    }
    return day;
}

} // namespace korvelund
