#pragma once

#include "calendarsettings.h"
#include "datetext.h"
#include "orderattributes.h"
#include "outcome.h"
#include "plantable.h"
#include "workingdayspan.h"

#include <QDate>
#include <QList>
#include <QMap>

#include <functional>
#include <optional>
#include <vector>

namespace korvelund {

class PlanDocument;

// A change of one or more orders made whole, as one part of a command: it
// is worked out on a copy of the plan first, and made only when nothing
// refuses it (rescheduleOrders). Then the plan's first day moves back for a
// running order, each order is written onto its days, and every successor
// that would start too early is pushed later. A refusal leaves the plan as
// it was and tells why.
class OrderChanges {
public:
    // Writes the order of `row` onto `days` (invalid: an order of no days)
    // against the base date the plan then has; `days` may be later than
    // those given to add() (a predecessor ends after them). It is called on
    // the copy and again on the plan, and may throw PlanError (a bad field),
    // which refuses the change.
    using Write = std::function<void(PlanTable& table, int row, QDate baseDate, DayRange days)>;

    explicit OrderChanges(PlanDocument& plan);

    // The order of `row` is to cover `days`, written by `write`. With
    // `replacesRow`, the row takes the written cells as a row put back
    // (PlanDocument::setRowCells: another group or name is another order).
    void add(int row, DayRange days, Write write, bool replacesRow = false);
    // Order `id` is to be known as `attributes` (a link set or taken away);
    // it counts as changed, so that a new link pushes it.
    void setAttributes(OrderId id, const OrderAttributes& attributes);
    // The change also sets the workshop's calendar: the orders are placed in
    // it (a state put back is laid out in its own calendar).
    void setCalendar(const CalendarSettings& calendar) { m_calendar = calendar; }
    // The number the order of `row` has, or gets when the change makes it
    // (a free row written): the links of new orders name them by it.
    OrderId idOf(int row) const;

    // Makes the change, or refuses it with the reason.
    Outcome apply();

    // After apply(): how many orders moved that the change did not name
    // (pushed successors), how far the first day moved back, and the days
    // each order went to.
    int pushed() const { return m_pushed; }
    // How many of the orders named were moved later for a predecessor.
    int adjusted() const { return m_adjusted; }
    int daysEarlier() const { return m_daysEarlier; }
    DayRange daysOf(int row) const;

    // The step's name with the pushes: "Auftrag verschieben (3 Nachfolger
    // mitverschoben)".
    static QString nameWithPushes(const QString& name, int pushed);

private:
    struct Order {
        int row;
        DayRange days;
        Write write;
        bool replacesRow;
        OrderId newId; // 0: the row holds its order already
    };

    PlanDocument& m_plan;
    std::vector<Order> m_orders;
    QMap<OrderId, OrderAttributes> m_attributes;
    OrderId m_nextNewId;
    QList<OrderId> m_attributesChanged;
    std::optional<CalendarSettings> m_calendar;
    QMap<int, DayRange> m_placed;
    int m_pushed = 0;
    int m_adjusted = 0;
    int m_daysEarlier = 0;
};

// Rewrites the order of `row` onto `days` as a push moves it: the same group,
// name and colour code, the label's dates and every day cell anew.
void writeMovedOrder(PlanTable& table, int row, QDate baseDate, DayRange days,
                     const DateText& dates);

} // namespace korvelund
