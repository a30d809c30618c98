#pragma once

#include "planclashes.h"

#include <QAbstractTableModel>

#include <optional>

namespace korvelund {

class PlanDocument;
class PlanTable;
class SpokenPlan;
class Timeline;
class WorkCalendar;

// The plan document shown to a QTableView. Plan cell (c, r) is model index
// (r - 1, c - 1): the fixed row 0 is the horizontal header, the label column
// 0 the vertical header. It passes on exactly what the document tells (a
// changed row, a removed and an appended row, a moved row, a new order of
// all rows, a reset when a whole plan is read), so the view keeps its cursor
// and scroll position. It changes nothing itself.
//
// For screen readers each cell and header has a German name and description
// (Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole): the day and what
// is on it. They are made only when asked for, one cell at a time.
class PlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw cell bytes, for painting.
    static constexpr int CellBytesRole = Qt::UserRole + 1;

    explicit PlanModel(const PlanDocument& document, QObject* parent = nullptr);

    const PlanDocument& document() const { return m_document; }
    const PlanTable& table() const;
    const Timeline& timeline() const;
    int dayWidth() const;

    // The workshop's calendar the cells' names tell holidays and closures
    // from; null: weekends only. Not owned; it must outlive the model or be
    // replaced first.
    void setWorkCalendar(const WorkCalendar* calendar) { m_workCalendar = calendar; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // The base date moved: every day column stands for another date.
    void baseDateChanged();
    void dayWidthChanged(int width);

private:
    QVariant cellValue(int col, int row, int role) const;
    // What a screen reader says for plan cell (col, row); row 0 is the date
    // row, column 0 the labels.
    QVariant spokenValue(int col, int row, int role) const;
    SpokenPlan spoken() const;
    void announceRows(int firstPlanRow, int lastPlanRow);

    const PlanDocument& m_document;
    const WorkCalendar* m_workCalendar = nullptr;
    // Found when a name first asks for them after a change of the table.
    mutable std::optional<PlanClashes> m_clashes;
};

} // namespace korvelund
