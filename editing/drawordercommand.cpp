#include "drawordercommand.h"

#include "orderrules.h"
#include "planerror.h"
#include "planmodel.h"
#include "planstore.h"

namespace korvelund {

DrawOrderCommand::DrawOrderCommand(int row, DaySpan span, OrderFields fields)
    : m_row(row)
    , m_span(span)
    , m_fields(std::move(fields)) {}

Outcome DrawOrderCommand::perform(PlanModel& model, PlanStore& store) {
    const PlanTable& current = model.table();
    if (m_row < 1 || m_row >= current.rowCount() || !current.isFreeRow(m_row))
        return Outcome::failure(
            QStringLiteral("Zeile %1 ist nicht mehr frei; es wurde kein Auftrag gezeichnet.")
                .arg(m_row));
    if (!m_span.isValid() || m_span.last >= current.colCount())
        return Outcome::failure(QStringLiteral("Der Auftrag liegt nicht im Plan."));
    m_fields.name = newOrderName();
    m_fields.start = dateOfColumn(store.baseDate(), m_span.first);
    m_fields.duration = QString::number(m_span.days());
    try {
        model.changeRow(m_row, [&](PlanTable& table) {
            applyOrderFields(table, m_row, m_fields, store.baseDate(), store.dates());
        });
    } catch (const PlanError& error) {
        return Outcome::failure(error.message());
    }
    m_drawn = true;
    return store.saveOrders();
}

} // namespace korvelund
