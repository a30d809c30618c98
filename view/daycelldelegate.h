#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace korvelund {

// Paints one day cell: its background (cream on every second order row, the
// current row with each colour channel XOR 31, the cursor cell in the
// selection colours), the text of a cell that draws no bar, then the bar and
// today's marker. Holds no state; it reads the cursor from the grid.
class DayCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor alternateRowColor() { return QColor(255, 251, 240); }
    static QColor currentRowColor(const QColor& background);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace korvelund
