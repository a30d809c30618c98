/*
 * Draws the caption on one line through QPushButton or, when it is wider than the room inside the
 * button, has the style draw an empty button and puts the word-wrapped caption on top. The size
 * hints supply the measures for both forms. Measured values are kept; keepMeasuresOf() drops them
 * on a new caption and changeEvent() on a new font or style, so keepMeasuresOf() has to run before
 * they are read.
 */
#include "wrappingbutton.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace korvelund {

namespace {

// Room kept free beside the caption, so it never touches the bevel.
constexpr int CaptionPadding = 4;

} // namespace

WrappingButton::WrappingButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {}

QSize WrappingButton::sizeForText(const QSize& textSize) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, this);
}

namespace {

// The caption as drawn: a mnemonic's "&" takes no room ("&&" is one "&").
QString drawnCaption(const QString& text) {
    QString drawn;
    // "&Save && Exit" becomes "Save & Exit"; an "&" at the very end has nothing to mark and stays.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        drawn += text[i];
    }
    return drawn;
}

} // namespace

QSize WrappingButton::sizeHint() const {
    return QPushButton::sizeHint() + QSize(2 * CaptionPadding, 0);
}

void WrappingButton::keepMeasuresOf(const QString& caption) const {
    // Compared at each use, so a caption set through setText() needs no notice.
    if (m_measuredCaption == caption)
        return;
    m_measuredCaption = caption;
    m_minimumHint = QSize();
    m_captionWidth = -1;
}

QSize WrappingButton::minimumSizeHint() const {
    keepMeasuresOf(text());
    if (m_minimumHint.isValid())
        return m_minimumHint;
    const QFontMetrics metrics = fontMetrics();
    const QString caption = drawnCaption(text());
    // The narrowest split into two lines at a space.
    int narrowest = metrics.horizontalAdvance(caption);
    // A caption without a space keeps its full width. If "Save all files" splits into 30 and 50 or
    // into 48 and 28 pixels, the wider parts are 50 and 48, and 48 wins.
    for (qsizetype i = caption.indexOf(u' '); i >= 0; i = caption.indexOf(u' ', i + 1))
        narrowest = std::min(narrowest, std::max(metrics.horizontalAdvance(caption.left(i)),
                                                 metrics.horizontalAdvance(caption.mid(i + 1))));
    // One pixel more: the width of a whole line may round up when drawn.
    m_minimumHint =
        sizeForText(QSize(narrowest + 1 + 2 * CaptionPadding, 2 * metrics.lineSpacing()));
    return m_minimumHint;
}

void WrappingButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_minimumHint = QSize();
        m_captionWidth = -1;
    }
    QPushButton::changeEvent(event);
}

int WrappingButton::captionHeight(int width) const {
    const QSize oneLine = sizeHint();
    if (width >= oneLine.width())
        return oneLine.height();
    // This is the height of two lines, even for a width below the minimum.
    return minimumSizeHint().height();
}

QRect WrappingButton::captionRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()
        ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
        .adjusted(CaptionPadding, 0, -CaptionPadding, 0);
}

bool WrappingButton::captionWrapped() const {
    keepMeasuresOf(text());
    // A negative width marks a caption not measured yet.
    if (m_captionWidth < 0)
        m_captionWidth = fontMetrics().horizontalAdvance(drawnCaption(text()));
    return m_captionWidth > captionRect().width();
}

void WrappingButton::paintEvent(QPaintEvent* event) {
    if (!captionWrapped()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // With the text left in, the style would draw the one-line caption beneath the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.drawItemText(captionRect(), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         palette(), isEnabled(), text(), QPalette::ButtonText);
}

} // namespace korvelund
