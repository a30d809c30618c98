/*
 * Wraps each change to the store's table in the Qt model signals that describe it. Table
 * coordinates count the fixed row and the label column, model indexes do not, so the two differ by
 * one throughout. The row and column counts given to views are cached and move only between a
 * begin and its end call. Operations that can touch the settings note the base date or day width
 * first, change the table, and compare afterwards.
 */
#include "planmodel.h"

#include "planstore.h"
#include "plantable.h"

#include <QScopeGuard>

namespace korvelund {

PlanModel::PlanModel(PlanStore& store, QObject* parent)
    : QAbstractTableModel(parent)
    , m_store(store)
    , m_table(store.writableTable())
    , m_rows(m_table.rowCount() - 1)
    , m_columns(m_table.colCount() - 1) {}

const PlanTable& PlanModel::table() const {
    return m_table;
}

const Timeline& PlanModel::timeline() const {
    return m_store.timeline();
}

int PlanModel::dayWidth() const {
    return m_store.cellWidth();
}

// Answers from the cached count, not from the table, so a view still sees the old number until the
// change under way updates it. Cells have no children, hence 0 for a valid parent.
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

// Takes table rows. With 40 plan rows, a call for row 41 is clamped to 41..40 and emits nothing.
// Labels live in the vertical header, which dataChanged does not reach, so it gets a signal of its
// own.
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
    // The count includes the fixed row, so 2 means a single plan row.
    if (m_table.rowCount() <= 2) {
        m_table.clearRow(1);
        announceRows(1, 1);
    } else {
        // With table rows 0 to 5, deleting row 3 moves it to 5, shifts 4 and 5 up, and cuts the
        // last row. The view hears of a removal at index 2, then of an insertion at index 4.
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
    // Qt refuses a move onto the row's own place, and endMoveRows must not follow a refused begin.
    if (from == to)
        return;
    // beginMoveRows wants the row before which the moved row lands.
    const int destination = to > from ? to : to - 1;
    // Moving row 2 to 5 gives destination 5, the index of plan row 6; moving 5 to 2 gives 1, the
    // index of plan row 2.
    beginMoveRows({}, from - 1, from - 1, {}, destination);
    m_table.moveRow(from, to);
    endMoveRows();
}

// The callback must keep the number of rows, since the cached counts are not refreshed here.
void PlanModel::rearrangeRows(const TableChange& rearrange) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const auto announce =
        qScopeGuard([&] { Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint); });
    rearrange(m_table);
}

// Call it after the cell signals, with values read before the change. Passing the current day
// width as the old one rules out dayWidthChanged.
void PlanModel::followSettings(QDate baseDateBefore, int dayWidthBefore) {
    if (m_store.baseDate() != baseDateBefore)
        Q_EMIT baseDateChanged();
    if (m_store.cellWidth() != dayWidthBefore)
        Q_EMIT dayWidthChanged(m_store.cellWidth());
}

void PlanModel::resetTo(const std::function<void()>& change) {
    beginResetModel();
    // Runs also when the change throws, so the begun reset is closed with counts that match the
    // table.
    const auto reset = qScopeGuard([&] {
        m_rows = m_table.rowCount() - 1;
        m_columns = m_table.colCount() - 1;
        endResetModel();
    });
    change();
}

Outcome PlanModel::readSettings() {
    const QDate baseDate = m_store.baseDate();
    const int dayWidth = m_store.cellWidth();
    Outcome outcome = m_store.readSettings();
    followSettings(baseDate, dayWidth);
    return outcome;
}

Outcome PlanModel::loadOrders() {
    const QDate baseDate = m_store.baseDate();
    const int dayWidth = m_store.cellWidth();
    Outcome outcome;
    resetTo([&] { outcome = m_store.loadOrders().outcome; });
    followSettings(baseDate, dayWidth);
    return outcome;
}

Outcome PlanModel::reload() {
    const QDate baseDate = m_store.baseDate();
    const int dayWidth = m_store.cellWidth();
    Outcome outcome;
    resetTo([&] { outcome = m_store.reload(); });
    followSettings(baseDate, dayWidth);
    return outcome;
}

PlanModel::Roll PlanModel::roll(QDate today) {
    const QDate baseDate = m_store.baseDate();
    PlanStore::Roll roll = m_store.rollStartDate(today);
    if (roll.days > 0) {
        // The store has already altered the table, so the empty reset only refreshes the counts.
        if (m_table.rowCount() - 1 != m_rows || m_table.colCount() - 1 != m_columns)
            resetTo([] {}); // a plan of another size came back (a server's)
        else
            announceRows(1, m_rows);
    }
    followSettings(baseDate, m_store.cellWidth());
    return {roll.days, std::move(roll.outcome)};
}

void PlanModel::restore(const PlanTable& table, QDate baseDate, const QList<int>* rows) {
    const QDate baseDateBefore = m_store.baseDate();
    if (baseDate != baseDateBefore)
        m_store.setBaseDate(baseDate);
    if (table.rowCount() != m_table.rowCount() || table.colCount() != m_table.colCount()) {
        // The member is a reference: this overwrites the store's own table.
        resetTo([&] { m_table = table; });
    } else {
        // Here 0 stands for no row found yet. If rows 7, 3 and 12 differ, one signal covers 3 to
        // 12; if none differ, the range is 1 to -1 and nothing is emitted.
        int first = 0;
        int last = -1;
        const auto follow = [&](int row) {
            if (row < 0 || row >= table.rowCount() || m_table.sameRow(row, table, row))
                return;
            m_table.shareRow(row, table, row);
            first = first == 0 ? row : std::min(first, row);
            last = std::max(last, row);
        };
        if (rows) {
            for (int row : *rows)
                follow(row);
        } else {
            for (int row = 0; row < table.rowCount(); ++row)
                follow(row);
        }
        announceRows(std::max(first, 1), last);
    }
    followSettings(baseDateBefore, m_store.cellWidth());
}

void PlanModel::setBaseDate(QDate date) {
    const QDate before = m_store.baseDate();
    m_store.setBaseDate(date);
    followSettings(before, m_store.cellWidth());
}

void PlanModel::setDayWidth(int width) {
    const int before = m_store.cellWidth();
    m_store.setCellWidth(width);
    // The signal carries the width read back from the store, and an unchanged width emits nothing.
    followSettings(m_store.baseDate(), before);
}

} // namespace korvelund
