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
class WindowCalendar;

// The main window's actions and the grid's right-click menu: undo and redo
// (named after the step they take), "Auftrag löschen" (Delete in the grid),
// "Heute", the ways off the screen (PDF, PNG, calendar, spreadsheet, print),
// "Aus CSV importieren…", "Aus iCalendar importieren…", "Kalender…", "Verlauf…" and "Gemeinsamer
// Plan…"; "Neuer Auftrag" (Ctrl+N), and the planner's keys for help, find and quit. Undo, redo,
// delete and a new order only say that they were asked for; the window runs them.
class WindowActions : public QObject {
    Q_OBJECT
public:
    WindowActions(QWidget& window, PlanGrid& grid, PlanHistory& history, PlanStore& store,
                  UserMessages& messages);

    // The workshop's calendar, read once the start-up has settled the store
    // (at the window's startUpFinished).
    void loadCalendar();

    // Turns the actions that change the plan on or off (a server out of reach).
    void setEditingEnabled(bool enabled);
    // Actions that change the order under the cursor: in the grid's menu
    // after "Auftrag löschen", on and off with the others.
    void addGridMenuActions(const QList<QAction*>& actions) { m_orderActions += actions; }
    // Actions that change the plan without a place in the menu (keys): on
    // and off with the others.
    void addEditingActions(const QList<QAction*>& actions) { m_editingActions += actions; }
    // Actions on the whole plan: in the grid's menu before "Kalender…". With
    // `editing`, on and off with the window's editing.
    void addPlanMenuActions(const QList<QAction*>& actions, bool editing = false) {
        m_planActions += actions;
        if (editing)
            m_editingActions += actions;
    }

Q_SIGNALS:
    void undoRequested();
    void redoRequested();
    void deleteRequested();
    void newOrderRequested();
    // The plan can be changed from the window, or no longer.
    void editingEnabledChanged(bool enabled);

private:
    // The grid's right-click menu; add further actions here.
    QMenu* createGridMenu();
    void showGridMenu(const QPoint& position);
    // "Verlauf…": the server's record for a shared plan, else the daily copies.
    void openHistory();

    QWidget& m_window;
    PlanGrid& m_grid;
    PlanHistory& m_history;
    QUndoStack& m_steps;
    PlanStore& m_store;
    UserMessages& m_messages;
    WindowCalendar* m_calendar;
    QAction* m_undo;
    QAction* m_redo;
    QAction* m_delete;
    QAction* m_newOrder;
    QList<QAction*> m_orderActions;
    QList<QAction*> m_editingActions;
    QList<QAction*> m_planActions;
    QList<QAction*> m_export;
    QAction* m_historyWindow;
    QList<QAction*> m_import;
    QAction* m_sharedPlan;
};

} // namespace korvelund
