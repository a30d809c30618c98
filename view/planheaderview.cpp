#include "planheaderview.h"

#include "celldrawing.h"
#include "plangrid.h"
#include "planmodel.h"

#include <QPainter>

namespace korvelund {

void PlanHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();

    const auto* grid = qobject_cast<const PlanGrid*>(parentWidget());
    if (!grid || !model())
        return;
    const QByteArray text =
        model()->headerData(logicalIndex, orientation(), PlanModel::CellBytesRole).toByteArray();
    const int column = orientation() == Qt::Horizontal ? logicalIndex + 1 : 0;
    painter->save();
    stgClientDrawCell(*painter, rect, text, column, grid->baseDate(), grid->today());
    painter->restore();
}

} // namespace korvelund
