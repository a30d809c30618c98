#include "captiontexts.h"

#include "labelimages.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>

namespace korvelund {

namespace {

// More distinct texts than a row ever shows; past it they are laid out anew.
constexpr qsizetype MaxTexts = 256;

} // namespace

const CaptionTexts::Caption& CaptionTexts::caption(const QString& text) {
    auto found = m_texts.constFind(text);
    if (found != m_texts.constEnd())
        return *found;
    if (m_texts.size() >= MaxTexts)
        m_texts.clear();
    Caption caption;
    caption.text.setText(text);
    caption.text.setTextFormat(Qt::PlainText);
    caption.text.prepare(QTransform(), m_font);
    // drawText centres the line's advance and its ascent plus descent.
    const QFontMetricsF metrics(m_font);
    caption.advance = metrics.horizontalAdvance(text);
    caption.height = metrics.ascent() + metrics.descent();
    return *m_texts.insert(text, caption);
}

void CaptionTexts::drawCentred(QPainter& painter, const QRect& rect, const QString& text) {
    if (!drawsPixelsUnscaled(painter) || painter.device()->devicePixelRatioF() != 1.0) {
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    }
    // The painter's font as resolved for its device (its dots per inch).
    const QFont& font = painter.font();
    const int dpi = painter.device()->logicalDpiY();
    if (font != m_font || font.resolveMask() != m_font.resolveMask() || dpi != m_dpi) {
        m_texts.clear();
        m_font = font;
        m_dpi = dpi;
    }
    const Caption& shown = caption(text);
    if (shown.advance > rect.width()) {
        // drawText lays a line out to the rectangle's width, and positions
        // its glyphs a little differently then; the row never needs it.
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    }
    const QPointF topLeft(rect.x() + (rect.width() - shown.advance) / 2,
                          rect.y() + (rect.height() - shown.height) / 2);
    // drawText clips to its rectangle where the text reaches out of it
    // (a font taller than the row's lines).
    const bool clip = !QRectF(rect).contains(QRectF(topLeft, QSizeF(shown.advance, shown.height)));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    painter.drawStaticText(topLeft, shown.text);
    if (clip)
        painter.restore();
}

} // namespace korvelund
