/*
 * Narrows what a QTableView repaints after rows change in place. keepLayoutAtHeaderChanges cuts
 * the connections behind the full layout; after a change, rowsWithOtherClashes finds further rows
 * to redraw, updateRows schedules the painting and announceToAccessibility sends the event for
 * assistive technology. No state is kept here.
 */
#include "rowrepaints.h"

#include "planclashes.h"

#include <QAccessible>
#include <QHeaderView>
#include <QTableView>

namespace korvelund::rowrepaints {

void keepLayoutAtHeaderChanges(QTableView& view, const QAbstractItemModel* model) {
    if (!model)
        return;
    // Each view's own slot for header data (a delayed layout of everything);
    // a header still repaints the sections whose data changed.
    for (QAbstractItemView* each : std::initializer_list<QAbstractItemView*>{
             &view, view.horizontalHeader(), view.verticalHeader()}) {
        // A Qt without that slot has nothing to disconnect.
        if (each->metaObject()->indexOfSlot("_q_headerDataChanged()") < 0)
            continue;
        // Only connections that already exist are cut, so this must run after the view has been
        // given the model.
        QObject::disconnect(model, SIGNAL(headerDataChanged(Qt::Orientation, int, int)), each,
                            SLOT(_q_headerDataChanged()));
    }
}

void updateRows(QTableView& view, int first, int last) {
    if (first > last)
        return;
    const int top = view.rowViewportPosition(first);
    // The lower edge of the last row: with rows of 18 px and row 3 at y = 54, rows 3 to 5 span 54
    // to 90 + 18 = 108.
    const int bottom = view.rowViewportPosition(last) + view.rowHeight(last);
    view.viewport()->update(QRect(0, top, view.viewport()->width(), bottom - top));
    QWidget* labels = view.verticalHeader()->viewport();
    labels->update(QRect(0, top, labels->width(), bottom - top));
}

void announceToAccessibility(QTableView& view, int firstRow, int lastRow, int firstColumn,
                             int lastColumn) {
#if QT_CONFIG(accessibility)
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(&view, QAccessibleTableModelChangeEvent::DataChanged);
    event.setFirstRow(firstRow);
    event.setLastRow(lastRow);
    event.setFirstColumn(firstColumn);
    event.setLastColumn(lastColumn);
    QAccessible::updateAccessibility(&event);
#else
    Q_UNUSED(view);
    Q_UNUSED(firstRow);
    Q_UNUSED(lastRow);
    Q_UNUSED(firstColumn);
    Q_UNUSED(lastColumn);
#endif
}

QList<int> rowsWithOtherClashes(const PlanClashes& before, const PlanClashes& after) {
    QList<int> rows;
    // The larger count brings in rows that only one of the two covers; row 0 is the fixed row and
    // is skipped.
    const int count = std::max(before.rowCount(), after.rowCount());
    for (int row = 1; row < count; ++row) {
        if (!before.sameMarks(after, row))
            rows.append(row);
    }
    return rows;
}

} // namespace korvelund::rowrepaints
