#include "restorerowscommand.h"

#include "plandocument.h"

namespace korvelund {

RestoreRowsCommand::RestoreRowsCommand(QString name, Rows rows, std::optional<int> dayWidth,
                                       std::optional<CalendarSettings> calendar)
    : m_name(std::move(name))
    , m_rows(std::move(rows))
    , m_dayWidth(dayWidth)
    , m_calendar(std::move(calendar)) {}

Outcome RestoreRowsCommand::perform(PlanDocument& plan) {
    const PlanTable& table = plan.table();
    for (const auto& [row, cells] : m_rows) {
        // Row 0 is the date row, rows past the plan's end are no plan rows.
        if (row < 1 || row >= table.rowCount())
            continue;
        std::vector<QByteArray> fitted = cells;
        fitted.resize(static_cast<std::size_t>(table.colCount()));
        if (fitted == table.rowCells(row))
            continue;
        plan.setRowCells(row, std::move(fitted));
        m_restored.push_back(row);
    }
    if (m_dayWidth)
        plan.setDayWidth(*m_dayWidth);
    if (m_calendar && *m_calendar != plan.calendar())
        plan.setCalendar(*m_calendar);
    return {};
}

} // namespace korvelund
