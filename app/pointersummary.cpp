/*
 * Keeps the panel's pointer summary up to date. A pointer move turns the position into a plan
 * cell, stores it and shows its day; a change of the plan shows the stored cell again with the new
 * data. It is the place that is kept, not the order: after a row move the panel tells of whatever
 * now lies there.
 */
#include "pointersummary.h"

#include "dayinfo.h"
#include "plandocument.h"
#include "plangrid.h"
#include "planstore.h"
#include "summarypanel.h"

namespace korvelund {

PointerSummary::PointerSummary(PlanGrid& grid, SummaryPanel& panel, const PlanStore& store,
                               QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_panel(panel)
    , m_store(store) {
    connect(&grid, &PlanGrid::pointerMoved, this, &PointerSummary::showAt);
    const PlanDocument* plan = &store.document();
    connect(plan, &PlanDocument::rowsChanged, this, &PointerSummary::follow);
    connect(plan, &PlanDocument::rowRemoved, this, &PointerSummary::follow);
    connect(plan, &PlanDocument::rowAppended, this, &PointerSummary::follow);
    connect(plan, &PlanDocument::rowMoved, this, &PointerSummary::follow);
    connect(plan, &PlanDocument::rowsRearranged, this, &PointerSummary::follow);
    connect(plan, &PlanDocument::wasReset, this, &PointerSummary::follow);
    connect(plan, &PlanDocument::baseDateChanged, this, &PointerSummary::follow);
}

void PointerSummary::showAt(const QPoint& position) {
    m_cell = m_grid.cellAt(position);
    m_panel.showPointerDay(dayInfo(m_store, m_cell.x(), m_cell.y()));
}

void PointerSummary::follow() {
    const PlanTable& table = m_store.table();
    // The cell is -1, -1 until the pointer first moves over the grid, and the plan may have shrunk
    // since: row 12 of a table now 10 rows long is skipped, and the panel keeps what it shows.
    if (m_cell.x() < 0 || m_cell.x() >= table.colCount() || m_cell.y() < 0 ||
        m_cell.y() >= table.rowCount())
        return;
    m_panel.showPointerDay(dayInfo(m_store, m_cell.x(), m_cell.y()));
}

} // namespace korvelund
