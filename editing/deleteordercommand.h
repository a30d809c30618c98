#pragma once

#include "plancommand.h"

#include <QDate>

namespace korvelund {

// "Auftrag löschen": removes one row (the rows below move up, a free row
// comes in at the end); once that is saved the plan rolls towards `today`,
// since the deleted order may have held the first day columns. Delete and
// roll are one step.
class DeleteOrderCommand : public PlanCommand {
public:
    DeleteOrderCommand(int row, QDate today);

    static QString caption();
    QString name() const override { return caption(); }
    Outcome perform(PlanDocument& plan) override;
    std::optional<QDate> rollsTowards() const override { return m_today; }

private:
    int m_row;
    QDate m_today;
};

} // namespace korvelund
