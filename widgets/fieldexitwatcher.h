#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace korvelund {

// Watches a window's edit fields and says when one is left, so its value
// can be applied. QLineEdit::editingFinished is not enough: it is not sent
// for a field left unchanged. A field counts as left when it loses the focus
// (not to its own pop-up, nor because the window was deactivated), when
// another watched field takes the focus, and when the pointer is pressed on
// one of the `pressTargets` while the field no longer has the focus (a click
// that reaches an inactive window moves the focus without focus events).
// Enter and Escape in a field are reported and go no further.
class FieldExitWatcher : public QObject {
    Q_OBJECT
public:
    FieldExitWatcher(QList<QWidget*> fields, const QList<QWidget*>& pressTargets,
                     QObject* parent = nullptr);

    // Reports nothing more (a window being destroyed loses its focus).
    void stop() { m_stopped = true; }

Q_SIGNALS:
    void fieldLeft(QWidget* field);
    void enterPressed(QWidget* field);
    void escapePressed(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leave(QWidget* field);

    QList<QWidget*> m_fields;
    // The field that has the focus, or had it when the window was left.
    QWidget* m_fieldBeingEdited = nullptr;
    bool m_stopped = false;
};

} // namespace korvelund
