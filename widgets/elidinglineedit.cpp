/*
 * Draws the text cut with an ellipsis while the field lacks the focus and the text is wider than
 * its line, and leaves the painting to QLineEdit otherwise. lineRect() computes where the text
 * goes, and the painting, the size hint and the tooltip depend on it. Text widths come from
 * extentOf(), which measures again only after a change. The tooltip is refreshed on each text
 * change and resize.
 */
#include "elidinglineedit.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

namespace korvelund {

namespace {

// The room QLineEdit keeps beside its text.
constexpr int HorizontalMargin = 2;

} // namespace

ElidingLineEdit::ElidingLineEdit(QWidget* parent)
    : QLineEdit(parent) {
    setReadOnly(true);
    connect(this, &QLineEdit::textChanged, this, &ElidingLineEdit::updateToolTip);
}

void ElidingLineEdit::setWidestText(const QString& text) {
    m_widestText = text;
    updateGeometry();
}

QSize ElidingLineEdit::sizeHint() const {
    QSize size = QLineEdit::sizeHint();
    if (m_widestText.isEmpty())
        return size;
    // The room taken beside the text: a 200 pixel field with a 190 pixel line needs 10 more than
    // its text, so a widest text of 120 pixels asks for 131.
    const int contentWidth = width() - lineRect().width();
    size.setWidth(extentOf(m_widestExtent, m_widestText).width + contentWidth + 1);
    return size;
}

const ElidingLineEdit::TextExtent& ElidingLineEdit::extentOf(TextExtent& kept,
                                                             const QString& text) const {
    // A dpi of 0 marks an extent not measured yet. Each of the two kept extents serves one text,
    // so they do not overwrite each other.
    if (kept.dpi == 0 || kept.text != text || kept.font != font() || kept.dpi != logicalDpiY()) {
        const QFontMetrics metrics = fontMetrics();
        kept.text = text;
        kept.font = font();
        kept.dpi = logicalDpiY();
        kept.width = metrics.horizontalAdvance(text);
        kept.height = std::max(metrics.boundingRect(text).height(), metrics.height());
    }
    return kept;
}

QRect ElidingLineEdit::lineRect() const {
    // Where QLineEdit puts its line of text.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    contents = contents.marginsRemoved(textMargins());
    const int textHeight = extentOf(m_textExtent, text()).height;
    return QRect(contents.x() + HorizontalMargin,
                 contents.y() + (contents.height() - textHeight + 1) / 2,
                 contents.width() - 2 * HorizontalMargin, textHeight);
}

bool ElidingLineEdit::textElided() const {
    return !hasFocus() && extentOf(m_textExtent, text()).width > lineRect().width();
}

void ElidingLineEdit::paintEvent(QPaintEvent* event) {
    if (!textElided()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect line = lineRect();
    painter.setClipRect(line);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                     fontMetrics().elidedText(text(), Qt::ElideRight, line.width()));
}

void ElidingLineEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    updateToolTip();
}

void ElidingLineEdit::updateToolTip() {
    // Unlike textElided(), this ignores the focus, so gaining or losing it needs no refresh.
    setToolTip(extentOf(m_textExtent, text()).width > lineRect().width() ? text() : QString());
}

} // namespace korvelund
