/*
 * Sorts a plan's rows by the key the command was built with: sortedRows works out the new order,
 * and rearrangeRows applies it to the plan.
 */
#include "sortorderscommand.h"

#include "plandocument.h"

#include <QCollator>

namespace korvelund {

SortOrdersCommand::SortOrdersCommand(SortKey key)
    : m_key(key) {}

QString SortOrdersCommand::caption(SortKey key) {
    switch (key) {
    case SortKey::Start:
        return QStringLiteral("Nach Startdatum sortieren");
    case SortKey::End:
        return QStringLiteral("Nach Enddatum sortieren");
    case SortKey::Duration:
        return QStringLiteral("Nach Auftragsdauer sortieren");
    case SortKey::Group:
        return QStringLiteral("Nach Auftragsgruppe sortieren");
    }
    // Only a value outside the four keys gets here; its caption is a null string.
    return {};
}

Outcome SortOrdersCommand::perform(PlanDocument& plan) {
    // The groups in the user's language, letter case ignored.
    plan.rearrangeRows(sortedRows(plan.table(), m_key, QCollator()));
    return {};
}

} // namespace korvelund
