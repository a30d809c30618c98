/*
 * Fills a combo box with the order colours, the colour code as item data, and keeps its accessible
 * description in step with the selection.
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
    // An outline one pixel wide reaches one pixel past its rectangle, so 23 by 13 fills the 24 by
    // 14 pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

OrderColorBox::OrderColorBox(QWidget* parent)
    : QComboBox(parent) {
    setIconSize(QSize(24, 14));
    for (const OrderColor& color : orderColors()) {
        addItem(swatch(color), QString::fromLatin1(color.identifier), color.code());
        // The item text is the program's own identifier; a screen reader
        // also says the colour in German.
        setItemData(count() - 1, QString::fromUtf8(color.description),
                    Qt::AccessibleDescriptionRole);
    }
    connect(this, &QComboBox::currentIndexChanged, this, &OrderColorBox::describeSelection);
    setCurrentIndex(0);
    // Adding the first item already selected it, before the connection existed, so
    // setCurrentIndex(0) signals nothing.
    describeSelection(currentIndex());
}

void OrderColorBox::describeSelection(int index) {
    setAccessibleDescription(index < 0 ? QString()
                                       : itemData(index, Qt::AccessibleDescriptionRole).toString());
}

} // namespace korvelund
