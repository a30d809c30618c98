#pragma once

#include "plancommand.h"
#include "planorders.h"

#include <QList>
#include <QSet>

namespace korvelund {

class OrderChanges;

// Which of the optional columns of an import the file has: what they say
// replaces what the plan knows of an order the file changes.
struct ImportColumns {
    bool predecessors = false;
    bool progress = false;
    bool dueDate = false;
};

// "Aus CSV importieren": orders read from a file, in the file's order. An
// order whose number (PlanOrder::id) is one of the plan's changes that order
// in its row: dates, duration, name, group, colour and, when `columns` says
// the file has them, predecessors, progress and due date; one that is just
// as the plan has it is left alone. Every other order (no number, or one the
// plan does not have) goes into the topmost free row with a number of its
// own. A predecessor named by a number of the file is the order of that
// line, any other number an order of the plan. Every change goes through
// OrderChanges: an order that started before the plan's first day moves
// that day back, one past its last day refuses the import, and successors
// start after their predecessors (pushed as any change pushes). When the
// plan has fewer free rows than orders to add, or anything refuses, nothing
// changes at all. The window runs it as one step of the history; the command
// line runs it on a plan without a view.
class ImportOrdersCommand : public PlanCommand {
public:
    using Columns = ImportColumns;

    explicit ImportOrdersCommand(QList<PlanOrder> orders, Columns columns = {});

    static QString caption();
    QString name() const override;
    Outcome perform(PlanDocument& plan) override;

    // The orders as placed: `row` is where each went (empty when refused).
    const QList<PlanOrder>& added() const { return m_added; }
    // The orders of the plan that the file changed, with their rows.
    const QList<PlanOrder>& changed() const { return m_changed; }
    // What was added and what was changed, in German: how many, and each
    // order's label and row; that nothing was when the file matches the plan.
    QString report(const PlanDocument& plan) const;

private:
    // What the plan is to know of the file's orders (`added` into free rows,
    // `updates` in theirs) set through `changes`, the links with the numbers
    // of the file put into the plan's; the updates that change what the plan
    // knows go into `changed`. Refused when a link names no order.
    Outcome linkOrders(const PlanDocument& plan, const QList<PlanOrder>& added,
                       const QList<PlanOrder>& updates, OrderChanges& changes,
                       QSet<OrderId>* changed) const;
    // What the plan is to know of `order` (its number in the plan `id`) after
    // the import: what it knew, with what the file's columns say.
    OrderAttributes attributesOf(const PlanDocument& plan, OrderId id, const PlanOrder& order,
                                 bool adding) const;

    QList<PlanOrder> m_orders;
    Columns m_columns;
    QList<PlanOrder> m_added;
    QList<PlanOrder> m_changed;
    int m_pushed = 0;
};

// The numbers of the plan's orders, which an import changes.
QSet<OrderId> planOrderNumbers(const PlanDocument& plan);

// The plan's free rows, which an import may fill.
int freeRowCount(const PlanTable& table);

// The base date of a plan that starts with the imported orders (no plan was
// there before): where the daily roll would bring it for them, so that the
// first start does not move it: today in day column 1, or the earliest
// order's first day in day column 2 when that is earlier.
QDate freshPlanBaseDate(const QList<PlanOrder>& orders, QDate today);

} // namespace korvelund
