#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QUndoStack;
class QWidget;

namespace korvelund {

class PlanGrid;
class PlanHistory;
class PlanStore;
class UserMessages;

// The main window's actions and the grid's right-click menu: undo and redo
// (named after the step they take), "Auftrag löschen" (Delete in the grid),
// "Heute", the ways off the screen (PDF, PNG, calendar, spreadsheet, print),
// "Aus CSV importieren…" and "Gemeinsamer Plan…".
// Undo, redo and delete only say that they were asked for; the window runs
// them as commands.
class WindowActions : public QObject {
    Q_OBJECT
public:
    WindowActions(QWidget& window, PlanGrid& grid, PlanHistory& history, const PlanStore& store,
                  UserMessages& messages);

    // Turns the actions that change the plan on or off (a server out of reach).
    void setEditingEnabled(bool enabled);
    // Actions that change the order under the cursor: in the grid's menu
    // after "Auftrag löschen", on and off with the others.
    void addGridMenuActions(const QList<QAction*>& actions) { m_orderActions += actions; }

Q_SIGNALS:
    void undoRequested();
    void redoRequested();
    void deleteRequested();

private:
    // The grid's right-click menu; add further actions here.
    QMenu* createGridMenu();
    void showGridMenu(const QPoint& position);

    QWidget& m_window;
    PlanGrid& m_grid;
    QUndoStack& m_steps;
    QAction* m_undo;
    QAction* m_redo;
    QAction* m_delete;
    QList<QAction*> m_orderActions;
    QList<QAction*> m_export;
    QAction* m_import;
    QAction* m_sharedPlan;
};

} // namespace korvelund
