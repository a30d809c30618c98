/*
 * Merges orders read from a file into the plan: a line whose number the plan has updates that
 * order, each other line fills a free row. perform() counts the free rows, queues the rows to
 * write in an OrderChanges, lets linkOrders() translate the file's numbers and queue links,
 * progress and due dates, then calls apply(), where the plan itself changes. The links come after
 * the rows because a new order has its number reserved only once its row is queued. report() reads
 * labels by row and so needs the plan as perform() left it.
 */
#include "importorderscommand.h"

#include "countedtext.h"
#include "orderchanges.h"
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
    // A bar colour never equals a text that is none; two texts that are both none are compared
    // byte for byte.
    return firstIsBar == secondIsBar && (firstIsBar ? first == second : one == other);
}

// What the day cells and the label show of an order: the same in both.
bool sameDays(const PlanOrder& plan, const PlanOrder& file) {
    // The durations are equal by the time the colour is looked at, so 0 here means both orders
    // have no days and no cells to colour.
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

QString ImportOrdersCommand::name() const {
    return OrderChanges::nameWithPushes(caption(), m_pushed);
}

// Number 0 marks a row without a numbered order and is left out; order rows start at 1.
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

// Orders without days are passed over. With today 10 March the base starts at 9 March; an order
// from 12 March would ask for 10 March and changes nothing, one from 10 March asks for 8 March and
// gets it, one from 5 March brings it to 3 March.
QDate freshPlanBaseDate(const QList<PlanOrder>& orders, QDate today) {
    QDate base = today.addDays(-1);
    for (const PlanOrder& order : orders)
        if (order.duration > 0 && order.firstDay.addDays(-2) < base)
            base = order.firstDay.addDays(-2);
    return base;
}

OrderAttributes ImportOrdersCommand::attributesOf(const PlanDocument& plan, OrderId id,
                                                  const PlanOrder& order, bool adding) const {
    // An updated order starts from what the plan knows, so a column the file lacks keeps its
    // value; a new one starts empty.
    OrderAttributes known = adding ? OrderAttributes() : plan.attributes(id);
    // A new order takes its links from the file even without the column (none then).
    if (adding || m_columns.predecessors)
        known.predecessors = order.predecessors;
    if (m_columns.progress)
        known.progress = order.progress;
    if (m_columns.dueDate)
        known.dueDate = order.dueDate;
    return known;
}

Outcome ImportOrdersCommand::linkOrders(const PlanDocument& plan, const QList<PlanOrder>& added,
                                        const QList<PlanOrder>& updates, OrderChanges& changes,
                                        QSet<OrderId>* changed) const {
    // A file's number names the order of that line (a new one by the number
    // it gets); any other number an order of the plan.
    QHash<OrderId, OrderId> numberInPlan;
    // Needs the rows queued already, since idOf() finds a new order's reserved number by its row.
    // If the file calls a new order 50 and 7 is reserved for it, a link to 50 becomes one to 7.
    // Lines without a number (0) cannot be named by a link; of two new lines with the same number
    // the later one counts.
    for (const PlanOrder& order : added) {
        if (order.id != 0)
            numberInPlan.insert(order.id, changes.idOf(order.row));
    }
    for (const PlanOrder& order : updates)
        numberInPlan.insert(order.id, order.id);
    const auto link = [&](const PlanOrder& order, bool adding) -> Outcome {
        const OrderId id = adding ? changes.idOf(order.row) : order.id;
        OrderAttributes known = attributesOf(plan, id, order, adding);
        for (OrderLink& each : known.predecessors) {
            if (!adding && !m_columns.predecessors)
                break; // the links the plan knows, by the plan's numbers
            // New orders are found only through the map, as the plan does not hold them yet; a
            // number in neither place refuses the import.
            if (const auto it = numberInPlan.constFind(each.predecessor);
                it != numberInPlan.constEnd())
                each.predecessor = *it;
            else if (plan.rowOf(each.predecessor) < 1)
                return Outcome::failure(
                    QStringLiteral("„%1“ folgt auf Nr. %2, doch diese Nummer steht weder in der "
                                   "Datei noch im Plan; eingelesen wurde nichts.")
                        .arg(QString::fromUtf8(order.name))
                        .arg(each.predecessor));
        }
        // Attributes equal to those already there are not queued: setAttributes() would have the
        // order placed anew, and it would be reported as changed.
        if (known == (adding ? OrderAttributes() : plan.attributes(id)))
            return {};
        changes.setAttributes(id, known);
        if (!adding)
            changed->insert(id);
        return {};
    };
    for (const PlanOrder& order : added) {
        if (Outcome linked = link(order, true); !linked.succeeded())
            return linked;
    }
    for (const PlanOrder& order : updates) {
        if (Outcome linked = link(order, false); !linked.succeeded())
            return linked;
    }
    return {};
}

Outcome ImportOrdersCommand::perform(PlanDocument& plan) {
    m_added.clear();
    m_changed.clear();
    m_pushed = 0;
    if (m_orders.isEmpty())
        return {};
    // The plan's orders as they stand: an update changes only its own row,
    // an order added only a free one.
    QHash<OrderId, PlanOrder> current;
    for (const PlanOrder& order : planOrders(plan))
        current.insert(order.id, order);
    const auto isUpdate = [&](const PlanOrder& order) {
        return order.id > 0 && current.contains(order.id);
    };
    // Checked before the first row changes: an import is whole or nothing.
    const qsizetype adding = std::count_if(
        m_orders.begin(), m_orders.end(), [&](const PlanOrder& order) { return !isUpdate(order); });
    const int free = freeRowCount(plan.table());
    if (free < adding)
        return Outcome::failure(QStringLiteral("%1, aber nur %2; eingelesen wurde nichts.")
                                    .arg(ordersText(adding), freeRowsText(free)));

    OrderChanges changes(plan);
    const auto write = [&](const PlanOrder& order) {
        const DayRange days =
            order.duration > 0 ? DayRange{order.firstDay, order.lastDay()} : DayRange{};
        // apply() runs this on its draft and again on the plan, where the base date and the days
        // may be different, so the days handed in replace the order's own. An order of duration 0
        // has no range and is written as read.
        changes.add(order.row, days,
                    [&plan, order](PlanTable& table, int row, QDate base, DayRange placed) {
                        PlanOrder onDays = order;
                        if (placed.isValid()) {
                            onDays.firstDay = placed.first;
                            onDays.duration = placed.days();
                        }
                        writeOrder(table, row, onDays, base, plan.dates());
                    });
    };
    // Each new order into the topmost free row as it stands after the ones
    // before; each order of the plan in its own row.
    QList<PlanOrder> added;
    QList<PlanOrder> updates;
    QList<int> daysChanged; // the rows of the updates whose days or label change
    PlanTable rows = plan.table();
    for (PlanOrder order : std::as_const(m_orders)) {
        if (isUpdate(order)) {
            const PlanOrder now = current.value(order.id);
            order.row = now.row;
            // An order whose days match is still listed among the updates, since linkOrders() has
            // yet to compare its links, progress and due date.
            if (!sameDays(now, order)) {
                write(order);
                daysChanged.append(order.row);
            }
            updates.append(order);
            continue;
        }
        order.row = firstFreeRow(rows);
        // Marks the row as taken in this copy only; in the plan it must still be free, or add()
        // would reserve no number for it.
        rows.setCell(0, order.row, QByteArrayLiteral("|"));
        write(order);
        added.append(order);
    }
    QSet<OrderId> knownChanged; // the updates that change what the plan knows
    if (Outcome linked = linkOrders(plan, added, updates, changes, &knownChanged);
        !linked.succeeded())
        return linked;
    Outcome outcome = changes.apply();
    m_pushed = changes.pushed() + changes.adjusted();
    if (!outcome.succeeded())
        return outcome;
    // The plan's numbers for new orders can be read from their rows only after apply(), so the
    // file's number is replaced here.
    for (PlanOrder order : std::as_const(added)) {
        order.id = plan.orderId(order.row);
        m_added.append(order);
    }
    // An update that changes nothing of its order is none.
    for (const PlanOrder& order : std::as_const(updates)) {
        if (daysChanged.contains(order.row) || knownChanged.contains(order.id))
            m_changed.append(order);
    }
    return outcome;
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
