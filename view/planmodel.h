#pragma once

#include <QAbstractTableModel>

namespace korvelund {

class PlanTable;

// Shows a plan table to a QTableView. Plan cell (c, r) is model index
// (r - 1, c - 1): the fixed row 0 is the horizontal header, the label column
// 0 the vertical header. The table is changed by the commands directly; they
// call refresh() afterwards so the view keeps its cursor and scroll position.
class PlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw cell bytes, for painting.
    static constexpr int CellBytesRole = Qt::UserRole + 1;

    explicit PlanModel(PlanTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Tells the view what the table holds now: a reset when its size
    // changed, otherwise a change of every cell.
    void refresh();

    // Moves plan row `from` to position `to`, the rows between shifting by one.
    void movePlanRow(int from, int to);

    // The table shown, for painters that read whole rows.
    const PlanTable& table() const { return m_table; }

private:
    QVariant cellValue(int col, int row, int role) const;

    PlanTable& m_table;
    int m_rows;
    int m_columns;
};

} // namespace korvelund
