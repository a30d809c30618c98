/*
 * Brings calendar events into the plan as one import, rewriting known orders in their rows and
 * putting new ones into free rows. perform() first checks that the orders to change are there and
 * the free rows suffice, then picks the rows, queues a write for each order in an OrderChanges and
 * lets apply() carry out or refuse the whole. Afterwards it keeps the orders with the days and
 * numbers they got, for report() and the accessors; name() takes its count of pushed orders from
 * the same run.
 */
#include "importcalendarcommand.h"

#include "countedtext.h"
#include "importorderscommand.h"
#include "orderchanges.h"
#include "orderrules.h"
#include "plandocument.h"

namespace korvelund {

ImportCalendarCommand::ImportCalendarCommand(QList<PlanOrder> added, QList<PlanOrder> updated)
    : m_added(std::move(added))
    , m_updated(std::move(updated)) {}

QString ImportCalendarCommand::caption() {
    return QStringLiteral("Aus iCalendar importieren");
}

QString ImportCalendarCommand::name() const {
    return OrderChanges::nameWithPushes(caption(), m_pushed);
}

Outcome ImportCalendarCommand::perform(PlanDocument& plan) {
    // Results of an earlier run go first, so a refusal leaves both lists empty.
    m_placed.clear();
    m_changed.clear();
    m_pushed = 0;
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
    // Changed orders stay in their rows; each new one goes into the topmost
    // free row as it stands after the ones before.
    QList<PlanOrder> changed;
    for (PlanOrder order : std::as_const(m_updated)) {
        order.row = plan.rowOf(order.id);
        changed.append(order);
    }
    QList<PlanOrder> placed;
    PlanTable rows = plan.table();
    for (PlanOrder order : std::as_const(m_added)) {
        order.row = firstFreeRow(rows);
        // The mark makes the row count as taken in this copy, so the next new order finds another.
        // With rows 3 and 6 free, two new orders go into 3 and 6; without the mark both would get
        // 3.
        rows.setCell(0, order.row, QByteArrayLiteral("|"));
        placed.append(order);
    }
    // As every change of orders: a running order moves the plan's first day
    // back, one past the last day refuses the import, successors are pushed.
    OrderChanges changes(plan);
    for (const PlanOrder& order : changed + placed) {
        const DayRange days =
            order.duration > 0 ? DayRange{order.firstDay, order.lastDay()} : DayRange{};
        // The write runs later, inside apply(), so it holds its own copy of the order. It uses the
        // days it is handed, which can differ from those of the file.
        changes.add(order.row, days,
                    [&plan, order](PlanTable& table, int row, QDate base, DayRange onDays) {
                        PlanOrder written = order;
                        if (onDays.isValid()) {
                            written.firstDay = onDays.first;
                            written.duration = onDays.days();
                        }
                        writeOrder(table, row, written, base, plan.dates());
                    });
    }
    const Outcome outcome = changes.apply();
    if (!outcome.succeeded())
        return outcome;
    m_pushed = changes.pushed() + changes.adjusted();
    const auto asPlaced = [&](PlanOrder order) {
        // The days may have shifted and a new order has its number only now, so both are read
        // back; an order without days keeps its values.
        if (const DayRange days = changes.daysOf(order.row); days.isValid()) {
            order.firstDay = days.first;
            order.duration = days.days();
        }
        order.id = plan.orderId(order.row);
        return order;
    };
    for (const PlanOrder& order : std::as_const(changed))
        m_changed.append(asPlaced(order));
    for (const PlanOrder& order : std::as_const(placed))
        m_placed.append(asPlaced(order));
    return outcome;
}

QString ImportCalendarCommand::report(const PlanDocument& plan) const {
    QString text =
        QStringLiteral("%1 eingelesen").arg(ordersText(m_placed.size() + m_changed.size()));
    if (!m_changed.isEmpty())
        text += QStringLiteral(" (%1 neu, %2 geändert)").arg(m_placed.size()).arg(m_changed.size());
    text += u':';
    // The label comes from the plan's row, so the report fits only while the orders stand where
    // perform() put them.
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
