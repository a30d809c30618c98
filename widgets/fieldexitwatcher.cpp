/*
 * Filters the events of the fields and press targets and turns them into signals. A focused field
 * is remembered as the one being edited until leave() reports it; losing the focus to a pop-up or
 * another window keeps it remembered, so a later focus change or press can still report it. Only
 * Enter and Escape in a field are swallowed; other events go on.
 */
#include "fieldexitwatcher.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace korvelund {

FieldExitWatcher::FieldExitWatcher(QList<QWidget*> fields, const QList<QWidget*>& pressTargets,
                                   QObject* parent)
    : QObject(parent)
    , m_fields(std::move(fields)) {
    for (QWidget* field : m_fields)
        field->installEventFilter(this);
    for (QWidget* target : pressTargets)
        target->installEventFilter(this);
}

void FieldExitWatcher::leave(QWidget* field) {
    // Forgotten before the signal, so a slot that moves the focus to another field does not have
    // this one reported again.
    if (m_fieldBeingEdited == field)
        m_fieldBeingEdited = nullptr;
    Q_EMIT fieldLeft(field);
}

bool FieldExitWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (m_stopped)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::MouseButtonPress &&
        type != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool field = widget && m_fields.contains(widget);
    switch (type) {
    case QEvent::FocusIn:
        if (field) {
            if (m_fieldBeingEdited && m_fieldBeingEdited != widget)
                leave(m_fieldBeingEdited);
            m_fieldBeingEdited = widget;
        }
        break;
    case QEvent::FocusOut: {
        // A field's own pop-up (calendar, colour list) and a change of the
        // active window do not leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (field && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            leave(widget);
        break;
    }
    case QEvent::MouseButtonPress:
        // Covers a focus that moved without a FocusOut that counted; a field that still has the
        // focus stays in edit.
        if (!field && m_fieldBeingEdited && !m_fieldBeingEdited->hasFocus())
            leave(m_fieldBeingEdited);
        break;
    case QEvent::KeyPress: {
        if (!field)
            break;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is not in the mask, so Shift+Enter counts as Enter, while Ctrl+Enter passes
        // through.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Q_EMIT enterPressed(widget);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Q_EMIT escapePressed(widget);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace korvelund
