/*
 * Fills a combo box from orderColors() in its order, so that an item's index is also the colour's
 * index there; adding, sorting or removing items would break selectedCode().
 */
#include "ordercolorbox.h"

#include "ordercolors.h"

#include <QPainter>
#include <QPixmap>

namespace korvelund {

namespace {

QIcon swatch(const OrderColor& color) {
    QPixmap pixmap(24, 14);
    pixmap.fill(QColor(color.red, color.green, color.blue));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // drawRect's outline reaches one pixel past the rectangle's size, so it is shrunk to fit.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

OrderColorBox::OrderColorBox(QWidget* parent)
    : QComboBox(parent) {
    setIconSize(QSize(24, 14));
    for (const OrderColor& color : orderColors())
        addItem(swatch(color), QString::fromLatin1(color.identifier), color.code());
    setCurrentIndex(0);
}

std::int32_t OrderColorBox::selectedCode() const {
    const int index = currentIndex();
    // No selection (index -1) gives 0.
    return index < 0 ? 0 : orderColors()[static_cast<size_t>(index)].code();
}

} // namespace korvelund
