// The main window's slots: each builds the command that does the work, runs
// it and shows what follows from it on screen.
#include "mainwindow.h"

#include "aboutwindow.h"
#include "addordercommand.h"
#include "dayinfo.h"
#include "daywidthcommand.h"
#include "deleteordercommand.h"
#include "moverowcommand.h"
#include "neworder.h"
#include "orderpanel.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planstateline.h"
#include "planstore.h"
#include "sortorderscommand.h"
#include "summarypanel.h"
#include "usermessages.h"
#include "windowactions.h"

#include <QHeaderView>
#include <QLineEdit>

namespace korvelund {

void MainWindow::moveRow(int fromRow, int toRow) {
    MoveRowCommand move(fromRow, toRow);
    m_messages.show(m_history->run(move));
}

void MainWindow::setDayWidth() {
    DayWidthCommand width(m_summaryPanel->dayWidthField()->text());
    const Outcome outcome = m_history->run(width);
    if (width.width() > 0)
        m_summaryPanel->showDayWidth(width.width());
    m_messages.show(outcome);
}

void MainWindow::addOrder() {
    // A full plan is a state, said in the state line; nothing is tried.
    if (const PlanTable& table = m_store.table(); NewOrder::isPlanFull(table)) {
        m_stateLine->showState(NewOrder::fullPlanText(table),
                               [&table] { return NewOrder::isPlanFull(table); });
        return;
    }
    AddOrderCommand add(m_orderPanel->fields());
    const Outcome outcome = m_history->run(add);
    if (add.added()) {
        m_grid->setCurrentCell(add.added()->startColumn, add.added()->row);
        m_orderPanel->startField()->setFocus();
    }
    // An empty name became "?", also when nothing was added.
    m_orderPanel->showName(add.fields().name);
    m_messages.show(outcome);
}

void MainWindow::deleteOrder() {
    DeleteOrderCommand remove(m_grid->currentCell().y(), m_store.timeline().today());
    const Outcome outcome = m_history->run(remove);
    showCursorOrder();
    m_grid->setFocus();
    m_messages.show(outcome);
}

void MainWindow::showAbout() {
    AboutWindow::showModal(this);
}

void MainWindow::undo() {
    m_messages.show(m_history->undo());
}

void MainWindow::redo() {
    m_messages.show(m_history->redo());
}

void MainWindow::sortBy(SortKey key) {
    SortOrdersCommand sort(key);
    const Outcome outcome = m_history->run(sort);
    // The cursor stays; the fields show whatever order now stands under it.
    showCursorOrder();
    m_grid->setFocus();
    m_messages.show(outcome);
}

void MainWindow::showCursorOrder() {
    showOrderAt(m_grid->currentCell().x(), m_grid->currentCell().y());
}

void MainWindow::showOrderAt(int column, int row) {
    const Outcome outcome = m_orderPanel->showOrder(m_store.table(), row, m_store.baseDate());
    if (outcome.succeeded())
        m_summaryPanel->showCursorDay(dayInfo(m_store, column, row));
    m_messages.show(outcome);
}

void MainWindow::showRestoredPlan() {
    m_summaryPanel->showDayWidth(m_store.cellWidth());
    showCursorOrder();
    m_grid->fitLabelColumn();
}

void MainWindow::reloadPlan() {
    const Outcome outcome = m_store.reload();
    m_history->stack().clear();
    showRestoredPlan();
    m_messages.show(outcome);
}

void MainWindow::followPlan(const PlanSnapshot& other, const QList<int>* rows) {
    const PlanTable& table = other.table;
    const int row = m_grid->currentCell().y();
    const bool cursorRowChanged = other.baseDate != m_store.baseDate() || row >= table.rowCount() ||
                                  table.rowCells(row) != m_store.table().rowCells(row);
    m_store.followSavedPlan(other, rows);
    m_summaryPanel->showDayWidth(other.dayWidth);
    // The fields show the order under the cursor; they change only when that
    // order did, and never while the user types in one of them.
    if (cursorRowChanged && !m_orderPanel->isEditing())
        showCursorOrder();
    else
        m_summaryPanel->showCursorDay(dayInfo(m_store, m_grid->currentCell().x(), row));
    m_grid->fitLabelColumn();
}

void MainWindow::setEditingEnabled(bool enabled) {
    m_summaryPanel->setEditingEnabled(enabled);
    m_orderPanel->setEditingEnabled(enabled);
    m_grid->verticalHeader()->setSectionsMovable(enabled);
    m_actions->setEditingEnabled(enabled);
}

void MainWindow::setLastStepAside() {
    m_history->setLastStepAside();
}

bool MainWindow::isRestoringStep() const {
    return m_history->isRestoring();
}

} // namespace korvelund
