/*
 * Serves the plan document's cells to Qt's views, shifted by one so that plan row 0 and plan
 * column 0 become the two headers. The document's signals drive it: each "about to" signal opens a
 * change in Qt's protocol and the matching later signal closes it, so the document must emit them
 * in pairs around its own change. Bytes, display text and spoken text come from one lookup in plan
 * coordinates, which cells and headers share. The clashes behind the spoken texts are kept between
 * calls and found again after a change.
 */
#include "planmodel.h"

#include "plandocument.h"
#include "spokenplan.h"

namespace korvelund {

PlanModel::PlanModel(const PlanDocument& document, QObject* parent)
    : QAbstractTableModel(parent)
    , m_document(document) {
    // The clashes the names tell go with any change of the cells, before
    // the change is passed on.
    const auto forgetClashes = [this] { m_clashes.reset(); };
    // Qt calls slots in the order they were connected, so these connections must stay ahead of the
    // ones below. Otherwise a screen reader asking for a name in answer to dataChanged would still
    // hear the old clashes.
    connect(&document, &PlanDocument::rowsChanged, this, forgetClashes);
    connect(&document, &PlanDocument::rowRemoved, this, forgetClashes);
    connect(&document, &PlanDocument::rowAppended, this, forgetClashes);
    connect(&document, &PlanDocument::rowMoved, this, forgetClashes);
    connect(&document, &PlanDocument::rowsRearranged, this, forgetClashes);
    connect(&document, &PlanDocument::wasReset, this, forgetClashes);
    // Plan row r is model row r - 1.
    connect(&document, &PlanDocument::rowsChanged, this, &PlanModel::announceRows);
    connect(&document, &PlanDocument::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row - 1, row - 1); });
    connect(&document, &PlanDocument::rowRemoved, this, [this] { endRemoveRows(); });
    // The row count is read before the table grows: with three order rows the new one is announced
    // as model row 3, just behind rows 0 to 2.
    connect(&document, &PlanDocument::rowAboutToBeAppended, this, [this] {
        const int row = rowCount();
        beginInsertRows({}, row, row);
    });
    connect(&document, &PlanDocument::rowAppended, this, [this] { endInsertRows(); });
    connect(&document, &PlanDocument::rowAboutToBeMoved, this, [this](int from, int to) {
        // beginMoveRows wants the row before which the moved row lands.
        const int destination = to > from ? to : to - 1;
        // Moving plan row 2 to 5 gives source 1 and destination 5, so it ends as model row 4;
        // moving 5 to 2 gives source 4 and destination 1. The two rows must differ, as Qt refuses
        // a move onto the same place.
        beginMoveRows({}, from - 1, from - 1, {}, destination);
    });
    connect(&document, &PlanDocument::rowMoved, this, [this] { endMoveRows(); });
    // The hint says that only the rows change their order. This model remaps no persistent index,
    // so a held index keeps its row number and not its order.
    connect(&document, &PlanDocument::rowsAboutToBeRearranged, this,
            [this] { Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint); });
    connect(&document, &PlanDocument::rowsRearranged, this,
            [this] { Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint); });
    connect(&document, &PlanDocument::aboutToReset, this, [this] { beginResetModel(); });
    connect(&document, &PlanDocument::wasReset, this, [this] { endResetModel(); });
    connect(&document, &PlanDocument::baseDateChanged, this, &PlanModel::baseDateChanged);
    connect(&document, &PlanDocument::dayWidthChanged, this, &PlanModel::dayWidthChanged);
}

const PlanTable& PlanModel::table() const {
    return m_document.table();
}

const Timeline& PlanModel::timeline() const {
    return m_document.timeline();
}

int PlanModel::dayWidth() const {
    return m_document.dayWidth();
}

int PlanModel::rowCount(const QModelIndex& parent) const {
    // The fixed row is not counted, and an empty table gives 0 instead of -1. This is also the
    // number of the last plan row, which announceRows relies on.
    return parent.isValid() ? 0 : std::max(table().rowCount() - 1, 0);
}

int PlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(table().colCount() - 1, 0);
}

QVariant PlanModel::cellValue(int col, int row, int role) const {
    const PlanTable& cells = table();
    // headerData passes its section on unchecked, so a section past the end of the table gets its
    // empty value here.
    if (col >= cells.colCount() || row >= cells.rowCount())
        return {};
    switch (role) {
    case CellBytesRole:
        return cells.cell(col, row);
    case Qt::DisplayRole:
        return QString::fromUtf8(cells.cell(col, row));
    case Qt::AccessibleTextRole:
    case Qt::AccessibleDescriptionRole:
        return spokenValue(col, row, role);
    default:
        return {};
    }
}

SpokenPlan PlanModel::spoken() const {
    // Clashes depend on the table alone, so a new base date or calendar leaves them valid; the
    // SpokenPlan itself is made anew for each call.
    if (!m_clashes)
        m_clashes.emplace(table());
    return SpokenPlan(m_document, *m_clashes, m_workCalendar);
}

QVariant PlanModel::spokenValue(int col, int row, int role) const {
    const bool name = role == Qt::AccessibleTextRole;
    if (row == 0) {
        if (col == 0)
            return {};
        return name ? spoken().columnName(col) : spoken().columnDescription(col);
    }
    if (col == 0)
        return name ? spoken().rowName(row) : spoken().rowDescription(row);
    return name ? spoken().dayCellName(col, row) : spoken().dayCellDescription(col, row);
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

// Takes plan rows and clips them to the order rows: 0 to 2 becomes 1 to 2, announced as model rows
// 0 to 1. A range that holds only the fixed row announces nothing.
void PlanModel::announceRows(int firstPlanRow, int lastPlanRow) {
    firstPlanRow = std::max(firstPlanRow, 1);
    lastPlanRow = std::min(lastPlanRow, rowCount());
    const int columns = columnCount();
    if (firstPlanRow > lastPlanRow || columns <= 0)
        return;
    Q_EMIT dataChanged(index(firstPlanRow - 1, 0), index(lastPlanRow - 1, columns - 1));
    // The labels are header data, which dataChanged does not cover.
    Q_EMIT headerDataChanged(Qt::Vertical, firstPlanRow - 1, lastPlanRow - 1);
}

} // namespace korvelund
