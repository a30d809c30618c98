/*
 * Steps the integer in a line edit by one, from clicks on two arrow buttons or from plain Up and
 * Down keys caught by an event filter on the field. Both routes end in step(), which reads the
 * text afresh through fieldNumber(), falls back on m_position when that yields nothing, and writes
 * the result back as text. The field's textChanged then leads to announceValue(), so typed and
 * stepped values reach assistive technology the same way.
 */
#include "updownbuttons.h"

#include "accessiblespinfield.h"
#include "decimaltext.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvelund {

namespace {
// The field's property that names the arrows bound to it.
constexpr char BoundArrows[] = "korvelundUpDownButtons";
} // namespace

// Neither writes `position` into the field nor clamps it: it is where a step starts while the
// field holds no number.
UpDownButtons::UpDownButtons(QLineEdit* field, int minimum, int maximum, int position,
                             QWidget* parent)
    : QWidget(parent)
    , m_field(field)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_position(position)
    , m_acceptedMinimum(minimum)
    , m_acceptedMaximum(maximum) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_up, m_down}) {
        // Clicking an arrow must not take the focus from the field: leaving
        // the field applies it.
        button->setFocusPolicy(Qt::NoFocus);
        // A held arrow emits clicked repeatedly, so it keeps stepping.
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

    AccessibleSpinField::install();
    m_field->setProperty(BoundArrows, QVariant::fromValue(static_cast<QObject*>(this)));
#if QT_CONFIG(accessibility)
    // A screen reader that was there before the arrows saw a plain field:
    // its interface is made again, now as a spin button.
    if (QAccessible::isActive()) {
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(m_field);
        if (seen && seen->role() != QAccessible::SpinBox)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(seen));
    }
#endif
    // textChanged, unlike textEdited, is also sent for setText(), which is how steps write their
    // value.
    connect(m_field, &QLineEdit::textChanged, this, &UpDownButtons::announceValue);
}

UpDownButtons* UpDownButtons::boundTo(const QLineEdit* field) {
    // A field without the property gives a null object, which the cast passes on as null.
    return qobject_cast<UpDownButtons*>(field->property(BoundArrows).value<QObject*>());
}

void UpDownButtons::nameAfter(const QString& valueName) {
    setAccessibleName(valueName + QStringLiteral(" einstellen"));
    m_up->setAccessibleName(valueName + QStringLiteral(" erhöhen"));
    m_down->setAccessibleName(valueName + QStringLiteral(" verringern"));
}

void UpDownButtons::setAcceptedRange(int minimum, int maximum) {
    // Steps stay bound by the constructor's limits; this range does not alter them.
    m_acceptedMinimum = minimum;
    m_acceptedMaximum = maximum;
}

std::optional<int> UpDownButtons::fieldNumber() const {
    QString text = m_field->text().trimmed();
    // Digit grouping is dropped first: in a German locale "1.234" is read as 1234.
    text.remove(QLocale().groupSeparator());
    // The number grammar without a sign: a field with "-3" steps on from the
    // last position.
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        return std::nullopt;
    const std::optional<int> number = toClampedDecimalInt(text);
    if (!number)
        return std::nullopt;
    return std::clamp(*number, m_minimum, m_maximum);
}

int UpDownButtons::value() const {
    return fieldNumber().value_or(m_position);
}

void UpDownButtons::setValue(int value) {
    m_position = std::clamp(value, m_minimum, m_maximum);
    m_field->setText(QString::number(m_position));
}

void UpDownButtons::step(int delta) {
    // The field's number replaces the last position before the step: with limits 0 to 100, "250"
    // counts as 100 and a step down writes 99.
    if (const std::optional<int> number = fieldNumber())
        m_position = *number;
    const int next = std::clamp(m_position + delta, m_minimum, m_maximum);
    if (next == m_position)
        return;
    // Set before the text, because setText() runs the textChanged handlers at once and they may
    // ask for position().
    m_position = next;
    m_field->setText(QString::number(next));
}

void UpDownButtons::announceValue() {
#if QT_CONFIG(accessibility)
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent changed(m_field, value());
    QAccessible::updateAccessibility(&changed);
#endif
}

bool UpDownButtons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Other modifiers are masked out, so arrow keys that carry the keypad modifier still step.
        const bool plain =
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
            Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            step(key->key() == Qt::Key_Up ? +1 : -1);
            // The key is used up even at a limit, so the field never handles it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korvelund
