#include "restorerowscommand.h"

#include "orderchanges.h"
#include "plandocument.h"
#include "planreschedule.h"
#include "roll.h"

namespace korvelund {

RestoreRowsCommand::RestoreRowsCommand(QString name, Rows rows, std::optional<int> dayWidth,
                                       std::optional<CalendarSettings> calendar)
    : m_name(std::move(name))
    , m_rows(std::move(rows))
    , m_dayWidth(dayWidth)
    , m_calendar(std::move(calendar)) {}

QString RestoreRowsCommand::name() const {
    return OrderChanges::nameWithPushes(m_name, m_pushed);
}

Outcome RestoreRowsCommand::perform(PlanDocument& plan) {
    m_restored.clear();
    const PlanTable& table = plan.table();
    const QDate base = plan.baseDate();
    const QDate firstDay = base.addDays(1);
    OrderChanges changes(plan);
    std::vector<int> restored;
    for (const auto& [row, cells] : m_rows) {
        // Row 0 is the date row, rows past the plan's end are no plan rows.
        if (row < 1 || row >= table.rowCount())
            continue;
        std::vector<QByteArray> fitted = cells;
        fitted.resize(static_cast<std::size_t>(table.colCount()));
        if (fitted == table.rowCells(row))
            continue;
        restored.push_back(row);
        // The row as it was, on the plan's base date; an order that had
        // begun before the plan's first day keeps the days its label names.
        PlanTable scratch(table.colCount(), row + 1);
        scratch.setRowCells(row, fitted);
        DayRange days = orderDays(scratch, row, base);
        const DayRange named = labelDays(fitted.front(), plan.dates());
        const bool running = days.isValid() && named.isValid() && named.first < firstDay &&
                             days.first == firstDay && named.last >= days.last;
        if (running)
            days = named;
        changes.add(
            row, days,
            [&plan, fitted, base, running](PlanTable& target, int at, QDate newBase,
                                           DayRange placed) {
                std::vector<QByteArray> cells = fitted;
                PlanTable moved(target.colCount(), at + 1);
                moved.setRowCells(at, std::move(cells));
                shiftDayCellsRight(moved, int(newBase.daysTo(base)));
                // A running order, or one a predecessor pushed later.
                if (placed.isValid() && (running || placed != orderDays(moved, at, newBase)))
                    writeMovedOrder(moved, at, newBase, placed, plan.dates());
                target.setRowCells(at, moved.rowCells(at));
            },
            true);
    }
    // The rows are laid out in the calendar they were kept with.
    if (m_calendar)
        changes.setCalendar(*m_calendar);
    Outcome outcome = changes.apply();
    if (!outcome.succeeded())
        return outcome;
    m_restored = restored;
    m_pushed = changes.pushed();
    if (m_dayWidth)
        plan.setDayWidth(*m_dayWidth);
    return outcome;
}

} // namespace korvelund
