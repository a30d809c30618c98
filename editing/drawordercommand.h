#pragma once

#include "dayspan.h"
#include "orderfields.h"
#include "plancommand.h"

namespace korvelund {

// "Auftrag zeichnen": a new order drawn over the days of `span` on the free
// row `row`, named "Neuer Auftrag", with the group and the colour of
// `fields` (what the fields show). A row that holds an order by now (another
// PC was quicker) is refused and stays.
class DrawOrderCommand : public PlanCommand {
public:
    DrawOrderCommand(int row, DaySpan span, OrderFields fields);

    static QString newOrderName() { return QStringLiteral("Neuer Auftrag"); }
    QString name() const override { return QStringLiteral("Auftrag zeichnen"); }
    Outcome perform(PlanDocument& plan) override;

    // Whether the order was drawn.
    bool drawn() const { return m_drawn; }

private:
    int m_row;
    DaySpan m_span;
    OrderFields m_fields;
    bool m_drawn = false;
};

} // namespace korvelund
