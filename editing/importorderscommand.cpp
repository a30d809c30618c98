#include "importorderscommand.h"

#include "countedtext.h"
#include "orderchanges.h"
#include "orderrules.h"
#include "plandocument.h"

#include <QHash>

namespace korvelund {

ImportOrdersCommand::ImportOrdersCommand(QList<PlanOrder> orders)
    : m_orders(std::move(orders)) {}

QString ImportOrdersCommand::caption() {
    return QStringLiteral("Aus CSV importieren");
}

QString ImportOrdersCommand::name() const {
    return OrderChanges::nameWithPushes(caption(), m_pushed);
}

int freeRowCount(const PlanTable& table) {
    int free = 0;
    for (int row = 1; row < table.rowCount(); ++row)
        free += table.isFreeRow(row) ? 1 : 0;
    return free;
}

QDate freshPlanBaseDate(const QList<PlanOrder>& orders, QDate today) {
    QDate base = today.addDays(-1);
    for (const PlanOrder& order : orders)
        if (order.duration > 0 && order.firstDay.addDays(-2) < base)
            base = order.firstDay.addDays(-2);
    return base;
}

Outcome ImportOrdersCommand::linkImportedOrders(const PlanDocument& plan,
                                                const QList<PlanOrder>& placed,
                                                OrderChanges& changes) {
    // A file's number names the order of that line; any other number an
    // order of the plan.
    QHash<OrderId, OrderId> numberInPlan;
    for (const PlanOrder& order : placed) {
        if (order.id != 0)
            numberInPlan.insert(order.id, changes.idOf(order.row));
    }
    for (const PlanOrder& order : placed) {
        if (order.predecessors.isEmpty())
            continue;
        OrderAttributes attributes;
        for (OrderLink link : order.predecessors) {
            if (const auto it = numberInPlan.constFind(link.predecessor);
                it != numberInPlan.constEnd())
                link.predecessor = *it;
            else if (plan.rowOf(link.predecessor) < 1)
                return Outcome::failure(
                    QStringLiteral("„%1“ folgt auf Nr. %2, doch diese Nummer steht weder in der "
                                   "Datei noch im Plan; eingelesen wurde nichts.")
                        .arg(QString::fromUtf8(order.name))
                        .arg(link.predecessor));
            attributes.predecessors.append(link);
        }
        changes.setAttributes(changes.idOf(order.row), attributes);
    }
    return {};
}

Outcome ImportOrdersCommand::perform(PlanDocument& plan) {
    m_added.clear();
    if (m_orders.isEmpty())
        return {};
    // Checked before the first row changes: an import is whole or nothing.
    const int free = freeRowCount(plan.table());
    if (free < m_orders.size())
        return Outcome::failure(QStringLiteral("%1, aber nur %2; eingelesen wurde nichts.")
                                    .arg(ordersText(m_orders.size()), freeRowsText(free)));
    // Each order into the topmost free row as it stands after the ones before.
    QList<PlanOrder> placed;
    PlanTable rows = plan.table();
    for (PlanOrder order : m_orders) {
        order.row = firstFreeRow(rows);
        rows.setCell(0, order.row, QByteArrayLiteral("|"));
        placed.append(order);
    }
    OrderChanges changes(plan);
    for (const PlanOrder& order : std::as_const(placed)) {
        const DayRange days =
            order.duration > 0 ? DayRange{order.firstDay, order.lastDay()} : DayRange{};
        changes.add(order.row, days,
                    [&plan, order](PlanTable& table, int row, QDate base, DayRange placed) {
                        PlanOrder onDays = order;
                        if (placed.isValid()) {
                            onDays.firstDay = placed.first;
                            onDays.duration = placed.days();
                        }
                        writeOrder(table, row, onDays, base, plan.dates());
                    });
    }
    if (Outcome linked = linkImportedOrders(plan, placed, changes); !linked.succeeded())
        return linked;
    Outcome outcome = changes.apply();
    if (outcome.succeeded())
        m_added = placed;
    m_pushed = changes.pushed() + changes.adjusted();
    return outcome;
}

QString ImportOrdersCommand::report(const PlanDocument& plan) const {
    QString text = QStringLiteral("%1 eingelesen:").arg(ordersText(m_added.size()));
    for (const PlanOrder& order : m_added)
        text += QStringLiteral("\n%1 in Planzeile %2")
                    .arg(QString::fromUtf8(plan.table().cell(0, order.row)))
                    .arg(order.row);
    return text;
}

} // namespace korvelund
