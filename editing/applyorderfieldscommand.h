#pragma once

#include "orderfields.h"
#include "plancommand.h"
#include "plandocument.h"

#include <optional>

namespace korvelund {

// "Auftrag ändern": rewrites the order of one row from the fields, also on a
// free row (which becomes an order). The group and the name are cut as a
// label is read back (in fields(), also when the apply is refused); a bad
// duration, no start date or no colour refuse it and the row stays.
//
// Given the fields as they were shown for the row (`shown`), a free row
// stays free while the fields still say what was shown: passing through the
// fields of a free row writes no order. On a free row the step is called
// "Neuer Auftrag".
class ApplyOrderFieldsCommand : public PlanCommand {
public:
    ApplyOrderFieldsCommand(int row, OrderFields fields,
                            std::optional<OrderFields> shown = std::nullopt);

    QString name() const override {
        return m_newOrder ? QStringLiteral("Neuer Auftrag") : QStringLiteral("Auftrag ändern");
    }
    Outcome perform(PlanDocument& plan) override;

    const OrderFields& fields() const { return m_fields; }
    // Whether the row was rewritten.
    bool applied() const { return m_applied; }

    // Whether the fields say something else than `shown` (the group and the
    // name compared as leaving their fields cleans them).
    static bool differ(const OrderFields& fields, const OrderFields& shown);

private:
    int m_row;
    OrderFields m_fields;
    std::optional<OrderFields> m_shown;
    bool m_applied = false;
    bool m_newOrder = false;
};

// Rewrites `row` of `plan` from `fields` as "Auftrag ändern" does (group and
// name cut in `fields`), then runs `alsoWrite` on the table; a bad field
// refuses it with its message and the row stays.
Outcome writeOrderFields(PlanDocument& plan, int row, OrderFields& fields,
                         const PlanDocument::TableChange& alsoWrite = {});

} // namespace korvelund
