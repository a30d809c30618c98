#pragma once

#include "orderid.h"

#include <QDate>
#include <QList>

namespace korvelund {

// An order this order follows: it starts at the earliest on the first
// working day after the predecessor's last day, plus `lagDays` working days.
struct OrderLink {
    OrderId predecessor = 0;
    int lagDays = 0;
    bool operator==(const OrderLink& other) const = default;
};

// What the plan knows of an order beyond its row of cells. It belongs to the
// order's number, so it follows the order wherever its row goes.
struct OrderAttributes {
    static constexpr int MaxProgress = 100;

    int progress = 0; // "Fertig", in percent
    QDate dueDate;    // "Liefertermin"; invalid: none
    QList<OrderLink> predecessors;

    bool isEmpty() const { return progress == 0 && !dueDate.isValid() && predecessors.isEmpty(); }
    bool operator==(const OrderAttributes& other) const = default;
};

} // namespace korvelund
