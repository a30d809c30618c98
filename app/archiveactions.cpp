/*
 * Puts three actions into the window's menus and carries out archiving and bringing back as plan
 * commands. Both archive actions and restore first ask archiveKept, then hand a command to the
 * window's history; the cursor display and label column are brought up to date before the outcome
 * is told. openArchive itself changes nothing in the plan: it opens a dialog whose
 * restoreRequested signal leads back to restore.
 */
#include "archiveactions.h"

#include "archivedialog.h"
#include "archiveorderscommand.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planpersistence.h"
#include "planstore.h"
#include "usermessages.h"
#include "windowactions.h"

#include <QAction>

namespace korvelund {

// m_window must stay declared before the action pointers: addAction reads m_window.window while
// they are being initialised.
ArchiveActions::ArchiveActions(Window window)
    : QObject(&window.window)
    , m_window(std::move(window))
    , m_archiveOrder(addAction(ArchiveOrdersCommand::oneCaption(), "actArchiveOrder"))
    , m_archiveFinished(addAction(ArchiveOrdersCommand::allCaption(), "actArchiveFinished"))
    , m_openArchive(addAction(QStringLiteral("Archiv…"), "actArchive")) {
    connect(m_archiveOrder, &QAction::triggered, this, &ArchiveActions::archiveCursorOrder);
    connect(m_archiveFinished, &QAction::triggered, this, &ArchiveActions::archiveFinishedOrders);
    connect(m_openArchive, &QAction::triggered, this, &ArchiveActions::openArchive);
    m_window.actions.addGridMenuActions({m_archiveOrder});
    m_window.actions.addPlanMenuActions({m_archiveFinished}, true);
    m_window.actions.addPlanMenuActions({m_openArchive});
    // Off with the window's editing; the dialog then only shows.
    connect(&m_window.actions, &WindowActions::editingEnabledChanged, this, [this](bool enabled) {
        // m_dialog is a QPointer and is null whenever no dialog is open, hence the test.
        if (m_dialog)
            m_dialog->setEditable(enabled && !m_window.store.isReadOnly());
    });
}

QAction* ArchiveActions::addAction(const QString& text, const char* objectName) {
    auto* action = new QAction(text, &m_window.window);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

bool ArchiveActions::archiveKept() {
    if (m_window.store.isReadOnly()) {
        m_window.messages.showError(
            QStringLiteral("Der Plan ist hier nur zum Lesen geöffnet; archiviert wurde nichts."));
        return false;
    }
    if (!m_window.store.persistence().keepsArchive()) {
        m_window.messages.showError(QStringLiteral(
            "Dieser Plan führt kein Archiv (ein gemeinsamer Plan auf dem Server noch nicht); "
            "archiviert wurde nichts."));
        return false;
    }
    return true;
}

void ArchiveActions::run(PlanCommand& command) {
    const Outcome outcome = m_window.history.run(command);
    m_window.showCursorOrder();
    m_window.grid.fitLabelColumn();
    m_window.messages.show(outcome);
}

void ArchiveActions::archiveCursorOrder() {
    if (!archiveKept())
        return;
    // Row 0 and rows past the end give no order: with a rowCount of 5, rows 1 to 4 yield an id and
    // any other row yields 0. The command is run with 0 as well, and its outcome is shown to the
    // user.
    const int row = m_window.grid.currentCell().y();
    const PlanDocument& plan = m_window.store.document();
    const OrderId id = row >= 1 && row < plan.table().rowCount() ? plan.orderId(row) : 0;
    ArchiveOrdersCommand command(id, m_window.store.timeline().today());
    run(command);
}

void ArchiveActions::archiveFinishedOrders() {
    if (!archiveKept())
        return;
    ArchiveOrdersCommand command(m_window.store.timeline().today());
    run(command);
}

void ArchiveActions::restore(int id) {
    if (!archiveKept())
        return;
    RestoreArchivedCommand command(id);
    const Outcome outcome = m_window.history.run(command);
    if (command.row() > 0) {
        const PlanTable& table = m_window.store.table();
        // Looks for the first occupied column of the row. With a colCount of 10 the loop tests
        // columns 1 to 8 and may stop at 9 untested, so isOccupied is asked once more below; if
        // that column is free too, the cursor keeps its present column.
        int column = 1;
        while (column < table.colCount() - 1 && !table.isOccupied(column, command.row()))
            ++column;
        m_window.grid.setCurrentCell(
            table.isOccupied(column, command.row()) ? column : m_window.grid.currentCell().x(),
            command.row());
        m_window.showCursorOrder();
        m_window.grid.fitLabelColumn();
    }
    if (m_dialog)
        m_dialog->showArchive(m_window.store.document().archive());
    m_window.messages.show(outcome);
}

void ArchiveActions::openArchive() {
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new ArchiveDialog(&m_window.window);
    // Deletion on closing also clears m_dialog, so the next openArchive makes a new dialog instead
    // of raising a hidden one.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->showArchive(m_window.store.document().archive());
    // editingEnabledChanged tells only of later changes, so a new dialog takes its first state
    // from the archive action.
    m_dialog->setEditable(m_archiveOrder->isEnabled() && !m_window.store.isReadOnly());
    connect(m_dialog, &ArchiveDialog::restoreRequested, this, &ArchiveActions::restore);
    // An undo, a redo or a reload shows in the open dialog too.
    connect(&m_window.store.document(), &PlanDocument::archiveChanged, m_dialog,
            [this] { m_dialog->showArchive(m_window.store.document().archive()); });
    m_dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once while the dialog stays up, so the dialog cannot be a local object
    // here.
    m_dialog->open();
}

} // namespace korvelund
