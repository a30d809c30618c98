#pragma once

#include <QPushButton>

namespace korvelund {

// A push button whose caption goes onto a second line, broken between words,
// when the button is too narrow for one line. Its minimum size hint is the
// narrowest width that still shows the whole caption on two lines.
class WrappingButton : public QPushButton {
    Q_OBJECT
public:
    explicit WrappingButton(const QString& text, QWidget* parent = nullptr);

    // The width that shows the caption on one line.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height that shows the caption at `width`: one line or two.
    int captionHeight(int width) const;
    // True when the caption is drawn on two lines.
    bool captionWrapped() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize sizeForText(const QSize& textSize) const;
    QRect captionRect() const;

    // Forgets the kept measures when the caption is not the one measured.
    void keepMeasuresOf(const QString& caption) const;

    // The panels ask for the minimum size hint many times while they lay
    // out, and every paint asks whether the caption wraps (a press paints the
    // button at once): both measure the caption, so they are kept until the
    // caption, the font or the style changes.
    mutable QString m_measuredCaption;
    mutable QSize m_minimumHint;
    mutable int m_captionWidth = -1; // on one line
};

} // namespace korvelund
