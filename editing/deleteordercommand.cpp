/*
 * Takes the row out of the plan; the date kept beside it serves rollsTowards() alone, not
 * perform().
 */
#include "deleteordercommand.h"

#include "plandocument.h"

namespace korvelund {

DeleteOrderCommand::DeleteOrderCommand(int row, QDate today)
    : m_row(row)
    , m_today(today) {}

QString DeleteOrderCommand::caption() {
    return QStringLiteral("Auftrag löschen");
}

Outcome DeleteOrderCommand::perform(PlanDocument& plan) {
    plan.removeOrderRow(m_row);
    return {};
}

} // namespace korvelund
