#pragma once

#include "datetext.h"

#include <QDate>

#include <functional>

namespace korvelund {

// Where the plan stands in time: the base date (the date of day column 0),
// today as a clock tells it, and the mapping between dates and day columns.
// The plan store owns the one timeline; the view reads it.
class Timeline {
public:
    using Clock = std::function<QDate()>;

    explicit Timeline(QDate baseDate = defaultBaseDate());

    QDate baseDate() const { return m_baseDate; }
    void setBaseDate(QDate date) { m_baseDate = date; }

    // Today's date: the clock's when one is set, the system's otherwise.
    QDate today() const { return m_clock ? m_clock() : QDate::currentDate(); }
    // Tests set a fixed day; an empty clock goes back to the system's date.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Day column c stands for base date + c.
    int columnOf(QDate date) const { return dayColumn(m_baseDate, date); }

private:
    QDate m_baseDate;
    Clock m_clock;
};

} // namespace korvelund
