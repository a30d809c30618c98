#pragma once

#include <QObject>
#include <QPoint>

namespace korvelund {

class PlanGrid;
class PlanStore;
class SummaryPanel;

// "Daten über Maus": the summary of the cell under the pointer. It follows
// the pointer over the grid and every change of the plan, for the cell the
// pointer was last over.
class PointerSummary : public QObject {
public:
    PointerSummary(PlanGrid& grid, SummaryPanel& panel, const PlanStore& store, QObject* parent);

private:
    void showAt(const QPoint& position);
    void follow();

    PlanGrid& m_grid;
    SummaryPanel& m_panel;
    const PlanStore& m_store;
    QPoint m_cell{-1, -1}; // the plan cell the pointer was last over
};

} // namespace korvelund
