#pragma once

#include "windowparts.h"

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace korvelund {

class PlanGrid;
class PlanHistory;
class PlanStore;
class UserMessages;
class WindowActions;

// How far along the order under the cursor is, its due date, and the late
// orders: Ctrl+0 … Ctrl+9 set "Fertig" to 0 … 90 %, Ctrl+Shift+F to 100 %
// (the grid's menu has them under "Fertig"); "Fertig und Liefertermin…"
// (Ctrl+Shift+T) asks for both; F8 "Nächster verspäteter Auftrag" puts the
// cursor on the next late order below it (then from the top). Each change is
// one step. A line under the plan counts the late orders while there are any.
class ProgressActions : public QObject {
    Q_OBJECT
public:
    using Window = WindowParts;

    explicit ProgressActions(Window window);

    // "2 Aufträge verspätet (F8: zum nächsten)"; hidden while none is.
    QLabel* lateLine() const { return m_lateLine; }
    // The percent keys, 0 % to 100 %.
    const QList<QAction*>& progressKeys() const { return m_keys; }

    // Sets the cursor order's progress to `percent`, as one step.
    void setProgress(int percent);
    void editStatus();
    void goToNextLateOrder();

private:
    QAction* addAction(const QString& text, const char* objectName, const QKeySequence& key);
    // The number of the order under the cursor; 0 on a free row.
    int cursorOrder() const;
    void countLateOrders();

    Window m_window;
    QList<QAction*> m_keys;
    QMenu* m_menu;
    QLabel* m_lateLine;
};

} // namespace korvelund
