#pragma once

#include <QWidget>

#include <functional>

namespace korvelund {

class PlanGrid;
class PlanHistory;
class PlanStore;
class UserMessages;
class WindowActions;

// What the window's groups of actions work with: the window, its grid, the
// undo history that runs their steps, the plan, the messages and the
// window's own actions (enabled and disabled together).
struct WindowParts {
    QWidget& window;
    PlanGrid& grid;
    PlanHistory& history;
    PlanStore& store;
    UserMessages& messages;
    WindowActions& actions;
    // Shows the order and the day under the cursor in the panels.
    std::function<void()> showCursorOrder;
};

} // namespace korvelund
