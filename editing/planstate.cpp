#include "planstate.h"

namespace korvelund {

PlanState PlanState::of(const PlanTable& table, QDate baseDate, int dayWidth) {
    PlanState state;
    state.m_colCount = table.colCount();
    state.m_baseDate = baseDate;
    state.m_dayWidth = dayWidth;
    state.m_rows.reserve(static_cast<size_t>(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::vector<QByteArray>& cells = table.rowCells(row);
        auto end = cells.end();
        while (end != cells.begin() && (end - 1)->isEmpty())
            --end;
        state.m_rows.emplace_back(cells.begin(), end);
    }
    return state;
}

PlanTable PlanState::table() const {
    PlanTable table(m_colCount, static_cast<int>(m_rows.size()));
    for (size_t row = 0; row < m_rows.size(); ++row)
        table.setRowCells(static_cast<int>(row), m_rows[row]);
    return table;
}

} // namespace korvelund
