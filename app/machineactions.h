#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace korvelund {

struct CalendarSettings;
class LoadStripView;
class MachinesDialog;
class PlanGrid;
class PlanHistory;
class PlanStore;
class UserMessages;
class WindowActions;

// Each machine's load in the window: the load strip under the plan, shown
// or hidden by "Auslastung anzeigen" (Ctrl+Shift+A), and "Maschinen…", the
// dialog of each group's capacity and downtime, whose every change is one
// step, kept with the workshop's calendar.
class MachineActions : public QObject {
    Q_OBJECT
public:
    MachineActions(QWidget& window, PlanGrid& grid, LoadStripView& strip, PlanHistory& history,
                   PlanStore& store, UserMessages& messages, WindowActions& actions);

    QAction* showStripAction() const { return m_showStrip; }
    void openDialog();

private:
    void runChange(const CalendarSettings& settings, const QString& stepName);
    void showInDialog();
    bool editable() const;

    QWidget& m_window;
    PlanGrid& m_grid;
    LoadStripView& m_strip;
    PlanHistory& m_history;
    PlanStore& m_store;
    UserMessages& m_messages;
    QAction* m_machines;
    QAction* m_showStrip;
    QPointer<MachinesDialog> m_dialog;
    bool m_editingEnabled = true;
};

} // namespace korvelund
