#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace korvelund {

class OrderPanel;
class PlanGrid;
class PlanStore;
class SummaryPanel;
class UserMessages;

// The main window's start-up sequence: the settings, the orders or the
// sample orders, the roll, the fields, the label column and the cursor. The
// window runs it once, as soon as it is first shown, so that its first paint
// shows the plan. Nothing of it is a step of the undo history.
class StartUp {
public:
    struct Window {
        QWidget& window;
        PlanStore& store;
        UserMessages& messages;
        PlanGrid& grid;
        SummaryPanel& summaries;
        OrderPanel& order;
        // Shows the order and the day under the cursor in the panels.
        std::function<void()> showCursorOrder;
    };

    explicit StartUp(Window window);
    void run();

private:
    Window m_window;
};

} // namespace korvelund
