/*
 * Finds the rows in which two plan tables differ, packs their full new cells into a change, writes
 * such a change into another table, and judges afterwards whether it was a move, a sort or an
 * edit. Row 0 is skipped when looking for differences, and a missing cell counts as an empty one,
 * so tables of unequal width or height can be compared. The functions keep no state. The change
 * holds its rows in a map ordered by row number, and the test for a move relies on that order.
 */
#include "planchange.h"

#include <algorithm>

namespace korvelund {

namespace {

// Cells compare equal when one row only lacks trailing empty cells: a table
// that was widened reads the same.
bool sameCells(const std::vector<QByteArray>& a, const std::vector<QByteArray>& b) {
    // "A", "x" against "A", "x", "", "" has 2 cells in common and only empty ones after them, so
    // the rows are equal; with "y" as the last cell they differ.
    const size_t common = std::min(a.size(), b.size());
    if (!std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin()))
        return false;
    const auto& longer = a.size() > b.size() ? a : b;
    return std::all_of(longer.begin() + static_cast<std::ptrdiff_t>(common), longer.end(),
                       [](const QByteArray& cell) { return cell.isEmpty(); });
}

} // namespace

// Ascending and without repeats, as the map's keys are; detectKind() takes the first and last
// number as the lowest and highest row.
QList<int> PlanChange::rowNumbers() const {
    QList<int> numbers;
    numbers.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& entry : rows)
        numbers.append(entry.first);
    return numbers;
}

QList<int> rowsThatDiffer(const PlanTable& before, const PlanTable& after) {
    QList<int> rows;
    // The taller table sets the range. A row only one table has is compared with no cells at all,
    // so it is reported only when it holds something.
    const int rowCount = std::max(before.rowCount(), after.rowCount());
    const std::vector<QByteArray> none;
    for (int row = 1; row < rowCount; ++row) {
        const auto& a = row < before.rowCount() ? before.rowCells(row) : none;
        const auto& b = row < after.rowCount() ? after.rowCells(row) : none;
        if (!sameCells(a, b))
            rows.append(row);
    }
    return rows;
}

QList<int> rowsThatDiffer(const PlanTable& before, const PlanTable& after,
                          const QList<int>& candidates) {
    QList<int> rows;
    const std::vector<QByteArray> none;
    for (int row : candidates) {
        // Candidates may come in any order and more than once: a row already reported is skipped
        // here, and the sort at the end restores the order.
        if (row < 1 || rows.contains(row))
            continue;
        const auto& a = row < before.rowCount() ? before.rowCells(row) : none;
        const auto& b = row < after.rowCount() ? after.rowCells(row) : none;
        if (!sameCells(a, b))
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

PlanChange changeBetween(const PlanTable& before, const PlanTable& after) {
    PlanChange change;
    for (int row : rowsThatDiffer(before, after)) {
        // A row past the end of `after` has no new cells to record, so it stays out of the change.
        if (row < after.rowCount())
            change.rows.emplace(row, after.rowCells(row));
    }
    return change;
}

void applyChange(PlanTable& table, const PlanChange& change) {
    for (const auto& [row, cells] : change.rows) {
        // The table only ever grows here, and before the longer row goes in. The change's day
        // width is not part of the table and is left to the caller.
        if (static_cast<int>(cells.size()) > table.colCount())
            table.setColCount(static_cast<int>(cells.size()));
        table.setRowCells(row, cells);
    }
}

namespace {

// Both directions search this one list; a kind without an entry would be stored as "edit" and come
// back as an edit.
const std::pair<ChangeKind, const char*> KindNames[] = {
    {ChangeKind::Edit, "edit"},       {ChangeKind::Move, "move"}, {ChangeKind::Sort, "sort"},
    {ChangeKind::DayWidth, "width"},  {ChangeKind::Roll, "roll"}, {ChangeKind::Fill, "fill"},
    {ChangeKind::Restore, "restore"},
};

} // namespace

QString changeKindName(ChangeKind kind) {
    for (const auto& [known, name] : KindNames) {
        if (known == kind)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("edit");
}

ChangeKind changeKindFromName(const QString& name) {
    for (const auto& [kind, known] : KindNames) {
        if (name == QLatin1String(known))
            return kind;
    }
    return ChangeKind::Edit;
}

ChangeKind detectKind(const PlanTable& before, const PlanChange& change) {
    // One row alone can be neither moved nor sorted. Roll, Fill and Restore are not detected here;
    // whoever makes such a change has to set the kind.
    if (change.rows.size() < 2)
        return change.rows.empty() && change.dayWidth ? ChangeKind::DayWidth : ChangeKind::Edit;
    const std::vector<QByteArray> none;
    std::vector<std::vector<QByteArray>> was;
    std::vector<std::vector<QByteArray>> now;
    for (const auto& [row, cells] : change.rows) {
        was.push_back(row < before.rowCount() ? before.rowCells(row) : none);
        now.push_back(cells);
    }
    const auto same = [](const auto& a, const auto& b) { return sameCells(a, b); };
    // One row taken out and put in elsewhere, the rows between moving up or
    // down by one: the changed rows are a contiguous run rotated by one.
    const QList<int> numbers = change.rowNumbers();
    // Rows 3, 4, 5 are contiguous, since 5 - 3 equals 3 - 1; rows 3 and 5 are not, since 2 is more
    // than 1.
    const bool contiguous = numbers.last() - numbers.first() == numbers.size() - 1;
    if (contiguous) {
        std::vector<std::vector<QByteArray>> movedDown(was.size());
        // From A, B, C the last row moved to the top gives C, A, B, and the first moved to the
        // bottom gives B, C, A. Two neighbours swapped match both and count as a move.
        std::rotate_copy(was.begin(), was.end() - 1, was.end(), movedDown.begin());
        std::vector<std::vector<QByteArray>> movedUp(was.size());
        std::rotate_copy(was.begin(), was.begin() + 1, was.end(), movedUp.begin());
        if (std::equal(now.begin(), now.end(), movedDown.begin(), same) ||
            std::equal(now.begin(), now.end(), movedUp.begin(), same))
            return ChangeKind::Move;
    }
    // The same rows in another order.
    std::vector<bool> used(was.size(), false);
    // Each old row can be matched once only, so repeated rows are counted: A, A, B turned into A,
    // B, B leaves the second B without a partner and is an edit.
    for (const auto& cells : now) {
        bool found = false;
        for (size_t i = 0; i < was.size() && !found; ++i) {
            if (!used[i] && sameCells(was[i], cells)) {
                used[i] = true;
                found = true;
            }
        }
        if (!found)
            return ChangeKind::Edit;
    }
    return ChangeKind::Sort;
}

} // namespace korvelund
