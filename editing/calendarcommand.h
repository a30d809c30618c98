#pragma once

#include "calendarsettings.h"
#include "plancommand.h"

namespace korvelund {

// A change of the workshop's calendar (the state, a closure added, changed
// or removed): the calendar replaced by `settings`, saved by the
// history like any step. Run through the history it is one step; a save that
// failed changes nothing and makes no step.
class CalendarCommand : public PlanCommand {
public:
    CalendarCommand(CalendarSettings settings, QString name);

    // The step names of the dialog's changes.
    static QString stateName() { return QStringLiteral("Bundesland ändern"); }
    static QString addClosureName() { return QStringLiteral("Betriebsruhe hinzufügen"); }
    static QString changeClosureName() { return QStringLiteral("Betriebsruhe ändern"); }
    static QString removeClosureName() { return QStringLiteral("Betriebsruhe entfernen"); }

    QString name() const override { return m_name; }
    Outcome perform(PlanDocument& plan) override;

    const CalendarSettings& settings() const { return m_settings; }

private:
    CalendarSettings m_settings;
    QString m_name;
};

} // namespace korvelund
