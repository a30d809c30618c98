#include "bandedscrollbarstyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace korvelund {

// A style of its own to draw with: a proxy owns its base.
BandedScrollBarStyle::BandedScrollBarStyle(QObject* owner)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(owner);
}

void BandedScrollBarStyle::drawComplexControl(ComplexControl control,
                                              const QStyleOptionComplex* option, QPainter* painter,
                                              const QWidget* widget) const {
    const QRect area = option->rect;
    // Only an upright bar: a lying one drawn in bands across it does not
    // show the same pixels (the style's shading follows the band's width).
    if (control != CC_ScrollBar || area.height() <= BandHeight || area.width() > area.height() ||
        painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Each band drawn whole into an image of its own size, so that no fill
    // is taller than the band, however the style clips within it.
    const qreal ratio = painter->device()->devicePixelRatioF();
    for (int top = area.top(); top <= area.bottom(); top += BandHeight) {
        const QRect band(area.left(), top, area.width(),
                         std::min(BandHeight, area.bottom() + 1 - top));
        QImage image(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter bandPainter(&image);
        bandPainter.setRenderHints(painter->renderHints());
        bandPainter.translate(-band.topLeft());
        QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
        bandPainter.end();
        painter->drawImage(band.topLeft(), image);
    }
}

void paintVerticalScrollBarInBands(QAbstractScrollArea& area) {
    area.verticalScrollBar()->setStyle(new BandedScrollBarStyle(&area));
}

} // namespace korvelund
