#pragma once

#include <QHash>
#include <QObject>

#include <functional>

namespace korvelund {

class FieldExitWatcher;
class NewOrderStarter;
class OrderPanel;
class PlanGrid;
class PlanHistory;
class PlanStore;
class UserMessages;

// The order's fields below the plan: leaving one (Tab, a click elsewhere)
// or Enter applies what was typed to the order at the cursor as one step;
// Escape puts the stored value back. The group and the name are cleaned
// first; a new group also picks the group's usual duration for Ctrl+N.
class OrderFieldEditing : public QObject {
public:
    struct Parts {
        QWidget& window;
        PlanGrid& grid;
        OrderPanel& panel;
        PlanHistory& history;
        const PlanStore& store;
        UserMessages& messages;
        NewOrderStarter& newOrder;
    };
    // `pressTargets`: where a press leaves the field being edited.
    OrderFieldEditing(Parts parts, const QList<QWidget*>& pressTargets);

    // Applies nothing more (the window is being destroyed and loses its focus).
    void stop();

private:
    void apply();
    void leave(QWidget* field);
    void restore(QWidget* field);

    Parts m_parts;
    FieldExitWatcher* m_watcher;
    QHash<QWidget*, std::function<void()>> m_exits; // what leaving each field does
};

} // namespace korvelund
