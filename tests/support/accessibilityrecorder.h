#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

namespace korvelund::test {

// Qt's accessibility turned on as a screen reader's presence turns it on,
// with what it is told recorded in place of a screen reader: each event with
// the name (and value) of what it was about at that moment. One recorder at
// a time; accessibility goes off with it.
class AccessibilityRecorder {
public:
    struct Event {
        QAccessible::Event type;
        QObject* object;
        int child;
        QAccessible::Role role;
        QString name;
        QString value;
    };

    AccessibilityRecorder();
    ~AccessibilityRecorder();
    AccessibilityRecorder(const AccessibilityRecorder&) = delete;
    AccessibilityRecorder& operator=(const AccessibilityRecorder&) = delete;

    const QList<Event>& events() const { return m_events; }
    QList<Event> events(QAccessible::Event type) const;
    void clear() { m_events.clear(); }

private:
    static void record(QAccessibleEvent* event);

    QList<Event> m_events;
};

// The interfaces under `root`, depth first, the root included; a table's
// cells are not walked (a screen reader asks for those one by one).
QList<QAccessibleInterface*> accessibleTree(QAccessibleInterface* root);

} // namespace korvelund::test
