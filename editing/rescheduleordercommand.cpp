#include "rescheduleordercommand.h"

#include "applyorderfieldscommand.h"
#include "orderchanges.h"
#include "ordercolors.h"
#include "orderrules.h"
#include "plandocument.h"
#include "planerror.h"

namespace korvelund {

RescheduleOrderCommand::RescheduleOrderCommand(SpanChange change, int row, DaySpan span)
    : m_change(change)
    , m_row(row)
    , m_span(span) {}

QString RescheduleOrderCommand::name() const {
    return OrderChanges::nameWithPushes(m_change == SpanChange::Move
                                            ? QStringLiteral("Auftrag verschieben")
                                            : QStringLiteral("Auftragsdauer ändern"),
                                        m_pushed);
}

Outcome RescheduleOrderCommand::perform(PlanDocument& plan) {
    const PlanTable& current = plan.table();
    if (m_row < 1 || m_row >= current.rowCount() || current.isFreeRow(m_row) ||
        !orderDaySpan(current, m_row).isValid())
        return Outcome::failure(QStringLiteral("In Zeile %1 steht kein Auftrag.").arg(m_row));
    // A span starting before the plan's first day is a running order; one
    // past its last day is refused with the last possible day.
    if (m_span.last < m_span.first)
        return Outcome::failure(QStringLiteral("Der Auftrag liegt nicht im Plan."));

    // The fields as they show this order, with the new days in place of its
    // old ones: what the user would type.
    OrderFields fields;
    fields.colorIndex = -1;
    Outcome loaded = loadOrderFields(current, m_row, plan.baseDate(), fields);
    if (!loaded.succeeded())
        return loaded;
    const DaySpan before = orderDaySpan(current, m_row);
    FieldsWrite write;
    if (fields.colorIndex < 0) {
        fields.colorIndex = 0;
        write.ownCode = current.cell(before.first, m_row);
    }
    if (m_change == SpanChange::Move)
        write.movedFrom = DayRange{dateOfColumn(plan.baseDate(), before.first),
                                   dateOfColumn(plan.baseDate(), before.last)};
    fields.start = dateOfColumn(plan.baseDate(), m_span.first);
    fields.duration = QString::number(m_span.days());
    Outcome outcome = writeOrderFields(plan, m_row, fields, write);
    m_pushed = write.pushed;
    return outcome;
}

} // namespace korvelund
