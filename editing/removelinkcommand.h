#pragma once

#include "orderid.h"
#include "plancommand.h"

namespace korvelund {

// "Verknüpfung lösen": order `successor` no longer follows `predecessor`.
// Nothing moves: successors are pushed, never pulled.
class RemoveLinkCommand : public PlanCommand {
public:
    RemoveLinkCommand(OrderId successor, OrderId predecessor);

    static QString caption() { return QStringLiteral("Verknüpfung lösen"); }
    QString name() const override { return caption(); }
    Outcome perform(PlanDocument& plan) override;

private:
    OrderId m_successor;
    OrderId m_predecessor;
};

} // namespace korvelund
