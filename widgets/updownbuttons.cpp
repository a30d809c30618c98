/*
 * Steps the number in a line edit from two arrow buttons or the Up and Down keys, all through
 * step(). The text is read anew at each step, and m_position serves when it gives no usable
 * number, so typing between steps is taken into account. The limits hold for the number written,
 * not for what is typed.
 */
#include "updownbuttons.h"

#include "decimaltext.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvelund {

UpDownButtons::UpDownButtons(QLineEdit* field, int minimum, int maximum, int position,
                             QWidget* parent)
    : QWidget(parent)
    , m_field(field)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_position(position) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_up, m_down}) {
        // Clicking an arrow must not take the focus from the field: leaving
        // the field applies it.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &UpDownButtons::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDownButtons::stepDown);
    m_field->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus);
}

void UpDownButtons::nameAfter(const QString& valueName) {
    setAccessibleName(valueName + QStringLiteral(" einstellen"));
    m_up->setAccessibleName(valueName + QStringLiteral(" erhöhen"));
    m_down->setAccessibleName(valueName + QStringLiteral(" verringern"));
}

void UpDownButtons::step(int delta) {
    QString text = m_field->text().trimmed();
    // With a dot as the group separator, "1.234" is read as 1234.
    text.remove(QLocale().groupSeparator());
    // The number grammar without a sign: a field with "-3" steps on from the
    // last position.
    const bool hasSign = text.startsWith(u'-') || text.startsWith(u'+');
    // Clamping comes before the step: a value of 150 with a maximum of 100 becomes 100, and a step
    // down then writes 99.
    if (const std::optional<int> value = toClampedDecimalInt(text); value && !hasSign)
        m_position = std::clamp(*value, m_minimum, m_maximum);
    const int next = std::clamp(m_position + delta, m_minimum, m_maximum);
    // At a limit nothing is written, so the field sends no textChanged.
    if (next == m_position)
        return;
    m_position = next;
    m_field->setText(QString::number(next));
}

bool UpDownButtons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is left out, so arrow keys that carry it, as on macOS, still step.
        const bool plain =
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
            Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            step(key->key() == Qt::Key_Up ? +1 : -1);
            // Consumed, so the field does not handle the key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korvelund
