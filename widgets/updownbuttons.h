#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace korvelund {

// Up and down arrows bound to a text field. Each step starts from the number
// in the field (when it holds digits only), moves it by one within the
// limits and writes it back as text; a field that holds no number steps on
// from the last position. Unlike a spin box it never rejects what the field
// holds, so the field's own handler can report an invalid text.
class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    UpDownButtons(QLineEdit* field, int minimum, int maximum, int position,
                  QWidget* parent = nullptr);

    int position() const { return m_position; }
    // Names the arrows for screen readers after the value they change:
    // "<value> einstellen" for the pair, "<value> erhöhen" and
    // "<value> verringern" for the arrows.
    void nameAfter(const QString& valueName);
    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(int delta);

    QLineEdit* m_field;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum;
    int m_maximum;
    int m_position;
};

} // namespace korvelund
