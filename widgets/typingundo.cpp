#include "typingundo.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace korvelund {

TypingUndo::TypingUndo(QLineEdit* field)
    : QObject(field)
    , m_field(field) {
    field->installEventFilter(this);
}

void TypingUndo::forget(QLineEdit* field) {
    if (!field->isUndoAvailable() && !field->isRedoAvailable())
        return;
    // Setting the text clears the field's history; the same text is no
    // change, so nobody hears of it.
    const int cursor = field->cursorPosition();
    field->setText(field->text());
    field->setCursorPosition(cursor);
}

bool TypingUndo::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field || event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    const bool redo = key->matches(QKeySequence::Redo) ||
                      (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier);
    if ((undo && !m_field->isUndoAvailable()) || (redo && !m_field->isRedoAvailable())) {
        // Not the field's: the window's shortcut takes the key.
        event->ignore();
        return true;
    }
    return false;
}

} // namespace korvelund
