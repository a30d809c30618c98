#include "daycelldelegate.h"

#include "celldrawing.h"
#include "plangrid.h"
#include "planmodel.h"

#include <QPainter>

namespace korvelund {

QColor DayCellDelegate::currentRowColor(const QColor& background) {
    return QColor(background.red() ^ 31, background.green() ^ 31, background.blue() ^ 31);
}

void DayCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const auto* grid = qobject_cast<const PlanGrid*>(option.widget);
    const int planRow = index.row() + 1;
    const int planCol = index.column() + 1;

    QColor background =
        planRow % 2 == 0 ? alternateRowColor() : option.palette.color(QPalette::Base);
    QColor foreground = option.palette.color(QPalette::Text);
    if (grid && planRow == grid->row()) {
        background = currentRowColor(background);
        if (planCol == grid->col()) {
            background = option.palette.color(QPalette::Highlight);
            foreground = option.palette.color(QPalette::HighlightedText);
        }
    }
    painter->fillRect(option.rect, background);

    const QByteArray text = index.data(PlanModel::CellBytesRole).toByteArray();
    unsigned code = 0;
    if (!text.isEmpty() && !barColorOfText(text, &code)) {
        painter->save();
        painter->setClipRect(option.rect);
        painter->setPen(foreground);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QString::fromUtf8(text));
        painter->restore();
    }

    if (grid)
        stgClientDrawCell(*painter, option.rect, text, planCol, grid->baseDate(), grid->today());
}

} // namespace korvelund
