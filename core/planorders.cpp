/*
 * Translates between table rows and orders. Reading takes group and name from the label and the
 * days from the occupied cells, and adds attributes by order number; writing builds the label and
 * fills the cells. Both directions need the same base date, which ties columns to dates.
 */
#include "planorders.h"

#include "datetext.h"
#include "orderlabel.h"
#include "plandocument.h"
#include "plantable.h"

namespace korvelund {

namespace {

// Gives an invalid date when the label holds no date texts, which planOrders takes as a sign to
// use the base date.
QDate labelStart(const QByteArray& label, const DateText& dates) {
    QString start;
    QString end;
    if (!labelDateTexts(label, &start, &end))
        return {};
    return readStoredDate(start, dates);
}

} // namespace

QList<PlanOrder> planOrders(const PlanTable& table, QDate baseDate, const DateText& dates,
                            const QMap<OrderId, OrderAttributes>* attributes) {
    QList<PlanOrder> orders;
    for (int row = 1; row < table.rowCount(); ++row) {
        if (table.isFreeRow(row))
            continue;
        const std::vector<QByteArray>& cells = table.rowCells(row);
        PlanOrder order;
        order.row = row;
        order.id = table.orderId(row);
        if (attributes && order.id != 0) {
            const OrderAttributes known = attributes->value(order.id);
            for (const OrderLink& link : known.predecessors) {
                // Links to orders without a row in this table are left out.
                if (table.rowOfOrder(link.predecessor) >= 1)
                    order.predecessors.append(link);
            }
            order.progress = known.progress;
            order.dueDate = known.dueDate;
        }
        order.group = labelGroup(cells[0]);
        order.name = labelName(cells[0]);

        // Only the first unbroken run of occupied cells counts. With columns 3, 4, 5 and 7 filled,
        // `first` is 3 and `end` 6, so the duration is 3 and column 7 is not looked at.
        int first = 1;
        while (first < table.colCount() && cells[size_t(first)].isEmpty())
            ++first;
        int end = first;
        while (end < table.colCount() && !cells[size_t(end)].isEmpty())
            ++end;
        if (first < table.colCount()) {
            order.firstDay = dateOfColumn(baseDate, first);
            order.duration = end - first;
            order.colorCode = cells[size_t(first)];
        } else {
            order.firstDay = labelStart(cells[0], dates);
            if (!order.firstDay.isValid())
                order.firstDay = baseDate;
        }
        orders.append(order);
    }
    return orders;
}

QList<PlanOrder> planOrders(const PlanDocument& plan) {
    return planOrders(plan.table(), plan.baseDate(), plan.dates(), &plan.allAttributes());
}

void writeOrder(PlanTable& table, int row, const PlanOrder& order, QDate baseDate,
                const DateText& dates) {
    table.setCell(0, row,
                  buildOrderLabel(QString::fromUtf8(order.group), QString::fromUtf8(order.name),
                                  order.firstDay, order.duration, dates));
    const int first = dayColumn(baseDate, order.firstDay);
    for (int column = 1; column < table.colCount(); ++column) {
        // Days outside the table are not written: with `first` at -1 and a duration of 5, only
        // columns 1 to 3 are filled, though the label is built from the full duration. The other
        // day cells are emptied.
        const bool occupied = column >= first && column - first < order.duration;
        table.setCell(column, row, occupied ? order.colorCode : QByteArray());
    }
}

} // namespace korvelund
