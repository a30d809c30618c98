#pragma once

#include "outcome.h"

#include <QAbstractTableModel>
#include <QDate>

#include <functional>

namespace korvelund {

class PlanStore;
class PlanTable;
class Timeline;

// Shows the store's plan to a QTableView, and is the one writer of that plan
// while it is on screen: every change of the table, the base date or the
// day width is one of its operations. Plan cell (c, r) is model index
// (r - 1, c - 1): the fixed row 0 is the horizontal header, the label column
// 0 the vertical header. Each change tells the view exactly what moved: a
// changed row, a removed and an appended row, a moved row, a new order of
// all rows, the day cells of every row (a roll), or a reset when a whole
// file is loaded; so the view keeps its cursor and scroll position.
class PlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw cell bytes, for painting.
    static constexpr int CellBytesRole = Qt::UserRole + 1;
    using TableChange = std::function<void(PlanTable&)>;

    explicit PlanModel(PlanStore& store, QObject* parent = nullptr);

    const PlanTable& table() const;
    const Timeline& timeline() const;
    int dayWidth() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // --- Rows (the commands) ---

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

    // --- The whole plan ---

    // The base date and the day width from the store's settings.
    Outcome readSettings();
    // The orders from the store's files (or its server): a reset.
    Outcome loadOrders();
    // Both again (a read-only window follows the window that writes): a reset.
    Outcome reload();
    // The daily roll towards `today`, stored by the store: when it moved,
    // the day cells of every row changed and so did the base date.
    struct Roll {
        int days = 0;
        Outcome outcome;
    };
    [[nodiscard]] Roll roll(QDate today);
    // Puts a whole plan in place (an undo or a redo, another PC's plan): only
    // the rows that differ change; a plan of another size is a reset. With
    // `rows`, only those plan rows are compared: no other can differ.
    void restore(const PlanTable& table, QDate baseDate, const QList<int>* rows = nullptr);
    // The plan starts at `date` from now on (a fresh plan); no cell moves.
    void setBaseDate(QDate date);
    // The width of a day column on screen.
    void setDayWidth(int width);

Q_SIGNALS:
    // The base date moved: every day column stands for another date.
    void baseDateChanged();
    void dayWidthChanged(int width);

private:
    QVariant cellValue(int col, int row, int role) const;
    void announceRows(int firstPlanRow, int lastPlanRow);
    // Runs `change` of the whole table as one reset.
    void resetTo(const std::function<void()>& change);
    // Tells what changed besides the cells of `change`.
    void followSettings(QDate baseDateBefore, int dayWidthBefore);

    PlanStore& m_store;
    PlanTable& m_table;
    int m_rows;
    int m_columns;
};

} // namespace korvelund
