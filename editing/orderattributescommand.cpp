/*
 * Changes progress, due date or both for the order with a given number. perform() checks the
 * number and the range first, then loads the order's attributes, replaces the values given and
 * stores the set whole, so the rest, such as its links, is kept.
 */
#include "orderattributescommand.h"

#include "plandocument.h"

namespace korvelund {

OrderAttributesCommand::OrderAttributesCommand(OrderId id, std::optional<int> progress,
                                               std::optional<QDate> dueDate)
    : m_id(id)
    , m_progress(progress)
    , m_dueDate(dueDate) {}

QString OrderAttributesCommand::name() const {
    if (m_progress && m_dueDate)
        return QStringLiteral("Fertig und Liefertermin ändern");
    if (m_progress)
        return QStringLiteral("Fertig: %1 %").arg(*m_progress);
    return QStringLiteral("Liefertermin ändern");
}

Outcome OrderAttributesCommand::perform(PlanDocument& plan) {
    if (m_id == 0 || plan.rowOf(m_id) < 1)
        return Outcome::failure(QStringLiteral("Unter dem Cursor steht kein Auftrag."));
    if (m_progress && (*m_progress < 0 || *m_progress > OrderAttributes::MaxProgress))
        return Outcome::failure(QStringLiteral("„Fertig“ liegt zwischen 0 und %1 %.")
                                    .arg(OrderAttributes::MaxProgress));
    OrderAttributes attributes = plan.attributes(m_id);
    if (m_progress)
        attributes.progress = *m_progress;
    // An optional holding an invalid date is still a given value and clears the due date; an empty
    // optional keeps it.
    if (m_dueDate)
        attributes.dueDate = *m_dueDate;
    plan.setAttributes(m_id, attributes);
    return {};
}

} // namespace korvelund
