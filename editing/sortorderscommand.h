#pragma once

#include "ordersorting.h"
#include "plancommand.h"

namespace korvelund {

// The four sorts of all orders, each named as its button.

class SortOrdersCommand : public PlanCommand {
public:
    explicit SortOrdersCommand(SortKey key);

    // "Nach Startdatum sortieren" and so on.
    static QString caption(SortKey key);
    QString name() const override { return caption(m_key); }
    Outcome perform(PlanDocument& plan) override;

private:
    SortKey m_key;
};

} // namespace korvelund
