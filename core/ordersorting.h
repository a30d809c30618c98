#pragma once

#include "plantable.h"

#include <QCollator>

#include <vector>

namespace korvelund {

enum class SortKey { Start, End, Duration, Group };

// The four sorts pack the sorted rows into rows 1..m and free the rows below.
// No row that holds anything is lost: a row without a key (a label without day
// cells in the first three sorts, a label without "|" in the group sort) goes
// below the sorted rows, in its previous order. Free rows (no label, no day
// cell) vanish into the packing. Row 0 is never touched.

// First occupied day column ascending, ties keep their order.
void sortByStart(PlanTable& table);
// Last occupied day column ascending, ties reversed (the lower row first).
void sortByEnd(PlanTable& table);
// Number of occupied day cells (all runs) descending, ties keep their order.
void sortByDuration(PlanTable& table);
// Key = label up to and including its first "|". Keys are ordered with a copy
// of `collator` made case-insensitive (its locale and other options stay), so
// any collator will do. Keys that differ only in letter case stand together,
// each collecting only its own rows; among them, the key met first scanning
// the rows from the bottom up comes first. Within a key, the previous order.
void sortByGroup(PlanTable& table, const QCollator& collator);

// The same sorts as the rows they put into rows 1.. (for PlanTable::packRows).
std::vector<int> rowsByStart(const PlanTable& table);
std::vector<int> rowsByEnd(const PlanTable& table);
std::vector<int> rowsByDuration(const PlanTable& table);
std::vector<int> rowsByGroup(const PlanTable& table, const QCollator& collator);
std::vector<int> sortedRows(const PlanTable& table, SortKey key, const QCollator& collator);

} // namespace korvelund
