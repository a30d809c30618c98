#include "orderchanges.h"

#include "dayspan.h"
#include "orderlabel.h"
#include "plandocument.h"
#include "planerror.h"
#include "planreschedule.h"

namespace korvelund {

OrderChanges::OrderChanges(PlanDocument& plan)
    : m_plan(plan)
    , m_attributes(plan.allAttributes()) {}

void OrderChanges::add(int row, DayRange days, Write write, bool replacesRow) {
    m_orders.push_back({row, days, std::move(write), replacesRow});
}

void OrderChanges::setAttributes(OrderId id, const OrderAttributes& attributes) {
    if (attributes.isEmpty())
        m_attributes.remove(id);
    else
        m_attributes.insert(id, attributes);
    m_attributesChanged.append(id);
}

DayRange OrderChanges::daysOf(int row) const {
    return m_placed.value(row);
}

QString OrderChanges::nameWithPushes(const QString& name, int pushed) {
    return pushed > 0 ? QStringLiteral("%1 (%2 Nachfolger mitverschoben)").arg(name).arg(pushed)
                      : name;
}

Outcome OrderChanges::apply() {
    const QDate base = m_plan.baseDate();
    const DateText& dates = m_plan.dates();
    PlanTable draft = m_plan.table();
    QList<OrderPlace> changed;
    try {
        for (const Order& order : m_orders) {
            order.write(draft, order.row, base, order.days);
            changed.append({order.row, order.days});
        }
    } catch (const PlanError& error) {
        return Outcome::failure(error.message());
    }
    // A link changed: its successor is placed anew as it stands.
    for (const OrderId id : std::as_const(m_attributesChanged)) {
        const int row = draft.rowOfOrder(id);
        if (row >= 1 && std::none_of(changed.begin(), changed.end(),
                                     [row](const OrderPlace& place) { return place.row == row; }))
            changed.append({row, orderDays(draft, row, base)});
    }
    const Reschedule plan =
        rescheduleOrders(draft, base, dates, m_attributes, m_plan.calendar(), changed);
    if (plan.refused())
        return Outcome::failure(plan.refusal);

    m_daysEarlier = plan.daysEarlier;
    m_pushed = plan.pushed;
    m_plan.startEarlier(plan.daysEarlier);
    const QDate newBase = m_plan.baseDate();
    for (const OrderId id : std::as_const(m_attributesChanged))
        m_plan.setAttributes(id, m_attributes.value(id));
    for (const OrderPlace& place : plan.places) {
        m_placed.insert(place.row, place.days);
        const auto order = std::find_if(m_orders.begin(), m_orders.end(),
                                        [&](const Order& each) { return each.row == place.row; });
        if (order == m_orders.end()) {
            // A successor moved: the link's own order or a pushed one.
            if (place.days != orderDays(m_plan.table(), place.row, newBase)) {
                if (std::any_of(m_attributesChanged.begin(), m_attributesChanged.end(),
                                [&](OrderId id) { return m_plan.rowOf(id) == place.row; }))
                    ++m_pushed;
                m_plan.changeRow(place.row, [&](PlanTable& table) {
                    writeMovedOrder(table, place.row, newBase, place.days, dates);
                });
            }
            continue;
        }
        if (order->replacesRow) {
            PlanTable written = m_plan.table();
            order->write(written, place.row, newBase, place.days);
            m_plan.setRowCells(place.row, written.rowCells(place.row));
        } else {
            m_plan.changeRow(place.row, [&](PlanTable& table) {
                order->write(table, place.row, newBase, place.days);
            });
        }
    }
    return {};
}

void writeMovedOrder(PlanTable& table, int row, QDate baseDate, DayRange days,
                     const DateText& dates) {
    const DaySpan span = orderDaySpan(table, row);
    const QByteArray code = span.isValid() ? table.cell(span.first, row) : QByteArray("0");
    const QByteArray label = table.cell(0, row);
    table.setCell(0, row,
                  buildOrderLabel(QString::fromUtf8(labelGroup(label)),
                                  QString::fromUtf8(labelName(label)), days.first, days.days(),
                                  dates));
    const int first = dayColumn(baseDate, days.first);
    const int last = dayColumn(baseDate, days.last);
    for (int col = 1; col < table.colCount(); ++col)
        table.setCell(col, row, col >= first && col <= last ? code : QByteArray());
}

} // namespace korvelund
