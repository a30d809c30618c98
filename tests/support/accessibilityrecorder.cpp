/*
 * Turns the platform's accessibility on and copies each update Qt reports into the live recorder's
 * list. Qt's update handler is a plain function without a context argument, so events find their
 * recorder through the file-level `current`, which the constructor sets and the destructor clears.
 * The tree walk is separate and shares no state with the recorder.
 */
#include "accessibilityrecorder.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace korvelund::test {

namespace {
AccessibilityRecorder* current = nullptr;
} // namespace

namespace {

// The platform's accessibility is what a screen reader turns on (on Linux
// through AT-SPI); Qt's own tests turn it on the same way.
void setActive(bool active) {
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(active);
}

} // namespace

AccessibilityRecorder::AccessibilityRecorder() {
    setActive(true);
    current = this;
    QAccessible::installUpdateHandler(&AccessibilityRecorder::record);
}

AccessibilityRecorder::~AccessibilityRecorder() {
    QAccessible::installUpdateHandler(nullptr);
    current = nullptr;
    setActive(false);
}

void AccessibilityRecorder::record(QAccessibleEvent* event) {
    if (!current)
        return;
    Event recorded{event->type(), event->object(), event->child(), QAccessible::NoRole, {}, {}};
    if (QAccessibleInterface* about = event->accessibleInterface()) {
        recorded.role = about->role();
        recorded.name = about->text(QAccessible::Name);
        recorded.value = about->text(QAccessible::Value);
    }
    // The event carries the new value itself; it replaces the interface's text and is there even
    // when no interface was found.
    if (event->type() == QAccessible::ValueChanged)
        recorded.value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
    current->m_events.append(recorded);
}

QList<AccessibilityRecorder::Event> AccessibilityRecorder::events(QAccessible::Event type) const {
    QList<Event> result;
    for (const Event& each : m_events) {
        if (each.type == type)
            result.append(each);
    }
    return result;
}

QList<QAccessibleInterface*> accessibleTree(QAccessibleInterface* root) {
    QList<QAccessibleInterface*> result;
    QList<QAccessibleInterface*> pending{root};
    while (!pending.isEmpty()) {
        QAccessibleInterface* each = pending.takeLast();
        // A null root gives an empty list, and null children are passed over.
        if (!each)
            continue;
        result.append(each);
        if (each->tableInterface())
            continue;
        // Pushed last to first because takeLast() takes from the end: with children A and B, A
        // comes out next and everything below A precedes B.
        for (int i = each->childCount() - 1; i >= 0; --i)
            pending.append(each->child(i));
    }
    return result;
}

} // namespace korvelund::test
