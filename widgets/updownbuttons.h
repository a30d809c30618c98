#pragma once

#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

namespace korvelund {

// Up and down arrows bound to a text field. Each step starts from the number
// in the field (when it holds digits only), moves it by one within the
// limits and writes it back as text; a field that holds no number steps on
// from the last position. Unlike a spin box it never rejects what the field
// holds, so the field's own handler can report an invalid text. Assistive
// technology sees the field as a spin button (AccessibleSpinField).
class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    UpDownButtons(QLineEdit* field, int minimum, int maximum, int position,
                  QWidget* parent = nullptr);

    // The arrows bound to `field`, or null.
    static UpDownButtons* boundTo(const QLineEdit* field);

    int position() const { return m_position; }
    // Names the arrows for screen readers after the value they change:
    // "<value> einstellen" for the pair, "<value> erhöhen" and
    // "<value> verringern" for the arrows.
    void nameAfter(const QString& valueName);
    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

    // The value a step would start from: the field's number within the
    // limits, or the last position when the field holds no number.
    int value() const;
    // Writes `value` into the field as a step does (within the limits).
    void setValue(int value);
    // The values the field's handler keeps (what a screen reader tells as
    // the spin button's range); the arrows' limits unless set.
    void setAcceptedRange(int minimum, int maximum);
    int acceptedMinimum() const { return m_acceptedMinimum; }
    int acceptedMaximum() const { return m_acceptedMaximum; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(int delta);
    // The field's number for a step, if it holds one.
    std::optional<int> fieldNumber() const;
    void announceValue();

    QLineEdit* m_field;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum;
    int m_maximum;
    int m_position;
    int m_acceptedMinimum;
    int m_acceptedMaximum;
};

} // namespace korvelund
