#include "rescheduleordercommand.h"

#include "applyorderfieldscommand.h"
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
    return m_change == SpanChange::Move ? QStringLiteral("Auftrag verschieben")
                                        : QStringLiteral("Auftragsdauer ändern");
}

Outcome RescheduleOrderCommand::perform(PlanDocument& plan) {
    const PlanTable& current = plan.table();
    if (m_row < 1 || m_row >= current.rowCount() || current.isFreeRow(m_row) ||
        !orderDaySpan(current, m_row).isValid())
        return Outcome::failure(QStringLiteral("In Zeile %1 steht kein Auftrag.").arg(m_row));
    if (!m_span.isValid() || m_span.last >= current.colCount())
        return Outcome::failure(QStringLiteral("Der Auftrag liegt nicht im Plan."));

    // The fields as they show this order, with the new days in place of its
    // old ones: what the user would type.
    OrderFields fields;
    fields.colorIndex = -1;
    Outcome loaded = loadOrderFields(current, m_row, plan.baseDate(), fields);
    if (!loaded.succeeded())
        return loaded;
    const QByteArray code = current.cell(orderDaySpan(current, m_row).first, m_row);
    const bool ownColour = fields.colorIndex < 0;
    if (ownColour)
        fields.colorIndex = 0;
    fields.start = dateOfColumn(plan.baseDate(), m_span.first);
    fields.duration = QString::number(m_span.days());
    return writeOrderFields(plan, m_row, fields, [&](PlanTable& table) {
        if (ownColour) {
            for (int col = m_span.first; col <= m_span.last; ++col)
                table.setCell(col, m_row, code);
        }
    });
}

} // namespace korvelund
