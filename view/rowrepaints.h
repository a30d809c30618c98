#pragma once

#include <QList>

class QAbstractItemModel;
class QTableView;

namespace korvelund {

class PlanClashes;

// What a change of rows in place repaints, and nothing more. Qt's item views
// repaint their whole viewport for a range of changed cells, and lay out
// and repaint every view on the model again for any change of header data;
// on the plan a changed row repaints that row (its days and its label), and
// the rows whose clash marks it changed.
namespace rowrepaints {

// The views on `model` (the table and its two headers) no longer lay
// themselves out again when header data changes: the label column's width
// is fitted on its own, the rows' heights are fixed.
void keepLayoutAtHeaderChanges(QTableView& view, const QAbstractItemModel* model);
// Repaints model rows `first` to `last`: their days and their labels.
void updateRows(QTableView& view, int first, int last);
// Tells assistive technology that the cells changed, as Qt's view does.
void announceToAccessibility(QTableView& view, int firstRow, int lastRow, int firstColumn,
                             int lastColumn);
// The plan rows whose clash marks differ between `before` and `after`.
QList<int> rowsWithOtherClashes(const PlanClashes& before, const PlanClashes& after);

} // namespace rowrepaints
} // namespace korvelund
