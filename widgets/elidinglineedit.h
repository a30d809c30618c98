#pragma once

#include <QLineEdit>

namespace korvelund {

// A read-only text field for a one-line text the program writes. It asks for
// the width of the widest text it expects; made narrower than its text, it
// shows the text cut with "…" and offers the whole text as its tooltip. With
// the focus it behaves as a plain field, so the text can be scrolled and
// selected.
class ElidingLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ElidingLineEdit(QWidget* parent = nullptr);

    // The text whose width the field asks for.
    void setWidestText(const QString& text);
    bool textElided() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The text's advance and height in the current font: the field asks for
    // them at every paint, resize and change of text, laying it out each time.
    struct TextExtent {
        QString text;
        QFont font;
        int dpi = 0;
        int width = 0;
        int height = 0;
    };
    const TextExtent& textExtent() const;
    QRect lineRect() const;
    void updateToolTip();

    QString m_widestText;
    // The widest text's width in m_widthFont at m_widthDpi: layouts ask for
    // the size hint many times at start, and neither changes often.
    mutable QFont m_widthFont;
    mutable int m_widthDpi = 0;
    mutable int m_widestWidth = -1;
    mutable TextExtent m_textExtent;
};

} // namespace korvelund
