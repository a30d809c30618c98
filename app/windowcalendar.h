#pragma once

#include "calendarsettings.h"

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace korvelund {

class CalendarDialog;
class PlanCalendar;
class PlanGrid;
class PlanHistory;
class PlanStore;
class UserMessages;
class WorkCalendar;

// The window's workshop calendar: kept where the plan is kept (with the
// server plan, or in KALENDER.INI beside the plan's files); shown in the grid; "Kalender…" opens
// the dialog whose every change is one step of the history.
class WindowCalendar : public QObject {
    Q_OBJECT
public:
    WindowCalendar(QWidget& window, PlanGrid& grid, PlanHistory& history, PlanStore& store,
                   UserMessages& messages);

    // Reads the calendar (at start-up, once the plan's store is settled) and
    // tells what could not be read.
    void load();

    PlanCalendar& calendar() const { return *m_calendar; }
    const WorkCalendar& workCalendar() const;
    // "Kalender…"
    QAction* action() const { return m_action; }
    // Off while the plan cannot be changed (offline, read-only).
    void setEditingEnabled(bool enabled);

private:
    void openDialog();
    void runChange(const CalendarSettings& settings, const QString& stepName);
    bool editable() const;

    QWidget& m_window;
    PlanGrid& m_grid;
    PlanHistory& m_history;
    PlanStore& m_store;
    UserMessages& m_messages;
    PlanCalendar* m_calendar;
    QAction* m_action;
    QPointer<CalendarDialog> m_dialog;
    bool m_editingEnabled = true;
};

} // namespace korvelund
