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
    // A text's advance and height in the field's font on its screen: the
    // field asks for them at every size hint, paint, resize and change of
    // text, and would lay the text out each time.
    struct TextExtent {
        QString text;
        QFont font;
        int dpi = 0;
        int width = 0;
        int height = 0;
    };
    // `text`'s extent, kept in `kept` and measured only when the text, the
    // font or the screen changed.
    const TextExtent& extentOf(TextExtent& kept, const QString& text) const;
    QRect lineRect() const;
    void updateToolTip();

    QString m_widestText;
    mutable TextExtent m_widestExtent;
    mutable TextExtent m_textExtent;
};

} // namespace korvelund
