#pragma once

#include "calendarsettings.h"
#include "planchange.h"
#include "plancommand.h"

#include <QString>
#include <optional>

namespace korvelund {

// Puts back what an entry of the shared plan's history changed (its rows
// with the order numbers they held, what was known of those orders, or the
// day width), as restoringChange made it from the entry, or the workshop's
// calendar before a calendar entry: one step.
class RestoreEntryCommand : public PlanCommand {
public:
    RestoreEntryCommand(QString name, PlanChange change);
    RestoreEntryCommand(QString name, CalendarSettings calendar);

    QString name() const override { return m_name; }
    Outcome perform(PlanDocument& plan) override;

private:
    QString m_name;
    PlanChange m_change;
    std::optional<CalendarSettings> m_calendar;
};

} // namespace korvelund
