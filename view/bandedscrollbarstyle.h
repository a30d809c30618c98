#pragma once

#include <QProxyStyle>

class QAbstractScrollArea;

namespace korvelund {

// The application's style for an upright scroll bar, drawn in bands of a
// few dozen lines. Qt's raster engine hands every fill of more than 95
// spans (lines of a rectangle, pixels of a line along the bar) to its
// thread pool and waits for it; the grid's vertical scroll bar, as tall as
// the window, made 75 such hand-overs at each start (about 4 ms of CPU,
// most of it waking threads). A band's fills stay on the painting thread;
// the pixels are the same.
class BandedScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Lines per band: no fill of a band reaches the thread pool's threshold.
    static constexpr int BandHeight = 64;

    explicit BandedScrollBarStyle(QObject* owner);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

// Gives the vertical scroll bar of `area` a banded style owned by the area.
void paintVerticalScrollBarInBands(QAbstractScrollArea& area);

} // namespace korvelund
