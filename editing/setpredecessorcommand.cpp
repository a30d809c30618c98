/*
 * Links one order behind another, or gives an existing link a new lag. Both orders and the lag are
 * checked first, then the link is edited in a copy of the successor's attributes. OrderChanges
 * takes that copy and pushes the orders that would now start too early, so a refusal at any point
 * leaves the plan as it was.
 */
#include "setpredecessorcommand.h"

#include "orderchanges.h"
#include "orderlinks.h"
#include "plandocument.h"
#include "planreschedule.h"

namespace korvelund {

SetPredecessorCommand::SetPredecessorCommand(OrderId successor, OrderId predecessor, int lagDays)
    : m_successor(successor)
    , m_predecessor(predecessor)
    , m_lagDays(lagDays) {}

// PlanHistory::run asks for the name after perform(), when m_pushed holds its count.
QString SetPredecessorCommand::name() const {
    return OrderChanges::nameWithPushes(caption(), m_pushed);
}

Outcome SetPredecessorCommand::perform(PlanDocument& plan) {
    const PlanTable& table = plan.table();
    const int successorRow = plan.rowOf(m_successor);
    const int predecessorRow = plan.rowOf(m_predecessor);
    // Row 0 is the date row, so an order's row is at least 1.
    if (successorRow < 1 || predecessorRow < 1)
        return Outcome::failure(
            QStringLiteral("Den Auftrag gibt es nicht mehr; es wurde nichts verknüpft."));
    if (m_lagDays < 0 || m_lagDays > MaxLagDays)
        return Outcome::failure(
            QStringLiteral("Die Verzögerung muss zwischen 0 und %1 Arbeitstagen liegen.")
                .arg(MaxLagDays));
    const QString successor = orderTitle(table.cell(0, successorRow));
    const QString predecessor = orderTitle(table.cell(0, predecessorRow));
    if (m_successor == m_predecessor)
        return Outcome::failure(
            QStringLiteral("%1 kann nicht auf sich selbst folgen. Es wurde nichts geändert.")
                .arg(successor));
    OrderAttributes attributes = plan.attributes(m_successor);
    const auto existing =
        std::find_if(attributes.predecessors.begin(), attributes.predecessors.end(),
                     [this](const OrderLink& link) { return link.predecessor == m_predecessor; });
    if (existing == attributes.predecessors.end()) {
        // Only a new link can close a circle; a changed lag adds none. With C after B and B after
        // A, putting A after C is refused.
        if (OrderLinks(table, plan.allAttributes()).wouldMakeCycle(m_predecessor, m_successor))
            return Outcome::failure(
                QStringLiteral("%1 folgt schon, über einen oder mehrere Schritte, auf %2; %2 "
                               "kann deshalb nicht auf %1 folgen. Es wurde nichts geändert.")
                    .arg(predecessor, successor));
        attributes.predecessors.append({m_predecessor, m_lagDays});
    } else if (existing->lagDays == m_lagDays) {
        // Success without a change: PlanHistory::run then finds equal snapshots and makes no step.
        return {}; // there already
    } else {
        existing->lagDays = m_lagDays;
    }
    OrderChanges changes(plan);
    changes.setAttributes(m_successor, attributes);
    Outcome outcome = changes.apply();
    m_pushed = changes.pushed();
    return outcome;
}

} // namespace korvelund
