#pragma once

#include "calendarsettings.h"
#include "plancommand.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace korvelund {

// Puts rows back as an earlier state held them (an entry of the shared plan's
// history, a day's copy of the files): each row's cells (label and days, on
// the plan's current base date) and, when given, the day width and the
// workshop's calendar. One step. An order cut at the plan's first day whose
// label names earlier days gets them back (the plan's first day moves back);
// successors of the rows put back are pushed, in the calendar put back; an
// order that would leave the plan refuses it all.
class RestoreRowsCommand : public PlanCommand {
public:
    using Rows = std::map<int, std::vector<QByteArray>>;

    RestoreRowsCommand(QString name, Rows rows, std::optional<int> dayWidth = std::nullopt,
                       std::optional<CalendarSettings> calendar = std::nullopt);

    QString name() const override;
    Outcome perform(PlanDocument& plan) override;

    // The rows that differed and were put back.
    const std::vector<int>& restoredRows() const { return m_restored; }

private:
    QString m_name;
    Rows m_rows;
    std::optional<int> m_dayWidth;
    std::optional<CalendarSettings> m_calendar;
    std::vector<int> m_restored;
    int m_pushed = 0;
};

} // namespace korvelund
