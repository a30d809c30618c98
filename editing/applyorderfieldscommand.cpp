#include "applyorderfieldscommand.h"

#include "ordercommands.h"
#include "planerror.h"
#include "planmodel.h"
#include "planstore.h"

namespace korvelund {

ApplyOrderFieldsCommand::ApplyOrderFieldsCommand(int row, OrderFields fields)
    : m_row(row)
    , m_fields(std::move(fields)) {}

Outcome ApplyOrderFieldsCommand::perform(PlanModel& model, PlanStore& store) {
    try {
        model.changeRow(m_row, [&](PlanTable& table) {
            applyOrderFields(table, m_row, m_fields, store.baseDate(), store.dates());
        });
    } catch (const PlanError& error) {
        return Outcome::failure(error.message());
    }
    m_applied = true;
    return store.saveOrders();
}

} // namespace korvelund
