/*
 * Puts a set of order fields into the topmost free row. The row and the days are worked out first,
 * then handed to OrderChanges, whose callback writes the order when the change is applied.
 */
#include "addordercommand.h"

#include "orderchanges.h"
#include "plandocument.h"
#include "planerror.h"

namespace korvelund {

AddOrderCommand::AddOrderCommand(OrderFields fields)
    : m_fields(std::move(fields)) {}

QString AddOrderCommand::caption() {
    return QStringLiteral("Auftrag duplizieren");
}

Outcome AddOrderCommand::perform(PlanDocument& plan) {
    // The name becomes "?" also when nothing is added.
    if (m_fields.name.isEmpty())
        m_fields.name = QStringLiteral("?");
    const int row = firstFreeRow(plan.table());
    DayRange days;
    try {
        // Without a row inside the table the fields are not checked, so a bad field is not
        // reported in place of the full plan.
        if (row < plan.table().rowCount())
            days = orderFieldDays(m_fields);
    } catch (const PlanError& error) {
        return Outcome::failure(error.message());
    }
    OrderChanges changes(plan);
    changes.add(row, days, [this, &plan](PlanTable& table, int, QDate base, DayRange placed) {
        // A copy takes the placed days; m_fields keeps the dates it was given.
        OrderFields fields = fieldsOnDays(m_fields, placed);
        m_added = addOrder(table, fields, base, plan.dates());
    });
    Outcome outcome = changes.apply();
    // The callback may have set m_added before the change failed.
    if (!outcome.succeeded())
        m_added.reset();
    return outcome;
}

} // namespace korvelund
