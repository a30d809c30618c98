#pragma once

#include "orderid.h"
#include "plancommand.h"

#include <QDate>

#include <optional>

namespace korvelund {

// What the plan knows of one order changed as one step: how far along it is
// ("Fertig", 0 to 100 %), its due date ("Liefertermin"), or both. A value
// left out stays as it is; the same values again make no step.
class OrderAttributesCommand : public PlanCommand {
public:
    OrderAttributesCommand(OrderId id, std::optional<int> progress,
                           std::optional<QDate> dueDate = std::nullopt);

    // "Fertig: 40 %", "Liefertermin ändern", "Fertig und Liefertermin ändern".
    QString name() const override;
    Outcome perform(PlanDocument& plan) override;

private:
    OrderId m_id;
    std::optional<int> m_progress;
    std::optional<QDate> m_dueDate; // invalid: no due date
};

} // namespace korvelund
