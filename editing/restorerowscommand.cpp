/*
 * Writes kept rows and, when given, a day width back into the current plan, touching only what
 * differs. Each row is compared with the plan's row and changed through the model; the orders are
 * saved once after the loop, and only if a row changed.
 */
#include "restorerowscommand.h"

#include "planmodel.h"
#include "planstore.h"

namespace korvelund {

RestoreRowsCommand::RestoreRowsCommand(QString name, Rows rows, std::optional<int> dayWidth)
    : m_name(std::move(name))
    , m_rows(std::move(rows))
    , m_dayWidth(dayWidth) {}

Outcome RestoreRowsCommand::perform(PlanModel& model, PlanStore& store) {
    Outcome outcome;
    const PlanTable& table = model.table();
    for (const auto& [row, cells] : m_rows) {
        // Row 0 is the date row, rows past the plan's end are no plan rows.
        if (row < 1 || row >= table.rowCount())
            continue;
        std::vector<QByteArray> fitted = cells;
        // Cuts surplus columns or pads with empty cells, since vectors of different length would
        // never compare equal below.
        fitted.resize(static_cast<std::size_t>(table.colCount()));
        if (fitted == table.rowCells(row))
            continue;
        model.changeRow(row, [row, &fitted](PlanTable& plan) { plan.setRowCells(row, fitted); });
        m_restored.push_back(row);
    }
    if (!m_restored.empty())
        outcome += store.saveOrders();
    if (m_dayWidth && *m_dayWidth != store.cellWidth()) {
        model.setDayWidth(*m_dayWidth);
        outcome += store.storeCellWidth(*m_dayWidth);
    }
    return outcome;
}

} // namespace korvelund
