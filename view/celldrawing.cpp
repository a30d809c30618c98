/*
 * Reads a cell's text as a decimal colour number and paints the bar from it, then the marker. A
 * text that gives no colour skips only the bar; the marker depends on the dates alone.
 */
#include "celldrawing.h"

#include <QColor>
#include <QPainter>

#include <limits>

namespace korvelund {

namespace {
const QColor TodayMarkerColor(128, 0, 0);
}

bool barColorOfText(const QByteArray& text, unsigned* rgbCode) {
    if (text.isEmpty())
        return false;
    // Checked by hand because toULongLong would also take a sign or surrounding spaces.
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
    }
    // A digit string beyond the 32-bit colour range draws no bar.
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    if (!ok || value > static_cast<qulonglong>(std::numeric_limits<qint32>::max()))
        return false;
    *rgbCode = static_cast<unsigned>(value);
    return true;
}

void stgClientDrawCell(QPainter& painter, const QRect& rect, const QByteArray& text, int column,
                       QDate baseDate, QDate today) {
    unsigned code = 0;
    if (barColorOfText(text, &code) && rect.height() > 4) {
        // 33023 is 0x80FF, so it gives red 255, green 128, blue 0; bits above the third byte are
        // ignored.
        const QColor color(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF);
        painter.fillRect(QRect(rect.left(), rect.top() + 2, rect.width(), rect.height() - 4),
                         color);
    }

    if (baseDate.daysTo(today) != column)
        return;
    // A width of 10 gives an inset of 2 and a stripe of 6.
    const int inset = rect.width() / 4;
    QRect stripe(rect.left() + inset, rect.top(), rect.width() - 2 * inset, rect.height());
    if (stripe.width() <= 0)
        stripe = rect;
    painter.fillRect(stripe, TodayMarkerColor);
}

} // namespace korvelund
