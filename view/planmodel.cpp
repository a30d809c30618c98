#include "planmodel.h"

#include "plantable.h"

#include <QScopeGuard>

namespace korvelund {

PlanModel::PlanModel(PlanTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_rows(table.rowCount() - 1)
    , m_columns(table.colCount() - 1) {}

int PlanModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int PlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant PlanModel::cellValue(int col, int row, int role) const {
    if (col >= m_table.colCount() || row >= m_table.rowCount())
        return {};
    switch (role) {
    case CellBytesRole:
        return m_table.cell(col, row);
    case Qt::DisplayRole:
        return QString::fromUtf8(m_table.cell(col, row));
    default:
        return {};
    }
}

QVariant PlanModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    return cellValue(index.column() + 1, index.row() + 1, role);
}

QVariant PlanModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The horizontal header is the fixed row 0, the vertical one the label column.
    if (orientation == Qt::Horizontal)
        return cellValue(section + 1, 0, role);
    return cellValue(0, section + 1, role);
}

Qt::ItemFlags PlanModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void PlanModel::refresh() {
    const int rows = m_table.rowCount() - 1;
    const int columns = m_table.colCount() - 1;
    if (rows != m_rows || columns != m_columns) {
        beginResetModel();
        m_rows = rows;
        m_columns = columns;
        endResetModel();
        return;
    }
    announceRows(1, m_rows);
}

void PlanModel::announceRows(int firstPlanRow, int lastPlanRow) {
    // A row outside the table (an add to a full plan) changed nothing.
    firstPlanRow = std::max(firstPlanRow, 1);
    lastPlanRow = std::min(lastPlanRow, m_rows);
    if (firstPlanRow > lastPlanRow || m_columns <= 0)
        return;
    Q_EMIT dataChanged(index(firstPlanRow - 1, 0), index(lastPlanRow - 1, m_columns - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, firstPlanRow - 1, lastPlanRow - 1);
}

void PlanModel::changeRow(int row, const TableChange& change) {
    const auto announce = qScopeGuard([&] { announceRows(row, row); });
    change(m_table);
}

void PlanModel::removeOrderRow(int row) {
    if (m_table.rowCount() <= 2) {
        m_table.clearRow(1);
        announceRows(1, 1);
    } else {
        beginRemoveRows({}, row - 1, row - 1);
        m_table.moveRow(row, m_table.rowCount() - 1);
        m_table.setRowCount(m_table.rowCount() - 1);
        --m_rows;
        endRemoveRows();
    }
    beginInsertRows({}, m_rows, m_rows);
    m_table.setRowCount(m_table.rowCount() + 1);
    ++m_rows;
    endInsertRows();
}

void PlanModel::movePlanRow(int from, int to) {
    if (from == to)
        return;
    // beginMoveRows wants the row before which the moved row lands.
    const int destination = to > from ? to : to - 1;
    beginMoveRows({}, from - 1, from - 1, {}, destination);
    m_table.moveRow(from, to);
    endMoveRows();
}

void PlanModel::rearrangeRows(const TableChange& rearrange) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const auto announce =
        qScopeGuard([&] { Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint); });
    rearrange(m_table);
}

void PlanModel::shiftDayCells(const std::function<bool(PlanTable&)>& shift) {
    if (shift(m_table))
        announceRows(1, m_rows);
}

void PlanModel::reload(const TableChange& load) {
    beginResetModel();
    const auto reset = qScopeGuard([&] {
        m_rows = m_table.rowCount() - 1;
        m_columns = m_table.colCount() - 1;
        endResetModel();
    });
    load(m_table);
}

void PlanModel::restore(const PlanTable& state) {
    if (state.rowCount() != m_table.rowCount() || state.colCount() != m_table.colCount()) {
        reload([&](PlanTable& table) { table = state; });
        return;
    }
    int first = 0;
    int last = -1;
    for (int row = 0; row < state.rowCount(); ++row) {
        if (state.rowCells(row) == m_table.rowCells(row))
            continue;
        m_table.setRowCells(row, state.rowCells(row));
        if (first == 0)
            first = row;
        last = row;
    }
    announceRows(std::max(first, 1), last);
}

} // namespace korvelund
