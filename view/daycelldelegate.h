#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace korvelund {

// The item delegate of the plan grid. The grid paints its day cells itself,
// in runs (planpainter.h); the delegate keeps the colours of the rows.
class DayCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor alternateRowColor() { return QColor(255, 251, 240); }
    static QColor currentRowColor(const QColor& background);
};

} // namespace korvelund
