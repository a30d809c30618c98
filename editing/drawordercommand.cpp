/*
 * Turns the drawn columns into a start date and a duration and passes them with the other given
 * fields to writeOrderFields(), which does the writing; a name, start or duration given before is
 * overwritten.
 */
#include "drawordercommand.h"

#include "applyorderfieldscommand.h"
#include "orderrules.h"
#include "plandocument.h"
#include "planerror.h"

namespace korvelund {

DrawOrderCommand::DrawOrderCommand(int row, DaySpan span, OrderFields fields)
    : m_row(row)
    , m_span(span)
    , m_fields(std::move(fields)) {}

Outcome DrawOrderCommand::perform(PlanDocument& plan) {
    const PlanTable& current = plan.table();
    if (m_row < 1 || m_row >= current.rowCount() || !current.isFreeRow(m_row))
        return Outcome::failure(
            QStringLiteral("Zeile %1 ist nicht mehr frei; es wurde kein Auftrag gezeichnet.")
                .arg(m_row));
    // Columns end at colCount() - 1: in a table of 100 columns a span may end at 99, not at 100.
    if (!m_span.isValid() || m_span.last >= current.colCount())
        return Outcome::failure(QStringLiteral("Der Auftrag liegt nicht im Plan."));
    m_fields.name = newOrderName();
    m_fields.start = dateOfColumn(plan.baseDate(), m_span.first);
    m_fields.duration = QString::number(m_span.days());
    FieldsWrite write;
    Outcome written = writeOrderFields(plan, m_row, m_fields, write);
    m_drawn = written.succeeded();
    return written;
}

} // namespace korvelund
