/*
 * Takes one predecessor link out of an order's attributes and writes the rest back.
 */
#include "removelinkcommand.h"

#include "plandocument.h"

namespace korvelund {

RemoveLinkCommand::RemoveLinkCommand(OrderId successor, OrderId predecessor)
    : m_successor(successor)
    , m_predecessor(predecessor) {}

Outcome RemoveLinkCommand::perform(PlanDocument& plan) {
    OrderAttributes attributes = plan.attributes(m_successor);
    // Edits a copy: the plan changes only at setAttributes(), so the failure below leaves it
    // untouched.
    const qsizetype removed = attributes.predecessors.removeIf(
        [this](const OrderLink& link) { return link.predecessor == m_predecessor; });
    if (removed == 0)
        return Outcome::failure(QStringLiteral("Die beiden Aufträge sind nicht verknüpft."));
    plan.setAttributes(m_successor, attributes);
    return {};
}

} // namespace korvelund
