#include "addordercommand.h"

#include "plandocument.h"
#include "planerror.h"

namespace korvelund {

AddOrderCommand::AddOrderCommand(OrderFields fields)
    : m_fields(std::move(fields)) {}

QString AddOrderCommand::caption() {
    return QStringLiteral("Auftrag duplizieren");
}

Outcome AddOrderCommand::perform(PlanDocument& plan) {
    try {
        plan.changeRow(firstFreeRow(plan.table()), [&](PlanTable& table) {
            m_added = addOrder(table, m_fields, plan.baseDate(), plan.dates());
        });
    } catch (const PlanError& error) {
        return Outcome::failure(error.message());
    }
    return {};
}

} // namespace korvelund
