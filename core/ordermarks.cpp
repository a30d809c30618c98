/*
 * Works out progress, due column and lateness for the rows of a plan in one pass and keeps them in
 * a vector indexed by row. The document constructor only hands its parts to the other one. Lookups
 * read the finished vector and fall back to one shared default mark.
 */
#include "ordermarks.h"

#include "datetext.h"
#include "dayspan.h"
#include "lateorders.h"
#include "plandocument.h"
#include "plantable.h"

namespace korvelund {

OrderMarks::OrderMarks(const PlanTable& table, QDate baseDate,
                       const QMap<OrderId, OrderAttributes>& attributes, QDate today,
                       const WorkCalendar* calendar)
    : m_today(today) {
    // Missing attributes alone do not end it: with a valid today, lateness is still asked for each
    // order.
    if (attributes.isEmpty() && !today.isValid())
        return;
    std::vector<OrderMark> rows(static_cast<size_t>(table.rowCount()));
    bool any = false;
    for (int row = 1; row < table.rowCount(); ++row) {
        const OrderId id = table.orderId(row);
        if (id == 0 || table.isFreeRow(row))
            continue;
        const OrderAttributes known = attributes.value(id);
        OrderMark& mark = rows[static_cast<size_t>(row)];
        mark.progress = std::clamp(known.progress, 0, OrderAttributes::MaxProgress);
        if (known.dueDate.isValid() && baseDate.isValid())
            mark.dueColumn = dayColumn(baseDate, known.dueDate);
        const DaySpan span = orderDaySpan(table, row);
        const QDate lastDay =
            span.isValid() && baseDate.isValid() ? dateOfColumn(baseDate, span.last) : QDate();
        mark.late = orderLateness(lastDay, known, today, calendar).isLate();
        m_lateCount += mark.late ? 1 : 0;
        any = any || !mark.isEmpty();
    }
    if (any)
        m_rows = std::move(rows);
}

OrderMarks::OrderMarks(const PlanDocument& plan, const WorkCalendar* calendar)
    : OrderMarks(plan.table(), plan.baseDate(), plan.allAttributes(), plan.today(), calendar) {}

const OrderMark& OrderMarks::of(int row) const {
    static const OrderMark none;
    // The negative test must come before the cast, which would turn -1 into a huge index.
    return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? m_rows[static_cast<size_t>(row)]
                                                                : none;
}

} // namespace korvelund
