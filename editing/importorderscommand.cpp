#include "importorderscommand.h"

#include "countedtext.h"
#include "ordercolors.h"
#include "orderrules.h"
#include "plandocument.h"

#include <QHash>

namespace korvelund {

namespace {

// The same colour, however the cell writes it ("255", "00255").
bool sameColor(const QByteArray& one, const QByteArray& other) {
    unsigned first = 0;
    unsigned second = 0;
    const bool firstIsBar = barColorOfText(one, &first);
    const bool secondIsBar = barColorOfText(other, &second);
    return firstIsBar == secondIsBar && (firstIsBar ? first == second : one == other);
}

// What the day cells and the label show of an order: the same in both.
bool sameDays(const PlanOrder& plan, const PlanOrder& file) {
    return plan.group == file.group && plan.name == file.name && plan.firstDay == file.firstDay &&
           plan.duration == file.duration &&
           (plan.duration == 0 || sameColor(plan.colorCode, file.colorCode));
}

QString orderLines(const QString& title, const QList<PlanOrder>& orders, const PlanDocument& plan) {
    QString text = title;
    for (const PlanOrder& order : orders)
        text += QStringLiteral("\n%1 in Planzeile %2")
                    .arg(QString::fromUtf8(plan.table().cell(0, order.row)))
                    .arg(order.row);
    return text;
}

} // namespace

ImportOrdersCommand::ImportOrdersCommand(QList<PlanOrder> orders, Columns columns)
    : m_orders(std::move(orders))
    , m_columns(columns) {}

QString ImportOrdersCommand::caption() {
    return QStringLiteral("Aus CSV importieren");
}

QSet<OrderId> planOrderNumbers(const PlanDocument& plan) {
    QSet<OrderId> numbers;
    for (int row = 1; row < plan.table().rowCount(); ++row) {
        if (plan.orderId(row) != 0)
            numbers.insert(plan.orderId(row));
    }
    return numbers;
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

bool ImportOrdersCommand::update(PlanDocument& plan, const PlanOrder& current,
                                 const PlanOrder& order) const {
    const int row = current.row;
    bool changed = false;
    if (!sameDays(current, order)) {
        plan.changeRow(row, [&](PlanTable& table) {
            writeOrder(table, row, order, plan.baseDate(), plan.dates());
        });
        changed = true;
    }
    OrderAttributes known = plan.attributes(current.id);
    if (m_columns.progress)
        known.progress = order.progress;
    if (m_columns.dueDate)
        known.dueDate = order.dueDate;
    if (known != plan.attributes(current.id)) {
        plan.setAttributes(current.id, known);
        changed = true;
    }
    return changed;
}

Outcome ImportOrdersCommand::perform(PlanDocument& plan) {
    m_added.clear();
    m_changed.clear();
    if (m_orders.isEmpty())
        return {};
    // Checked before the first row changes: an import is whole or nothing.
    qsizetype adding = 0;
    for (const PlanOrder& order : std::as_const(m_orders))
        adding += order.id > 0 && plan.rowOf(order.id) >= 1 ? 0 : 1;
    const int free = freeRowCount(plan.table());
    if (free < adding)
        return Outcome::failure(QStringLiteral("%1, aber nur %2; eingelesen wurde nichts.")
                                    .arg(ordersText(adding), freeRowsText(free)));
    // The plan's orders as they stand: an update changes only its own row,
    // an order added only a free one.
    QHash<OrderId, PlanOrder> current;
    for (const PlanOrder& order : planOrders(plan))
        current.insert(order.id, order);
    for (PlanOrder order : std::as_const(m_orders)) {
        if (order.id > 0 && current.contains(order.id)) {
            order.row = current.value(order.id).row;
            if (update(plan, current.value(order.id), order))
                m_changed.append(order);
            continue;
        }
        order.row = firstFreeRow(plan.table());
        plan.changeRow(order.row, [&](PlanTable& table) {
            writeOrder(table, order.row, order, plan.baseDate(), plan.dates());
        });
        order.id = plan.orderId(order.row);
        OrderAttributes known;
        if (m_columns.progress)
            known.progress = order.progress;
        if (m_columns.dueDate)
            known.dueDate = order.dueDate;
        plan.setAttributes(order.id, known);
        m_added.append(order);
    }
    return {};
}

QString ImportOrdersCommand::report(const PlanDocument& plan) const {
    QStringList parts;
    if (!m_added.isEmpty())
        parts << orderLines(QStringLiteral("%1 eingelesen:").arg(ordersText(m_added.size())),
                            m_added, plan);
    if (!m_changed.isEmpty())
        parts << orderLines(QStringLiteral("%1 geändert:").arg(ordersText(m_changed.size())),
                            m_changed, plan);
    if (parts.isEmpty())
        return QStringLiteral("Nichts eingelesen: Die Tabelle stimmt mit dem Plan überein.");
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace korvelund
