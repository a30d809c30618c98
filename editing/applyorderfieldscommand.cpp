#include "applyorderfieldscommand.h"

#include "orderrules.h"
#include "plandocument.h"
#include "planerror.h"

namespace korvelund {

ApplyOrderFieldsCommand::ApplyOrderFieldsCommand(int row, OrderFields fields,
                                                 std::optional<OrderFields> shown)
    : m_row(row)
    , m_fields(std::move(fields))
    , m_shown(std::move(shown)) {}

bool ApplyOrderFieldsCommand::differ(const OrderFields& fields, const OrderFields& shown) {
    return cleanGroupField(fields.group) != cleanGroupField(shown.group) ||
           cleanNameField(fields.name) != cleanNameField(shown.name) ||
           fields.start != shown.start || fields.duration != shown.duration ||
           fields.colorIndex != shown.colorIndex;
}

Outcome ApplyOrderFieldsCommand::perform(PlanDocument& plan) {
    const PlanTable& table = plan.table();
    m_newOrder = m_row >= 1 && m_row < table.rowCount() && table.isFreeRow(m_row);
    if (m_newOrder && m_shown && !differ(m_fields, *m_shown)) {
        // Nothing typed: the free row and its fields stay as shown.
        m_fields = *m_shown;
        return {};
    }
    Outcome written = writeOrderFields(plan, m_row, m_fields);
    m_applied = written.succeeded();
    return written;
}

Outcome writeOrderFields(PlanDocument& plan, int row, OrderFields& fields,
                         const PlanDocument::TableChange& alsoWrite) {
    try {
        plan.changeRow(row, [&](PlanTable& table) {
            applyOrderFields(table, row, fields, plan.baseDate(), plan.dates());
            if (alsoWrite)
                alsoWrite(table);
        });
    } catch (const PlanError& error) {
        return Outcome::failure(error.message());
    }
    return {};
}

} // namespace korvelund
