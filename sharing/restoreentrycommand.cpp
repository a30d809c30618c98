#include "restoreentrycommand.h"

#include "plandocument.h"

namespace korvelund {

RestoreEntryCommand::RestoreEntryCommand(QString name, PlanChange change)
    : m_name(std::move(name))
    , m_change(std::move(change)) {}

RestoreEntryCommand::RestoreEntryCommand(QString name, CalendarSettings calendar)
    : m_name(std::move(name))
    , m_calendar(std::move(calendar)) {}

Outcome RestoreEntryCommand::perform(PlanDocument& plan) {
    if (m_calendar) {
        plan.setCalendar(*m_calendar);
        return {};
    }
    // Put back as a state of the plan, so that every row keeps the number
    // the entry gives it and the next number moves past the ones it gave.
    PlanSnapshot restored = plan.snapshot();
    for (const auto& [row, written] : m_change.rows) {
        if (row < 1 || row >= restored.table.rowCount())
            continue;
        std::vector<QByteArray> cells = written.cells;
        cells.resize(static_cast<std::size_t>(restored.table.colCount()));
        restored.table.setRowCells(row, std::move(cells));
        restored.table.setOrderId(row, written.orderId);
    }
    for (const auto& [id, attributes] : m_change.attributes) {
        if (attributes.isEmpty())
            restored.attributes.remove(id);
        else
            restored.attributes.insert(id, attributes);
    }
    if (m_change.nextOrderId)
        restored.nextOrderId = std::max(restored.nextOrderId, *m_change.nextOrderId);
    plan.restore(restored);
    if (m_change.dayWidth)
        plan.setDayWidth(*m_change.dayWidth);
    return {};
}

} // namespace korvelund
