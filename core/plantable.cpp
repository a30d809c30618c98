/*
 * Keeps the grid as a list of shared rows with the order numbers in a second list beside it,
 * matched by index. Writing to a cell goes through writableRow(), which first gives this table its
 * own copy of a shared row; operations on whole rows mostly replace or move pointers instead.
 * Whatever resizes or reorders m_rows must do the same to m_ids, or orders end up with each
 * other's numbers. Every row must stay exactly m_colCount cells wide, because cell() checks a
 * column against that count and not against the row.
 */
#include "plantable.h"

#include "planerror.h"

#include <algorithm>

namespace korvelund {

// Negative counts become 0. The column count has to be set before the body runs, as emptyRow()
// takes its width from it.
PlanTable::PlanTable(int colCount, int rowCount)
    : m_colCount(std::max(colCount, 0)) {
    // The empty rows share one row until each is written.
    m_rows.resize(static_cast<size_t>(std::max(rowCount, 0)), emptyRow());
    m_ids.resize(m_rows.size(), 0);
}

std::shared_ptr<PlanTable::Row> PlanTable::emptyRow() const {
    return std::make_shared<Row>(Row{std::vector<QByteArray>(static_cast<size_t>(m_colCount))});
}

// A use count of 1 means that no other table, and no other row of this one, holds these cells, so
// they can be changed in place. The index is not checked here; callers do that first.
PlanTable::Row& PlanTable::writableRow(int row) {
    std::shared_ptr<Row>& cells = m_rows[static_cast<size_t>(row)];
    if (cells.use_count() > 1)
        cells = std::make_shared<Row>(*cells);
    return *cells;
}

// A shared row is copied before it is resized, so a snapshot holding it keeps its old width. Rows
// that shared one empty row each get their own here.
void PlanTable::setColCount(int count) {
    m_colCount = std::max(count, 0);
    for (int row = 0; row < rowCount(); ++row) {
        if (m_rows[static_cast<size_t>(row)]->cells.size() != static_cast<size_t>(m_colCount))
            writableRow(row).cells.resize(static_cast<size_t>(m_colCount));
    }
}

// Added rows share one empty row and have the number 0. Dropped rows lose their numbers too, so
// lowering the count and raising it again brings nothing back.
void PlanTable::setRowCount(int count) {
    m_rows.resize(static_cast<size_t>(std::max(count, 0)), emptyRow());
    m_ids.resize(m_rows.size(), 0);
}

void PlanTable::checkIndex(int col, int row) const {
    if (col < 0 || col >= m_colCount || row < 0 || row >= rowCount())
        throw CellIndexError(QStringLiteral("Zellindex außerhalb des Bereichs: Spalte %1, Zeile %2 "
                                            "(Spalten 0 bis %3, Zeilen 0 bis %4)")
                                 .arg(col)
                                 .arg(row)
                                 .arg(m_colCount - 1)
                                 .arg(rowCount() - 1));
}

void PlanTable::checkRow(int row) const {
    if (row < 0 || row >= rowCount())
        throw CellIndexError(QStringLiteral("Zeilenindex außerhalb des Bereichs: Zeile %1 "
                                            "(Zeilen 0 bis %2)")
                                 .arg(row)
                                 .arg(rowCount() - 1));
}

const QByteArray& PlanTable::cell(int col, int row) const {
    checkIndex(col, row);
    return m_rows[static_cast<size_t>(row)]->cells[static_cast<size_t>(col)];
}

void PlanTable::setCell(int col, int row, const QByteArray& text) {
    checkIndex(col, row);
    // `text` may be a cell of this very row: a shared row copied here stays
    // alive in the table that shares it.
    writableRow(row).cells[static_cast<size_t>(col)] = text;
}

OrderId PlanTable::orderId(int row) const {
    checkRow(row);
    return m_ids[static_cast<size_t>(row)];
}

void PlanTable::setOrderId(int row, OrderId id) {
    checkRow(row);
    m_ids[static_cast<size_t>(row)] = id;
}

// Free rows all carry 0, so looking for 0 would find the first of them instead of an order. The
// search runs from the top, and the first match counts.
int PlanTable::rowOfOrder(OrderId id) const {
    if (id == 0)
        return -1;
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    return found == m_ids.end() ? -1 : static_cast<int>(found - m_ids.begin());
}

const std::vector<QByteArray>& PlanTable::rowCells(int row) const {
    checkRow(row);
    return m_rows[static_cast<size_t>(row)]->cells;
}

void PlanTable::setRowCells(int row, std::vector<QByteArray> cells) {
    checkRow(row);
    // A shorter list is filled up with empty cells and a longer one is cut, which keeps every row
    // at the table's width.
    cells.resize(static_cast<size_t>(m_colCount));
    m_rows[static_cast<size_t>(row)] = std::make_shared<Row>(Row{std::move(cells)});
}

void PlanTable::clearRow(int row) {
    checkRow(row);
    m_ids[static_cast<size_t>(row)] = 0;
    std::shared_ptr<Row>& target = m_rows[static_cast<size_t>(row)];
    // A shared row must not be emptied in place, as that would empty it in the other tables too.
    // It is exchanged for a fresh one only if it holds text; an empty row can stay shared.
    if (target.use_count() > 1) {
        if (std::any_of(target->cells.begin(), target->cells.end(),
                        [](const QByteArray& text) { return !text.isEmpty(); }))
            target = emptyRow();
        return;
    }
    for (auto& text : target->cells)
        text.clear();
}

// With rows 0 to 4 and the order {3, 1}, the rows first become 0, 3, 1, 2, 4; then those at 3 and
// 4 are emptied. The whole order is checked before anything moves, so a throw leaves the table as
// it was.
void PlanTable::packRows(const std::vector<int>& order) {
    std::vector<bool> placed(m_rows.size(), false);
    for (int row : order) {
        checkRow(row);
        if (row == 0 || placed[static_cast<size_t>(row)])
            throw CellIndexError(
                QStringLiteral("Zeile %1 kann nicht so einsortiert werden.").arg(row));
        placed[static_cast<size_t>(row)] = true;
    }
    std::vector<std::shared_ptr<Row>> rows;
    std::vector<OrderId> ids;
    rows.reserve(m_rows.size());
    ids.reserve(m_ids.size());
    // Moving the pointer out leaves a null in m_rows, so the table is not usable until the new
    // lists are put in place below.
    const auto take = [&](size_t row) {
        rows.push_back(std::move(m_rows[row]));
        ids.push_back(m_ids[row]);
    };
    take(0);
    for (int row : order)
        take(static_cast<size_t>(row));
    // The rows not named are carried along as well, so that the row count stays and clearRow()
    // finds a real row at each place it empties.
    for (size_t row = 1; row < m_rows.size(); ++row) {
        if (!placed[row])
            take(row);
    }
    m_rows = std::move(rows);
    m_ids = std::move(ids);
    for (int row = static_cast<int>(order.size()) + 1; row < rowCount(); ++row)
        clearRow(row);
}

void PlanTable::moveRow(int from, int to) {
    checkRow(from);
    checkRow(to);
    // Moving 1 to 3 turns rows 0, 1, 2, 3 into 0, 2, 3, 1; moving 3 to 1 turns them into 0, 3, 1,
    // 2. Equal positions change nothing. Both lists are rotated alike to keep numbers with their
    // cells.
    const auto rotate = [from, to](auto& list) {
        auto first = list.begin();
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else if (from > to)
            std::rotate(first + to, first + from, first + from + 1);
    };
    rotate(m_rows);
    rotate(m_ids);
}

void PlanTable::shareRow(int row, const PlanTable& from, int fromRow) {
    checkRow(row);
    from.checkRow(fromRow);
    if (from.m_colCount != m_colCount) {
        setRowCells(row, from.rowCells(fromRow));
        return;
    }
    m_rows[static_cast<size_t>(row)] = from.m_rows[static_cast<size_t>(fromRow)];
    m_ids[static_cast<size_t>(row)] = from.m_ids[static_cast<size_t>(fromRow)];
}

bool PlanTable::sharesRow(int row, const PlanTable& other, int otherRow) const {
    checkRow(row);
    other.checkRow(otherRow);
    return sharesCells(row, other, otherRow) &&
           m_ids[static_cast<size_t>(row)] == other.m_ids[static_cast<size_t>(otherRow)];
}

// Compares pointers only, so false does not mean that the texts differ. The rows are not checked;
// callers must have done so.
bool PlanTable::sharesCells(int row, const PlanTable& other, int otherRow) const {
    return m_rows[static_cast<size_t>(row)] == other.m_rows[static_cast<size_t>(otherRow)];
}

bool PlanTable::sameRow(int row, const PlanTable& other, int otherRow) const {
    return orderId(row) == other.orderId(otherRow) && sameCells(row, other, otherRow);
}

bool PlanTable::sameCells(int row, const PlanTable& other, int otherRow) const {
    checkRow(row);
    other.checkRow(otherRow);
    // The pointer test comes first because it spares comparing hundreds of cells for a row that
    // has not changed since the copy.
    return sharesCells(row, other, otherRow) || rowCells(row) == other.rowCells(otherRow);
}

bool PlanTable::operator==(const PlanTable& other) const {
    // Sizes are compared first; otherwise a shorter `other` would make the row check throw instead
    // of giving false.
    if (m_colCount != other.m_colCount || rowCount() != other.rowCount())
        return false;
    for (int row = 0; row < rowCount(); ++row) {
        if (!sameRow(row, other, row))
            return false;
    }
    return true;
}

bool PlanTable::sameCells(const PlanTable& other) const {
    if (m_colCount != other.m_colCount || rowCount() != other.rowCount())
        return false;
    for (int row = 0; row < rowCount(); ++row) {
        if (!sameCells(row, other, row))
            return false;
    }
    return true;
}

} // namespace korvelund
