#include "planmodel.h"

#include "plantable.h"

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
    if (m_rows > 0 && m_columns > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
    if (m_rows > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rows - 1);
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

} // namespace korvelund
