#pragma once

#include <QString>

namespace korvelund {

class PlanTable;

// Finds an order by a part of its name or its group, ignoring case: the
// first order row below `afterRow` whose label's group or name contains
// `text`, wrapping round to the top (so that repeating the search walks
// through all matches and comes back). -1 when no order matches or the
// text is empty.
int findOrderRow(const PlanTable& table, const QString& text, int afterRow);
// How many orders match `text` in the same way; 0 for an empty text.
int countMatchingOrders(const PlanTable& table, const QString& text);

} // namespace korvelund
