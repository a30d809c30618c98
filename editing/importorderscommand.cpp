#include "importorderscommand.h"

#include "countedtext.h"
#include "orderrules.h"
#include "plandocument.h"

namespace korvelund {

ImportOrdersCommand::ImportOrdersCommand(QList<PlanOrder> orders)
    : m_orders(std::move(orders)) {}

QString ImportOrdersCommand::caption() {
    return QStringLiteral("Aus CSV importieren");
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

Outcome ImportOrdersCommand::perform(PlanDocument& plan) {
    m_added.clear();
    if (m_orders.isEmpty())
        return {};
    // Checked before the first row changes: an import is whole or nothing.
    const int free = freeRowCount(plan.table());
    if (free < m_orders.size())
        return Outcome::failure(QStringLiteral("%1, aber nur %2; eingelesen wurde nichts.")
                                    .arg(ordersText(m_orders.size()), freeRowsText(free)));
    for (PlanOrder order : m_orders) {
        order.row = firstFreeRow(plan.table());
        plan.changeRow(order.row, [&](PlanTable& table) {
            writeOrder(table, order.row, order, plan.baseDate(), plan.dates());
        });
        m_added.append(order);
    }
    return {};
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
