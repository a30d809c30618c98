#pragma once

#include "plancommand.h"
#include "planorders.h"

#include <QList>

namespace korvelund {

// "Aus iCalendar importieren": the events of a calendar file as one step.
// Events that stand for orders of the plan rewrite those orders in their
// rows (each keeps its number); the others become new orders, each into the
// topmost free row, in the file's order. All or nothing: when an order to
// change is gone or the free rows are too few, nothing changes. As any change
// of orders: one that began before the plan's first day moves that day back,
// one past its last day refuses the import, and the successors of the orders
// read are pushed when they would start too early.
class ImportCalendarCommand : public PlanCommand {
public:
    // `updated`: each with the number (`id`) of the order it rewrites.
    ImportCalendarCommand(QList<PlanOrder> added, QList<PlanOrder> updated);

    static QString caption();
    QString name() const override;
    Outcome perform(PlanDocument& plan) override;

    // The orders as placed (`row` where each went), new and changed; empty when refused.
    const QList<PlanOrder>& added() const { return m_placed; }
    const QList<PlanOrder>& updated() const { return m_changed; }
    // What was read, in German: how many, and each order's label and row.
    QString report(const PlanDocument& plan) const;

private:
    QList<PlanOrder> m_added;
    QList<PlanOrder> m_updated;
    QList<PlanOrder> m_placed;
    QList<PlanOrder> m_changed;
    int m_pushed = 0;
};

} // namespace korvelund
