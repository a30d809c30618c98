#include "planchange.h"

#include <algorithm>

namespace korvelund {

namespace {

// Cells compare equal when one row only lacks trailing empty cells: a table
// that was widened reads the same.
bool sameCells(const std::vector<QByteArray>& a, const std::vector<QByteArray>& b) {
    const size_t common = std::min(a.size(), b.size());
    if (!std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin()))
        return false;
    const auto& longer = a.size() > b.size() ? a : b;
    return std::all_of(longer.begin() + static_cast<std::ptrdiff_t>(common), longer.end(),
                       [](const QByteArray& cell) { return cell.isEmpty(); });
}

} // namespace

QList<int> PlanChange::rowNumbers() const {
    QList<int> numbers;
    numbers.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& entry : rows)
        numbers.append(entry.first);
    return numbers;
}

QList<int> rowsThatDiffer(const PlanTable& before, const PlanTable& after) {
    QList<int> rows;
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

PlanChange changeBetween(const PlanTable& before, const PlanTable& after) {
    PlanChange change;
    for (int row : rowsThatDiffer(before, after)) {
        if (row < after.rowCount())
            change.rows.emplace(row, after.rowCells(row));
    }
    return change;
}

void applyChange(PlanTable& table, const PlanChange& change) {
    for (const auto& [row, cells] : change.rows) {
        if (static_cast<int>(cells.size()) > table.colCount())
            table.setColCount(static_cast<int>(cells.size()));
        table.setRowCells(row, cells);
    }
}

} // namespace korvelund
