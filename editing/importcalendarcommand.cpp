#include "importcalendarcommand.h"

#include "countedtext.h"
#include "importorderscommand.h"
#include "orderrules.h"
#include "plandocument.h"

namespace korvelund {

ImportCalendarCommand::ImportCalendarCommand(QList<PlanOrder> added, QList<PlanOrder> updated)
    : m_added(std::move(added))
    , m_updated(std::move(updated)) {}

QString ImportCalendarCommand::caption() {
    return QStringLiteral("Aus iCalendar importieren");
}

Outcome ImportCalendarCommand::perform(PlanDocument& plan) {
    m_placed.clear();
    m_changed.clear();
    // Checked before the first row changes: an import is whole or nothing.
    for (const PlanOrder& order : std::as_const(m_updated)) {
        if (plan.rowOf(order.id) < 0)
            return Outcome::failure(QStringLiteral("Der Auftrag Nr. %1 („%2“) ist nicht mehr im "
                                                   "Plan; eingelesen wurde nichts.")
                                        .arg(order.id)
                                        .arg(QString::fromUtf8(order.name)));
    }
    const int free = freeRowCount(plan.table());
    if (free < m_added.size())
        return Outcome::failure(QStringLiteral("%1 neu, aber nur %2; eingelesen wurde nichts.")
                                    .arg(ordersText(m_added.size()), freeRowsText(free)));
    const auto write = [&plan](const PlanOrder& order) {
        plan.changeRow(order.row, [&](PlanTable& table) {
            writeOrder(table, order.row, order, plan.baseDate(), plan.dates());
        });
    };
    for (PlanOrder order : std::as_const(m_updated)) {
        order.row = plan.rowOf(order.id);
        write(order);
        m_changed.append(order);
    }
    for (PlanOrder order : std::as_const(m_added)) {
        order.row = firstFreeRow(plan.table());
        write(order);
        order.id = plan.orderId(order.row);
        m_placed.append(order);
    }
    return {};
}

QString ImportCalendarCommand::report(const PlanDocument& plan) const {
    QString text =
        QStringLiteral("%1 eingelesen").arg(ordersText(m_placed.size() + m_changed.size()));
    if (!m_changed.isEmpty())
        text += QStringLiteral(" (%1 neu, %2 geändert)").arg(m_placed.size()).arg(m_changed.size());
    text += u':';
    const auto line = [&plan](const PlanOrder& order, const QString& what) {
        return QStringLiteral("\n%1 in Planzeile %2%3")
            .arg(QString::fromUtf8(plan.table().cell(0, order.row)))
            .arg(order.row)
            .arg(what);
    };
    for (const PlanOrder& order : m_changed)
        text += line(order, QStringLiteral(", geändert"));
    for (const PlanOrder& order : m_placed)
        text += line(order, QString());
    return text;
}

} // namespace korvelund
