#pragma once

#include "orderfields.h"
#include "plancommand.h"

namespace korvelund {

// "Auftrag ändern": rewrites the order of one row from the fields, also on a
// free row (which becomes an order). The group and the name are cut as a
// label is read back (in fields(), also when the apply is refused); a bad
// duration, no start date or no colour refuse it and the row stays.
class ApplyOrderFieldsCommand : public PlanCommand {
public:
    ApplyOrderFieldsCommand(int row, OrderFields fields);

    QString name() const override { return QStringLiteral("Auftrag ändern"); }
    Outcome perform(PlanModel& model, PlanStore& store) override;

    const OrderFields& fields() const { return m_fields; }
    // Whether the row was rewritten.
    bool applied() const { return m_applied; }

private:
    int m_row;
    OrderFields m_fields;
    bool m_applied = false;
};

} // namespace korvelund
