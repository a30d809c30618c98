#pragma once

#include "plancommand.h"
#include "planorders.h"

#include <QList>

namespace korvelund {

class OrderChanges;

// "Aus CSV importieren": orders read from a file, each into the topmost free
// row, in the file's order, saved once. When the plan has fewer free rows
// than orders, nothing is added; an order that started before the plan's
// first day moves that day back, one past its last day refuses the import.
// The orders' links come along: a predecessor named by a number of the file
// is the order of that line, any other number an order of the plan; the
// successors then start after them (pushed as any change pushes). The window runs it as
// one step of the history; the command line runs it on a plan without a view.
class ImportOrdersCommand : public PlanCommand {
public:
    explicit ImportOrdersCommand(QList<PlanOrder> orders);

    static QString caption();
    QString name() const override;
    Outcome perform(PlanDocument& plan) override;

    // The orders as placed: `row` is where each went (empty when refused).
    const QList<PlanOrder>& added() const { return m_added; }
    // What was added, in German: how many, and each order's label and row.
    QString report(const PlanDocument& plan) const;

private:
    static Outcome linkImportedOrders(const PlanDocument& plan, const QList<PlanOrder>& placed,
                                      OrderChanges& changes);

    QList<PlanOrder> m_orders;
    QList<PlanOrder> m_added;
    int m_pushed = 0;
};

// The plan's free rows, which an import may fill.
int freeRowCount(const PlanTable& table);

// The base date of a plan that starts with the imported orders (no plan was
// there before): where the daily roll would bring it for them, so that the
// first start does not move it: today in day column 1, or the earliest
// order's first day in day column 2 when that is earlier.
QDate freshPlanBaseDate(const QList<PlanOrder>& orders, QDate today);

} // namespace korvelund
