#pragma once

#include "orderfields.h"
#include "orderrules.h"
#include "plancommand.h"

#include <optional>

namespace korvelund {

// "Auftrag duplizieren": the fields as a new order in the topmost free row.
// An empty name becomes "?" (in fields(), also when the add is refused); a
// full plan, a bad duration, no start date, no colour or an order past the
// plan's last day refuse it and nothing is written. An order that started
// before the plan's first day moves that day back.
class AddOrderCommand : public PlanCommand {
public:
    explicit AddOrderCommand(OrderFields fields);

    static QString caption();
    QString name() const override { return caption(); }
    Outcome perform(PlanDocument& plan) override;

    const OrderFields& fields() const { return m_fields; }
    // Where the order went; nothing when it was refused.
    const std::optional<AddedOrder>& added() const { return m_added; }

private:
    OrderFields m_fields;
    std::optional<AddedOrder> m_added;
};

} // namespace korvelund
