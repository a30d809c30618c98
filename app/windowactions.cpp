/*
 * Builds the window's actions, gives them their shortcuts and assembles the grid's right-click
 * menu from them. Undo, redo, delete and new order only emit a signal when triggered, while a
 * restore from the history dialog is run here, through the same history. The constructor does the
 * wiring; the calendar follows later, when a MainWindow reports that its start-up has finished.
 * Action lists added through the header are read whenever a menu is built or editing is switched.
 */
#include "windowactions.h"

#include "deleteordercommand.h"
#include "exportactions.h"
#include "historywindow.h"
#include "importaction.h"
#include "mainwindow.h"
#include "neworder.h"
#include "plangrid.h"
#include "planhistory.h"
#include "plannerkeys.h"
#include "planstore.h"
#include "serverchoicedialog.h"
#include "sharedplan.h"
#include "usermessages.h"
#include "windowcalendar.h"

#include <QAction>
#include <QMenu>
#include <QUndoStack>
#include <QWidget>

namespace korvelund {

// The initialisers rely on the member order in the header: m_steps has to exist before the undo
// and redo actions are created from it, and m_calendar before the export actions, which take its
// work calendar. The shown days go in as a function, so they can be asked for at the time of an
// export.
WindowActions::WindowActions(QWidget& window, PlanGrid& grid, PlanHistory& history,
                             PlanStore& store, UserMessages& messages)
    : QObject(&window)
    , m_window(window)
    , m_grid(grid)
    , m_history(history)
    , m_steps(history.stack())
    , m_store(store)
    , m_messages(messages)
    , m_calendar(new WindowCalendar(window, grid, history, store, messages))
    , m_undo(m_steps.createUndoAction(&window, QStringLiteral("Rückgängig:")))
    , m_redo(m_steps.createRedoAction(&window, QStringLiteral("Wiederholen:")))
    , m_delete(new QAction(DeleteOrderCommand::caption(), &window))
    , m_newOrder(new QAction(NewOrder::caption(), &window))
    , m_export(createExportActions(window, store, messages, &m_calendar->workCalendar(),
                                   [&grid] { return grid.shownDays(); }))
    , m_historyWindow(new QAction(QStringLiteral("Verlauf…"), &window))
    , m_import(createImportActions(window, grid, history, store, messages))
    , m_sharedPlan(new QAction(QStringLiteral("Gemeinsamer Plan…"), &window)) {
    // The stack's actions keep their texts ("Rückgängig: Auftrag ändern") and
    // states; what they do is the window's, so that it hears the outcome.
    disconnect(m_undo, &QAction::triggered, &m_steps, &QUndoStack::undo);
    disconnect(m_redo, &QAction::triggered, &m_steps, &QUndoStack::redo);
    // From here a trigger only emits the request. Were the stack still connected, it would take
    // the step itself before the request went out.
    connect(m_undo, &QAction::triggered, this, &WindowActions::undoRequested);
    connect(m_redo, &QAction::triggered, this, &WindowActions::redoRequested);
    m_undo->setObjectName(QStringLiteral("actUndo"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo->setObjectName(QStringLiteral("actRedo"));
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Undo and redo work wherever the focus is in the window; a text field
    // takes Ctrl+Z for its own typing first.
    for (QAction* action : {m_undo, m_redo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // Qt hears a shortcut only while its action belongs to a widget. The menu cannot serve for
        // that, as it exists only while it is open.
        window.addAction(action);
    }

    m_delete->setObjectName(QStringLiteral("actDeleteOrder"));
    m_delete->setShortcut(QKeySequence(Qt::Key_Delete));
    // Bound to the grid and its children, so that the Delete key keeps its usual meaning in a text
    // field elsewhere in the window.
    m_delete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid.addAction(m_delete);
    connect(m_delete, &QAction::triggered, this, &WindowActions::deleteRequested);

    m_newOrder->setObjectName(QStringLiteral("actNewOrder"));
    m_newOrder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_newOrder->setShortcutContext(Qt::WindowShortcut);
    window.addAction(m_newOrder);
    connect(m_newOrder, &QAction::triggered, this, &WindowActions::newOrderRequested);
    new PlannerKeys(window, grid, store, this);

    // Today and the ways off the screen (PDF, PNG, print) work from anywhere
    // in the window, and stand in the grid's menu as well.
    grid.todayAction()->setShortcutContext(Qt::WindowShortcut);
    window.addAction(grid.todayAction());
    window.addActions(m_export);

    m_historyWindow->setObjectName(QStringLiteral("actHistory"));
    connect(m_historyWindow, &QAction::triggered, this, &WindowActions::openHistory);
    m_sharedPlan->setObjectName(QStringLiteral("actSharedPlan"));
    const QString folder = store.configFolder();
    connect(m_sharedPlan, &QAction::triggered, this,
            [this, folder, &messages] { openServerChoiceDialog(&m_window, folder, messages); });

    // The calendar is read once the start-up has settled the store (read-only
    // beside another window, or the server's plan).
    if (auto* mainWindow = qobject_cast<MainWindow*>(&window))
        connect(mainWindow, &MainWindow::startUpFinished, this, &WindowActions::loadCalendar);

    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&grid, &QWidget::customContextMenuRequested, this, &WindowActions::showGridMenu);
}

// If the window is not a MainWindow, the constructor connects nothing to this, and the owner has
// to call it.
void WindowActions::loadCalendar() {
    m_calendar->load();
}

void WindowActions::setEditingEnabled(bool enabled) {
    m_delete->setEnabled(enabled);
    m_newOrder->setEnabled(enabled);
    m_calendar->setEditingEnabled(enabled);
    for (QAction* action : std::as_const(m_import))
        action->setEnabled(enabled);
    // An action added after this call keeps its own state until the next one.
    for (QAction* action : std::as_const(m_orderActions))
        action->setEnabled(enabled);
    for (QAction* action : std::as_const(m_editingActions))
        action->setEnabled(enabled);
    // Hidden as well as disabled: the stack enables its actions again by itself when canUndo or
    // canRedo changes, but Qt keeps an invisible action disabled, so the shortcuts stay off too.
    m_undo->setVisible(enabled);
    m_redo->setVisible(enabled);
    // Turning editing on must not enable more than the stack allows: after one step that was not
    // undone, undo comes back and redo stays off.
    m_undo->setEnabled(enabled && m_history.stack().canUndo());
    m_redo->setEnabled(enabled && m_history.stack().canRedo());
    // Sent last, when the actions are already in their new state, and on every call, even if
    // `enabled` is the same as before.
    Q_EMIT editingEnabledChanged(enabled);
}

QMenu* WindowActions::createGridMenu() {
    auto* menu = new QMenu(&m_window);
    menu->setObjectName(QStringLiteral("gridMenu"));
    // popup() returns while the menu is still open, so the menu lives on the heap and deletes
    // itself on closing. The actions are not owned by it and survive for the next menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_undo);
    menu->addAction(m_redo);
    menu->addSeparator();
    menu->addAction(m_newOrder);
    menu->addAction(m_delete);
    menu->addActions(m_orderActions);
    menu->addSeparator();
    menu->addAction(m_grid.todayAction());
    menu->addSeparator();
    menu->addActions(m_export);
    menu->addActions(m_import);
    menu->addSeparator();
    menu->addActions(m_planActions);
    menu->addAction(m_calendar->action());
    menu->addAction(m_historyWindow);
    menu->addAction(m_sharedPlan);
    return menu;
}

void WindowActions::showGridMenu(const QPoint& position) {
    // A scroll area reports this position in its viewport's coordinates; mapped from the grid
    // itself, the menu would be off by the frame and any headers.
    createGridMenu()->popup(m_grid.viewport()->mapToGlobal(position));
}

void WindowActions::openHistory() {
    // A restore is one step of the window's history; the fields then show
    // the plan as after an undo.
    const auto run = [this](PlanCommand& command) {
        // The signal follows whatever the outcome was, so its listeners are also told after a
        // restore that failed.
        m_messages.show(m_history.run(command));
        Q_EMIT m_history.restored();
    };
    HistoryWindow* window = nullptr;
    if (auto* shared = dynamic_cast<SharedPlan*>(&m_store.persistence()))
        window = new HistoryWindow(*shared, run, m_messages, &m_window);
    else
        window = new HistoryWindow(m_store, run, m_messages, &m_window);
    // open() returns at once and a restore comes later through `run`; until the dialog closes, the
    // main window takes no input.
    window->setWindowModality(Qt::WindowModal);
    window->open();
}

} // namespace korvelund
