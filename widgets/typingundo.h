#pragma once

#include <QObject>

class QLineEdit;

namespace korvelund {

// Ctrl+Z and the redo keys in a text field undo and redo the typing in it
// while it has some; with none, they go on to the window (its undo and redo
// of the plan's steps). A plain QLineEdit takes them even with nothing to
// undo, so that the window's undo never runs from a text field.
class TypingUndo : public QObject {
    Q_OBJECT
public:
    // Watches `field` and lives as its child.
    explicit TypingUndo(QLineEdit* field);

    // The field's typing was taken over (applied): it forgets it, so that
    // Ctrl+Z now undoes the step made of it. Text and cursor stay.
    static void forget(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_field;
};

} // namespace korvelund
