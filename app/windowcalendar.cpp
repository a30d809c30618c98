#include "windowcalendar.h"

#include "calendarcommand.h"
#include "calendardialog.h"
#include "calendarfile.h"
#include "plancalendar.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planpersistence.h"
#include "planstore.h"
#include "usermessages.h"

#include <QAction>
#include <QWidget>

namespace korvelund {

WindowCalendar::WindowCalendar(QWidget& window, PlanGrid& grid, PlanHistory& history,
                               const PlanStore& store, UserMessages& messages)
    : QObject(&window)
    , m_window(window)
    , m_grid(grid)
    , m_history(history)
    , m_store(store)
    , m_messages(messages)
    , m_calendar(new PlanCalendar(*grid.planModel(), this))
    , m_action(new QAction(QStringLiteral("Kalender…"), &window)) {
    m_action->setObjectName(QStringLiteral("actCalendar"));
    connect(m_action, &QAction::triggered, this, &WindowCalendar::openDialog);
    history.setCalendar(m_calendar);
    grid.setWorkCalendar(&m_calendar->workCalendar());
    // The work calendar is made anew in place: the grid repaints from it.
    connect(m_calendar, &PlanCalendar::changed, this,
            [this] { m_grid.setWorkCalendar(&m_calendar->workCalendar()); });
}

// The window's grid and history go before the window's children: neither is
// touched here. The calendar lets go of the file before the file goes.
WindowCalendar::~WindowCalendar() {
    m_calendar->setStore(nullptr);
}

const WorkCalendar& WindowCalendar::workCalendar() const {
    return m_calendar->workCalendar();
}

void WindowCalendar::load() {
    PlanPersistence* persistence = m_store.persistence();
    CalendarStore* kept = persistence ? persistence->calendarStore() : nullptr;
    if (!kept) {
        m_file = std::make_unique<CalendarFile>(m_store.configFolder());
        // Beside another window the file is only read, never kept aside.
        m_file->setReadOnly(m_store.isReadOnly());
        kept = m_file.get();
        if (m_store.isReadOnly()) {
            // That window's saves come in as a reload of the plan: its
            // calendar comes along, told once already.
            connect(m_grid.planModel(), &PlanModel::modelReset, this,
                    [this] { (void)m_calendar->load(); });
        }
    }
    m_calendar->setStore(kept);
    m_messages.show(m_calendar->load());
}

void WindowCalendar::setEditingEnabled(bool enabled) {
    m_editingEnabled = enabled;
    if (m_dialog)
        m_dialog->setEditable(editable());
}

bool WindowCalendar::editable() const {
    return m_editingEnabled && !m_store.isReadOnly();
}

void WindowCalendar::openDialog() {
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new CalendarDialog(&m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setSuggestedDate(m_store.timeline().today());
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
    CalendarCommand change(*m_calendar, settings, stepName);
    const Outcome outcome = m_history.run(change);
    // A refused change leaves the dialog showing the calendar as it is.
    if (m_dialog)
        m_dialog->showSettings(m_calendar->settings());
    m_messages.show(outcome);
}

} // namespace korvelund
