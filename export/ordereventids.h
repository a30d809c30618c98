#pragma once

#include "planorders.h"

#include <QString>
#include <QStringList>

namespace korvelund {

// The calendar UID of each order (RFC 5545 UID, a name-based UUID): made from
// the plan's name, the order's group and name, and, among orders of the same
// group and name, its place in the order of their first days (then rows).
// So an order keeps its UID when it is exported again, moved to other days or
// another row, gets another duration or colour; a new group or name gives it a
// new one, and so does passing another order of its group and name in time.
QStringList orderEventIds(const QList<PlanOrder>& orders, const QString& planName);

} // namespace korvelund
