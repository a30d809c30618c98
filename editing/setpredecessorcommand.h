#pragma once

#include "orderid.h"
#include "plancommand.h"

namespace korvelund {

// "Vorgänger festlegen": order `successor` follows order `predecessor`, at
// the earliest on the first working day after the predecessor's last day
// plus `lagDays` working days (a link there already takes the new lag). A
// successor that starts too early moves later by just enough, and its own
// successors after it, in the same step ("Vorgänger festlegen (2 Nachfolger
// mitverschoben)"). A link that would close a circle, or a push off the
// plan, is refused and nothing changes.
class SetPredecessorCommand : public PlanCommand {
public:
    static constexpr int MaxLagDays = 999;

    SetPredecessorCommand(OrderId successor, OrderId predecessor, int lagDays = 0);

    static QString caption() { return QStringLiteral("Vorgänger festlegen"); }
    QString name() const override;
    Outcome perform(PlanDocument& plan) override;

private:
    OrderId m_successor;
    OrderId m_predecessor;
    int m_lagDays;
    int m_pushed = 0;
};

} // namespace korvelund
