/*
 * Connects the load strip and the machines dialog with the plan. The dialog changes nothing
 * itself: it sends complete calendar settings to runChange(), which runs them as a step of the
 * history, and showInDialog() then fills it again from the document. The same refill follows
 * changes made elsewhere, so an open dialog keeps up with the plan.
 */
#include "machineactions.h"

#include "calendarcommand.h"
#include "groupload.h"
#include "loadstripview.h"
#include "machinesdialog.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planstore.h"
#include "usermessages.h"
#include "windowactions.h"

#include <QAction>
#include <QWidget>

namespace korvelund {

MachineActions::MachineActions(QWidget& window, PlanGrid& grid, LoadStripView& strip,
                               PlanHistory& history, PlanStore& store, UserMessages& messages,
                               WindowActions& actions)
    : QObject(&window)
    , m_window(window)
    , m_grid(grid)
    , m_strip(strip)
    , m_history(history)
    , m_store(store)
    , m_messages(messages)
    , m_machines(new QAction(QStringLiteral("Maschinen…"), &window))
    , m_showStrip(new QAction(QStringLiteral("Auslastung anzeigen"), &window)) {
    m_machines->setObjectName(QStringLiteral("actMachines"));
    connect(m_machines, &QAction::triggered, this, &MachineActions::openDialog);
    m_showStrip->setObjectName(QStringLiteral("actShowLoad"));
    m_showStrip->setCheckable(true);
    // Set before the connection to the strip is made, so this first check does not call
    // setVisible().
    m_showStrip->setChecked(true);
    m_showStrip->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    m_showStrip->setShortcutContext(Qt::WindowShortcut);
    window.addAction(m_showStrip);
    connect(m_showStrip, &QAction::toggled, &strip, &QWidget::setVisible);
    actions.addPlanMenuActions({m_showStrip, m_machines});
    // An undo, a redo or another PC's change shows in the open dialog too.
    connect(&store.document(), &PlanDocument::calendarChanged, this, &MachineActions::showInDialog);
    connect(&grid, &PlanGrid::planChanged, this, &MachineActions::showInDialog);
    // Off while the plan cannot be changed: the dialog then only shows.
    connect(&actions, &WindowActions::editingEnabledChanged, this, [this](bool enabled) {
        // Remembered even while no dialog is open, because openDialog() needs the value for the
        // next one.
        m_editingEnabled = enabled;
        if (m_dialog)
            m_dialog->setEditable(editable());
    });
}

bool MachineActions::editable() const {
    return m_editingEnabled && !m_store.isReadOnly();
}

// The group names come from the grid's current picture, the capacities and downtimes from the
// document. The dialog itself adds groups that appear only in the settings.
void MachineActions::showInDialog() {
    if (!m_dialog)
        return;
    QStringList groups;
    for (const GroupLoad::Group& group : m_grid.picture().groupLoad().groups())
        groups << group.name;
    m_dialog->showSettings(m_store.document().calendar(), groups);
}

void MachineActions::openDialog() {
    // One dialog at a time. It deletes itself on closing, which sets the QPointer to null, so the
    // next call builds a new one.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new MachinesDialog(&m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setSuggestedDate(m_store.timeline().today());
    m_dialog->setEditable(editable());
    showInDialog();
    connect(m_dialog, &MachinesDialog::changeRequested, this, &MachineActions::runChange);
    m_dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the dialog must live on the heap; its changes arrive later
    // through the connection above.
    m_dialog->open();
}

// The settings replace the calendar's as a whole, so they must hold the unchanged machines and
// closures too.
void MachineActions::runChange(const CalendarSettings& settings, const QString& stepName) {
    CalendarCommand change(settings, stepName);
    const Outcome outcome = m_history.run(change);
    // A refused change leaves the dialog showing the machines as they are.
    showInDialog();
    m_messages.show(outcome);
}

} // namespace korvelund
