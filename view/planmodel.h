#pragma once

#include <QAbstractTableModel>

#include <functional>

namespace korvelund {

class PlanTable;

// Shows a plan table to a QTableView, and is the one writer of that table
// while it is on screen. Plan cell (c, r) is model index (r - 1, c - 1): the
// fixed row 0 is the horizontal header, the label column 0 the vertical
// header. Each change tells the view exactly what moved: a changed row, a
// removed and an appended row, a moved row, a new order of all rows, or a
// reset when a whole file is loaded; so the view keeps its cursor and scroll
// position.
class PlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw cell bytes, for painting.
    static constexpr int CellBytesRole = Qt::UserRole + 1;
    using TableChange = std::function<void(PlanTable&)>;

    explicit PlanModel(PlanTable& table, QObject* parent = nullptr);

    const PlanTable& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // For code that changed the table by itself: a reset when its size
    // changed, otherwise a change of every cell.
    void refresh();

    // `change` rewrites plan row `row` (an add or an apply); the view hears
    // of that row only, also when `change` throws.
    void changeRow(int row, const TableChange& change);
    // Deletes plan row `row`: the rows below move up and a free row is
    // appended, so the plan keeps its number of rows. A plan with no order
    // row besides row 1 has row 1 emptied and grows by one free row.
    void removeOrderRow(int row);
    // Moves plan row `from` to position `to`, the rows between shifting by one.
    void movePlanRow(int from, int to);
    // `rearrange` puts the rows into a new order (a sort): one layout change.
    void rearrangeRows(const TableChange& rearrange);
    // `shift` moves day cells of every row (the daily roll) and returns
    // whether anything moved; then every cell counts as changed.
    void shiftDayCells(const std::function<bool(PlanTable&)>& shift);
    // `load` replaces the whole table (a file read): a reset.
    void reload(const TableChange& load);
    // Puts back an earlier state (undo, redo): only rows that differ change.
    void restore(const PlanTable& state);


private:
    QVariant cellValue(int col, int row, int role) const;
    void announceRows(int firstPlanRow, int lastPlanRow);

    PlanTable& m_table;
    int m_rows;
    int m_columns;
};

} // namespace korvelund
