#pragma once

#include "plancommand.h"

namespace korvelund {

// "Zeile verschieben": a row dragged from one place to another, the rows
// between shifting by one.
class MoveRowCommand : public PlanCommand {
public:
    MoveRowCommand(int from, int to);

    QString name() const override { return QStringLiteral("Zeile verschieben"); }
    Outcome perform(PlanDocument& plan) override;

private:
    int m_from;
    int m_to;
};

} // namespace korvelund
