/*
 * Carries out several changes of orders as one. Callers queue rows with add() and attributes with
 * setAttributes(), then call apply(), which writes them into a draft of the table, looks for
 * circles in the links and has rescheduleOrders() place the orders and their successors. Only when
 * nothing refuses does it write into the plan. A write callback therefore has to bear running
 * twice, on the draft with the old base date and on the plan with the new one. daysOf() has days
 * to give only after apply() succeeded.
 */
#include "orderchanges.h"

#include "dayspan.h"
#include "orderlabel.h"
#include "orderlinks.h"
#include "plandocument.h"
#include "planerror.h"
#include "planreschedule.h"

namespace korvelund {

OrderChanges::OrderChanges(PlanDocument& plan)
    : m_plan(plan)
    , m_attributes(plan.allAttributes())
    , m_nextNewId(plan.nextOrderId()) {}

void OrderChanges::add(int row, DayRange days, Write write, bool replacesRow) {
    const PlanTable& table = m_plan.table();
    // A free row gets the next number as it is written (PlanDocument::changeRow).
    const bool fresh = row >= 1 && row < table.rowCount() && table.isFreeRow(row);
    // The number is reserved now so that links can name the order before it is written. If the
    // next number is 7, two free rows get 7 and 8; a row that already holds an order gets 0,
    // meaning no new number.
    m_orders.push_back({row, days, std::move(write), replacesRow, fresh ? m_nextNewId++ : 0});
}

OrderId OrderChanges::idOf(int row) const {
    for (const Order& order : m_orders) {
        if (order.row == row && order.newId != 0)
            return order.newId;
    }
    return m_plan.orderId(row);
}

void OrderChanges::setAttributes(OrderId id, const OrderAttributes& attributes) {
    // Empty attributes leave the map; apply() then looks the number up, gets a default set and
    // stores that, which clears the order's attributes.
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
            // Without the reserved number in the draft, rowOfOrder() and the links could not find
            // a new order. A row that is still free after the write gets none.
            if (order.newId != 0 && !draft.isFreeRow(order.row))
                draft.setOrderId(order.row, order.newId);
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
    // No link given here may close a circle.
    if (!m_attributesChanged.isEmpty()) {
        // Built from the draft and the changed attributes, so links between two new orders are
        // seen too.
        const OrderLinks links(draft, m_attributes);
        for (const OrderId id : std::as_const(m_attributesChanged)) {
            for (const OrderLink& link : links.predecessorsOf(id)) {
                if (links.wouldMakeCycle(link.predecessor, id))
                    return Outcome::failure(
                        QStringLiteral("%1 und %2 folgten im Kreis aufeinander. Es wurde nichts "
                                       "geändert.")
                            .arg(orderTitle(draft.cell(0, draft.rowOfOrder(link.predecessor))),
                                 orderTitle(draft.cell(0, draft.rowOfOrder(id)))));
            }
        }
    }
    // A calendar given with the changes already counts for the placing but is stored only
    // afterwards, so a refusal leaves the plan's own in place.
    const CalendarSettings& calendar = m_calendar ? *m_calendar : m_plan.calendar();
    const Reschedule plan = rescheduleOrders(draft, base, dates, m_attributes, calendar, changed);
    if (plan.refused())
        return Outcome::failure(plan.refusal);
    if (m_calendar && *m_calendar != m_plan.calendar())
        m_plan.setCalendar(*m_calendar);

    m_daysEarlier = plan.daysEarlier;
    m_pushed = plan.pushed;
    m_adjusted = plan.adjusted;
    // The base date moves before any row is written, since a day's column is counted from it. On
    // base 10 March, 12 March is column 2; with the base three days earlier, 7 March, it is column
    // 5.
    m_plan.startEarlier(plan.daysEarlier);
    const QDate newBase = m_plan.baseDate();
    const auto orderOf = [this](int row) {
        return std::find_if(m_orders.begin(), m_orders.end(),
                            [row](const Order& each) { return each.row == row; });
    };
    // The orders written first (new ones get their numbers), then what the
    // plan knows of them, then the successors moved.
    for (const OrderPlace& place : plan.places) {
        m_placed.insert(place.row, place.days);
        const auto order = orderOf(place.row);
        if (order == m_orders.end())
            continue;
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
    for (const OrderId id : std::as_const(m_attributesChanged))
        m_plan.setAttributes(id, m_attributes.value(id));
    for (const OrderPlace& place : plan.places) {
        // Rows given through add() were written above, and an order whose days stay the same is
        // neither rewritten nor counted.
        if (orderOf(place.row) != m_orders.end() ||
            place.days == orderDays(m_plan.table(), place.row, newBase))
            continue;
        // A successor moved: the link's own order (counted here) or a pushed one.
        if (std::any_of(m_attributesChanged.begin(), m_attributesChanged.end(),
                        [&](OrderId id) { return m_plan.rowOf(id) == place.row; }))
            ++m_pushed;
        m_plan.changeRow(place.row, [&](PlanTable& table) {
            writeMovedOrder(table, place.row, newBase, place.days, dates);
        });
    }
    return {};
}

void writeMovedOrder(PlanTable& table, int row, QDate baseDate, DayRange days,
                     const DateText& dates) {
    // The colour is taken from the first day's cell before the cells are overwritten and then
    // serves for the whole bar; a row without a bar gets "0".
    const DaySpan span = orderDaySpan(table, row);
    const QByteArray code = span.isValid() ? table.cell(span.first, row) : QByteArray("0");
    const QByteArray label = table.cell(0, row);
    table.setCell(0, row,
                  buildOrderLabel(QString::fromUtf8(labelGroup(label)),
                                  QString::fromUtf8(labelName(label)), days.first, days.days(),
                                  dates));
    const int first = dayColumn(baseDate, days.first);
    const int last = dayColumn(baseDate, days.last);
    // Goes over all day columns, not just the new span, so that what the old bar covered outside
    // it is emptied.
    for (int col = 1; col < table.colCount(); ++col)
        table.setCell(col, row, col >= first && col <= last ? code : QByteArray());
}

} // namespace korvelund
