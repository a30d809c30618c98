#pragma once

#include "orderid.h"
#include "planorders.h"

#include <QString>
#include <QStringList>

namespace korvelund {

// The calendar UID (RFC 5545) of each order. An order with a number gets
// "korvelund-nr17-" and a name-based UUID of the plan's name: it keeps it
// whatever else changes (days, row, duration, colour, group, name), and an
// import of the calendar finds the order by it. An order without a number
// (a table read without them) keeps the UID earlier versions wrote.
QStringList orderEventIds(const QList<PlanOrder>& orders, const QString& planName);

// The number an order's UID carries, when it was made for the plan
// `planName`; 0 for any other UID (another plan's, an earlier version's, a
// calendar program's).
OrderId orderIdOfEventId(const QString& uid, const QString& planName);

// The UIDs earlier versions wrote, made from the plan's name, the order's
// group and name, and, among orders of the same group and name, its place in
// the order of their first days (then rows). An import still recognises
// them: such an order kept its UID when it moved to other days or another
// row, got another duration or colour; a new group or name gave it a new one.
QStringList earlierOrderEventIds(const QList<PlanOrder>& orders, const QString& planName);

} // namespace korvelund
