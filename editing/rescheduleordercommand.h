#pragma once

#include "dayspan.h"
#include "plancommand.h"

namespace korvelund {

// "Auftrag verschieben" (the bar moved whole) or "Auftragsdauer ändern" (one
// of its ends moved): the order of `row` gets the days of `span` and keeps
// its group, name and colour. The row is rewritten exactly as typing the new
// start date and duration into the fields rewrites it: the same label, day
// cells and file bytes. A colour code that is none of the box's colours
// stays as it stands. A span may start before the plan's first day (column
// 0 or less: the plan's first day moves back); its successors are pushed,
// and the step says how many: "Auftrag verschieben (3 Nachfolger
// mitverschoben)". A move keeps the order's working days when durations
// count them.
class RescheduleOrderCommand : public PlanCommand {
public:
    RescheduleOrderCommand(SpanChange change, int row, DaySpan span);

    QString name() const override;
    Outcome perform(PlanDocument& plan) override;

private:
    SpanChange m_change;
    int m_row;
    DaySpan m_span;
    int m_pushed = 0;
};

} // namespace korvelund
