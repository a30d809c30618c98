#pragma once

#include "dayspan.h"
#include "orderfields.h"

#include <QList>
#include <QObject>

#include <functional>

class QAction;

namespace korvelund {

class OrderDrag;
class OrderPanel;
class PlanGrid;
class PlanHistory;
class UserMessages;
class WindowActions;

// The order's days by mouse and by key: the grid's drag gesture (move a bar,
// stretch an end, draw a new order) and four keys that move the order under
// the cursor or its last day by one day (Alt+Left/Right,
// Alt+Shift+Left/Right), named in the grid's menu. Each runs one command as
// one step; off with the window's other editing actions.
class OrderSpanActions : public QObject {
    Q_OBJECT
public:
    struct Window {
        QWidget& window;
        PlanGrid& grid;
        PlanHistory& history;
        OrderPanel& order;
        UserMessages& messages;
        WindowActions& actions;
        // Shows the order and the day under the cursor in the panels.
        std::function<void()> showCursorOrder;
    };

    explicit OrderSpanActions(Window window);

    OrderDrag& drag() const { return *m_drag; }
    // The four keys' actions, in the menu's order.
    const QList<QAction*>& keyActions() const { return m_keys; }

private:
    QAction* addKey(const QString& text, const char* objectName, QKeySequence key,
                    SpanChange change, int days);
    void changeCursorOrder(SpanChange change, int days);
    void reschedule(SpanChange change, int row, DaySpan span);
    void draw(int row, DaySpan span);

    Window m_window;
    OrderDrag* m_drag;
    QList<QAction*> m_keys;
    OrderFields m_drawFields;
};

} // namespace korvelund
