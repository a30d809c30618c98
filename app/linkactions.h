#pragma once

#include "windowparts.h"

#include "orderid.h"

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QWidget;

namespace korvelund {

class OrderDrag;
class PlanCommand;
class PlanGrid;
class PlanHistory;
class PlanStore;
class UserMessages;
class WindowActions;

// The links between orders in the window: "Vorgänger festlegen…" (Ctrl+L)
// asks which order the one under the cursor follows and with which lag,
// "Verknüpfung lösen" (Ctrl+Shift+L) takes one of its links away (asking
// which when it has several), and a drag from a bar's last day onto another
// bar links the two. Each is one step; in the grid's menu, off with the
// window's other editing actions.
class LinkActions : public QObject {
    Q_OBJECT
public:
    struct Window : WindowParts {
        OrderDrag& drag;
    };

    explicit LinkActions(Window window);

    QAction* setPredecessorAction() const { return m_setPredecessor; }
    QAction* removeLinkAction() const { return m_removeLink; }

private:
    OrderId cursorOrder() const;
    void choosePredecessor();
    void removeLink();
    void link(int predecessorRow, int successorRow);
    void run(PlanCommand& command);

    Window m_window;
    QAction* m_setPredecessor;
    QAction* m_removeLink;
};

} // namespace korvelund
