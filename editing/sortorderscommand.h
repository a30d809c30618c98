#pragma once

#include "plancommand.h"

namespace korvelund {

// The four sorts of all orders, each named as its button.
enum class SortKey { Start, End, Duration, Group };

class SortOrdersCommand : public PlanCommand {
public:
    explicit SortOrdersCommand(SortKey key);

    // "Nach Startdatum sortieren" and so on.
    static QString caption(SortKey key);
    QString name() const override { return caption(m_key); }
    Outcome perform(PlanModel& model, PlanStore& store) override;

private:
    SortKey m_key;
};

} // namespace korvelund
