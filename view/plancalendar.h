#pragma once

#include "calendarsettings.h"
#include "outcome.h"
#include "workcalendar.h"

#include <QObject>

namespace korvelund {

class CalendarStore;
class PlanModel;

// The workshop's calendar of the plan on screen: the settings as the
// calendar store keeps them, and the work calendar made from them for the
// plan's days, made again whenever the settings, the base date or the plan's
// columns change. It is the one writer of the calendar: a change is saved
// through the store first and taken only when it was saved.
class PlanCalendar : public QObject {
    Q_OBJECT
public:
    explicit PlanCalendar(PlanModel& model, QObject* parent = nullptr);
    ~PlanCalendar() override;

    // Where the calendar is kept (not owned; null: nowhere, nothing saved).
    // The store's "changed elsewhere" calls load the calendar again.
    void setStore(CalendarStore* store);
    CalendarStore* store() const { return m_store; }

    // Reads the calendar from the store; what could not be read is told once
    // in the outcome, the rest is taken.
    Outcome load();
    // Saves `settings` and takes them when saved; a save that failed changes
    // nothing and fails the outcome.
    Outcome change(const CalendarSettings& settings);

    const CalendarSettings& settings() const { return m_workCalendar.settings(); }
    // The calendar of the plan's days; its address stays the same.
    const WorkCalendar& workCalendar() const { return m_workCalendar; }

Q_SIGNALS:
    // The work calendar was made anew: shading and tool tips follow.
    void changed();

private:
    void take(const CalendarSettings& settings);
    void rebuild();

    PlanModel& m_model;
    CalendarStore* m_store = nullptr;
    WorkCalendar m_workCalendar;
};

} // namespace korvelund
