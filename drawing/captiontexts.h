#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QPainter;
class QRect;

namespace korvelund {

// The date row's short captions (day numbers, weekday letters), each laid
// out once and then drawn as it was laid out: the row shows up to a few
// hundred of them, but only 31 day numbers and 7 letters differ, and laying
// a text out costs far more than drawing it. A caption draws the same pixels
// as QPainter::drawText(rect, Qt::AlignCenter, text). Painters that scale or
// that draw on something other than pixels (a PDF, a printer) draw directly.
class CaptionTexts {
public:
    // Draws `text` centred in `rect` with the painter's font and pen.
    void drawCentred(QPainter& painter, const QRect& rect, const QString& text);

private:
    struct Caption {
        QStaticText text;
        qreal advance = 0;
        qreal height = 0;
    };
    const Caption& caption(const QString& text);

    QFont m_font; // as the painter resolved it for its device
    int m_dpi = 0;
    QHash<QString, Caption> m_texts;
};

} // namespace korvelund
