#pragma once

#include "orderfields.h"
#include "plancommand.h"
#include "plandocument.h"
#include "workingdayspan.h"

#include <optional>

namespace korvelund {

// "Auftrag ändern": rewrites the order of one row from the fields, also on a
// free row (which becomes an order). The group and the name are cut as a
// label is read back (in fields(), also when the apply is refused); a bad
// duration, no start date or no colour refuse it and the row stays.
//
// Given the fields as they were shown for the row (`shown`), a free row
// stays free while the fields still say what was shown: passing through the
// fields of a free row writes no order. On a free row the step is called
// "Neuer Auftrag".
//
// An order that starts before the plan's first day moves that day back; one
// that would end after the plan's last day is refused; successors that would
// start too early are pushed (OrderChanges). A new start date with the
// duration as shown is a move: when durations count working days, the
// order keeps its working days.
class ApplyOrderFieldsCommand : public PlanCommand {
public:
    ApplyOrderFieldsCommand(int row, OrderFields fields,
                            std::optional<OrderFields> shown = std::nullopt);

    QString name() const override;
    Outcome perform(PlanDocument& plan) override;

    const OrderFields& fields() const { return m_fields; }
    // Whether the row was rewritten.
    bool applied() const { return m_applied; }

    // Whether the fields say something else than `shown` (the group and the
    // name compared as leaving their fields cleans them).
    static bool differ(const OrderFields& fields, const OrderFields& shown);

private:
    int m_row;
    OrderFields m_fields;
    std::optional<OrderFields> m_shown;
    bool m_applied = false;
    bool m_newOrder = false;
    int m_pushed = 0;
};

// How writeOrderFields writes, and what it did.
struct FieldsWrite {
    // The order's days before, when the change moves it: with durations in
    // working days it keeps its working days.
    std::optional<DayRange> movedFrom;
    // A colour code none of the box's colours has, kept on the new days.
    QByteArray ownCode;
    // After the write: the successors pushed, the order's days.
    int pushed = 0;
    DayRange placed;
};

// Rewrites `row` of `plan` from `fields` as "Auftrag ändern" does (group and
// name cut in `fields`, start and duration as placed), with the plan's
// first day moved back for a running order and the successors pushed; a bad
// field or an order off the plan refuses it with its message and the plan
// stays.
Outcome writeOrderFields(PlanDocument& plan, int row, OrderFields& fields, FieldsWrite& write);

} // namespace korvelund
