#pragma once

#include "calendarsettings.h"
#include "plancommand.h"

namespace korvelund {

// A change of the workshop's calendar (the state, a closure or a group's
// downtime added, changed or removed, the weekdays worked, durations in
// working days): the calendar replaced by `settings`, saved by the history
// like any step. No order moves: the calendar counts from the next change. Run through the history
// it is one step; a save that failed changes nothing and makes no step.
class CalendarCommand : public PlanCommand {
public:
    CalendarCommand(CalendarSettings settings, QString name);

    // The step names of the dialog's changes.
    static QString stateName() { return QStringLiteral("Bundesland ändern"); }
    static QString addClosureName() { return QStringLiteral("Betriebsruhe hinzufügen"); }
    static QString changeClosureName() { return QStringLiteral("Betriebsruhe ändern"); }
    static QString removeClosureName() { return QStringLiteral("Betriebsruhe entfernen"); }
    static QString weekdaysName() { return QStringLiteral("Arbeitstage ändern"); }
    static QString workingDaysName() { return QStringLiteral("Dauer in Arbeitstagen ändern"); }

    QString name() const override { return m_name; }
    Outcome perform(PlanDocument& plan) override;

    const CalendarSettings& settings() const { return m_settings; }

private:
    CalendarSettings m_settings;
    QString m_name;
};

} // namespace korvelund
