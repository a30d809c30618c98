/*
 * Ties the plan's workshop calendar to the grid, to a dialog and to the undo history. A change
 * requested in the dialog runs as a command through the history, and the calendar's changed signal
 * then refreshes the grid and an open dialog, so undo and redo reach both the same way. Reading
 * the calendar is a step of its own, after construction, because the store has to be settled
 * first.
 */
#include "windowcalendar.h"

#include "calendarcommand.h"
#include "calendardialog.h"
#include "orderlabel.h"
#include "plancalendar.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planstore.h"
#include "usermessages.h"

#include <QAction>
#include <QWidget>

namespace korvelund {

namespace {

// The groups of the plan's orders, each once, in the order of the rows.
QStringList planGroups(const PlanTable& table) {
    QStringList groups;
    // Row 0 holds no order and is skipped. Case does not count: "Lager" followed by "LAGER" gives
    // one entry, spelt as in the upper row.
    for (int row = 1; row < table.rowCount(); ++row) {
        const QString group = QString::fromUtf8(labelGroup(table.cell(0, row)));
        if (!group.isEmpty() && !groups.contains(group, Qt::CaseInsensitive))
            groups << group;
    }
    return groups;
}

} // namespace

WindowCalendar::WindowCalendar(QWidget& window, PlanGrid& grid, PlanHistory& history,
                               PlanStore& store, UserMessages& messages)
    : QObject(&window)
    , m_window(window)
    , m_grid(grid)
    , m_history(history)
    , m_store(store)
    , m_messages(messages)
    , m_calendar(new PlanCalendar(store.document(), this))
    , m_action(new QAction(QStringLiteral("Kalender…"), &window)) {
    m_action->setObjectName(QStringLiteral("actCalendar"));
    connect(m_action, &QAction::triggered, this, &WindowCalendar::openDialog);
    grid.setWorkCalendar(&m_calendar->workCalendar());
    // The work calendar is made anew in place: the grid repaints from it.
    connect(m_calendar, &PlanCalendar::changed, this,
            [this] { m_grid.setWorkCalendar(&m_calendar->workCalendar()); });
}

const WorkCalendar& WindowCalendar::workCalendar() const {
    return m_calendar->workCalendar();
}

void WindowCalendar::load() {
    m_messages.show(m_store.loadCalendar());
}

void WindowCalendar::setEditingEnabled(bool enabled) {
    m_editingEnabled = enabled;
    if (m_dialog)
        m_dialog->setEditable(editable());
}

bool WindowCalendar::editable() const {
    // Asked only when the dialog opens and when editing is switched, so a store that turns
    // read-only needs a setEditingEnabled call to reach an open dialog.
    return m_editingEnabled && !m_store.isReadOnly();
}

void WindowCalendar::openDialog() {
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new CalendarDialog(&m_window);
    // Closing deletes the dialog and the QPointer turns null, so the next request builds a new one
    // with the groups and the date of that moment.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setSuggestedDate(m_store.timeline().today());
    m_dialog->setGroups(planGroups(m_store.table()));
    m_dialog->showSettings(m_calendar->settings());
    m_dialog->setEditable(editable());
    connect(m_dialog, &CalendarDialog::changeRequested, this, &WindowCalendar::runChange);
    // An undo, a redo or another PC's change shows in the open dialog too.
    connect(m_calendar, &PlanCalendar::changed, m_dialog,
            [this] { m_dialog->showSettings(m_calendar->settings()); });
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->open();
}

void WindowCalendar::runChange(const CalendarSettings& settings, const QString& stepName) {
    CalendarCommand change(settings, stepName);
    const Outcome outcome = m_history.run(change);
    // A refused change leaves the dialog showing the calendar as it is.
    if (m_dialog)
        m_dialog->showSettings(m_calendar->settings());
    m_messages.show(outcome);
}

} // namespace korvelund
