/*
 * Adds one order in the topmost free row and saves. addOrder throws before it writes a cell, so a
 * refusal leaves the table unchanged and skips the save.
 */
#include "addordercommand.h"

#include "planerror.h"
#include "planmodel.h"
#include "planstore.h"

namespace korvelund {

AddOrderCommand::AddOrderCommand(OrderFields fields)
    : m_fields(std::move(fields)) {}

QString AddOrderCommand::caption() {
    return QStringLiteral("Auftrag duplizieren");
}

Outcome AddOrderCommand::perform(PlanModel& model, PlanStore& store) {
    try {
        // On a full plan this row equals rowCount, and addOrder throws.
        model.changeRow(firstFreeRow(model.table()), [&](PlanTable& table) {
            m_added = addOrder(table, m_fields, store.baseDate(), store.dates());
        });
    } catch (const PlanError& error) {
        return Outcome::failure(error.message());
    }
    return store.saveOrders();
}

} // namespace korvelund
