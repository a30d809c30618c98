/*
 * Shows a line edit that has up/down buttons to assistive technology as a spin box with editable
 * text. After install(), Qt asks the factory for an interface, and the factory answers only for
 * line edits with bound buttons. Value requests go to the buttons, text, cursor and selection
 * requests straight to the field, so no copy of either is held here. The buttons are watched
 * through a QPointer: once they are gone, the value and its limits are empty and setting a value
 * does nothing.
 */
#include "accessiblespinfield.h"

#include "updownbuttons.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace korvelund {

namespace {

// Qt calls this with the object's class name and then those of its base classes, so subclasses of
// QLineEdit get here too. Returning null leaves the object to the other factories and Qt's own
// interface. Qt keeps the interface it gets for an object, so the buttons should be bound before
// the first request.
QAccessibleInterface* spinFieldFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QLineEdit"))
        return nullptr;
    auto* field = qobject_cast<QLineEdit*>(object);
    UpDownButtons* buttons = field ? UpDownButtons::boundTo(field) : nullptr;
    return buttons ? new AccessibleSpinField(field, buttons) : nullptr;
}

} // namespace

AccessibleSpinField::AccessibleSpinField(QLineEdit* field, UpDownButtons* buttons)
    : QAccessibleWidget(field, QAccessible::SpinBox)
    , m_buttons(buttons) {}

void AccessibleSpinField::install() {
    // The initialiser of a static local runs once, so install() may be called from several places.
    static const bool installed = [] {
        QAccessible::installFactory(&spinFieldFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QLineEdit* AccessibleSpinField::field() const {
    // The cast holds because the constructor takes nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

QAccessible::Role AccessibleSpinField::role() const {
    return QAccessible::SpinBox;
}

QAccessible::State AccessibleSpinField::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Focus, visibility and the other general flags come from the base class; only what is
    // particular to a text field is set here.
    state.editable = !field()->isReadOnly();
    state.readOnly = field()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString AccessibleSpinField::text(QAccessible::Text t) const {
    // The value is read out as the field's text, which while typing may differ from the number
    // currentValue() gives.
    if (t == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(t);
}

void* AccessibleSpinField::interface_cast(QAccessible::InterfaceType type) {
    // Each interface is a base class of its own at its own address within the object, so the cast
    // to the exact type must come before the conversion to void*.
    switch (type) {
    case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QVariant AccessibleSpinField::currentValue() const {
    return m_buttons ? m_buttons->value() : QVariant();
}

void AccessibleSpinField::setCurrentValue(const QVariant& value) {
    // A value of a type that has no conversion to int is ignored.
    if (m_buttons && value.canConvert<int>())
        m_buttons->setValue(value.toInt());
}

QVariant AccessibleSpinField::maximumValue() const {
    return m_buttons ? m_buttons->acceptedMaximum() : QVariant();
}

QVariant AccessibleSpinField::minimumValue() const {
    return m_buttons ? m_buttons->acceptedMinimum() : QVariant();
}

QVariant AccessibleSpinField::minimumStepSize() const {
    return 1;
}

void AccessibleSpinField::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, with index 0; any other index, or no selection,
    // reports 0 to 0.
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = *startOffset + int(field()->selectedText().size());
}

int AccessibleSpinField::selectionCount() const {
    return field()->hasSelectedText() ? 1 : 0;
}

void AccessibleSpinField::addSelection(int startOffset, int endOffset) {
    // With room for only one selection, adding one replaces the one there.
    setSelection(0, startOffset, endOffset);
}

void AccessibleSpinField::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        field()->deselect();
}

void AccessibleSpinField::setSelection(int, int startOffset, int endOffset) {
    // Qt's accessibility gives an end offset, the field wants a length: 2 to 5 becomes start 2,
    // length 3.
    field()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleSpinField::cursorPosition() const {
    return field()->cursorPosition();
}

void AccessibleSpinField::setCursorPosition(int position) {
    field()->setCursorPosition(position);
}

QString AccessibleSpinField::text(int startOffset, int endOffset) const {
    return field()->text().mid(startOffset, endOffset - startOffset);
}

int AccessibleSpinField::characterCount() const {
    return int(field()->text().size());
}

QRect AccessibleSpinField::characterRect(int offset) const {
    // Where the style puts the text is the field's own; from its left edge
    // and the font, the place of a character is close enough to point at.
    const QString shown = field()->displayText();
    // The offset just past the last character is a cursor position but not a character, so it has
    // no rectangle.
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics = field()->fontMetrics();
    const QRect contents = field()->contentsRect().marginsRemoved(field()->textMargins());
    // The width of the text before the character gives its left edge: for offset 3 in "1234" that
    // is the width of "123".
    const int left = contents.left() + 2 + metrics.horizontalAdvance(shown.left(offset));
    const QRect local(left, contents.center().y() - metrics.height() / 2,
                      metrics.horizontalAdvance(shown.at(offset)), metrics.height());
    // Accessibility works in screen coordinates, so the corner is mapped; the size stays the same.
    return QRect(field()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleSpinField::offsetAtPoint(const QPoint& point) const {
    // The point comes in screen coordinates, the field expects its own.
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void AccessibleSpinField::scrollToSubstring(int, int endIndex) {
    // The field scrolls to keep its cursor in view, so moving the cursor brings the text into
    // sight; the user's cursor moves with it.
    field()->setCursorPosition(endIndex);
}

// The text has no formatting, so one run with no attributes covers all of it, whatever the offset
// asked for.
QString AccessibleSpinField::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void AccessibleSpinField::deleteText(int startOffset, int endOffset) {
    // Editing through the selection keeps the field's undo history, which setText() would clear.
    field()->setSelection(startOffset, endOffset - startOffset);
    field()->del();
}

void AccessibleSpinField::insertText(int offset, const QString& text) {
    // Moving the cursor also drops any selection, which insert() would otherwise replace.
    field()->setCursorPosition(offset);
    field()->insert(text);
}

void AccessibleSpinField::replaceText(int startOffset, int endOffset, const QString& text) {
    field()->setSelection(startOffset, endOffset - startOffset);
    // insert() replaces the selection and checks the result as one change; a separate deletion
    // first would put the half-finished text before the validator.
    field()->insert(text);
}

} // namespace korvelund
