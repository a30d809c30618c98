/*
 * Deletes a row, saves, then rolls the plan towards the given day.
 */
#include "deleteordercommand.h"

#include "planmodel.h"
#include "planstore.h"

namespace korvelund {

DeleteOrderCommand::DeleteOrderCommand(int row, QDate today)
    : m_row(row)
    , m_today(today) {}

QString DeleteOrderCommand::caption() {
    return QStringLiteral("Auftrag löschen");
}

Outcome DeleteOrderCommand::perform(PlanModel& model, PlanStore& store) {
    model.removeOrderRow(m_row);
    Outcome outcome = store.saveOrders();
    // The roll runs even when the save failed; the returned outcome covers both.
    outcome += model.roll(m_today).outcome;
    return outcome;
}

} // namespace korvelund
