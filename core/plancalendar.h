#pragma once

#include "calendarsettings.h"
#include "workcalendar.h"

#include <QObject>

namespace korvelund {

class PlanDocument;

// The working calendar of the plan's days, made from the document's
// calendar settings and made again whenever they, the base date or the
// plan's columns change.
class PlanCalendar : public QObject {
    Q_OBJECT
public:
    explicit PlanCalendar(const PlanDocument& document, QObject* parent = nullptr);

    const CalendarSettings& settings() const { return m_workCalendar.settings(); }
    // The calendar of the plan's days; its address stays the same.
    const WorkCalendar& workCalendar() const { return m_workCalendar; }

Q_SIGNALS:
    // The work calendar was made anew: shading and tool tips follow.
    void changed();

private:
    void rebuild();

    const PlanDocument& m_document;
    WorkCalendar m_workCalendar;
};

} // namespace korvelund
