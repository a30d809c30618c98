// The main window's handlers: each builds the command that does the work,
// runs it and shows what follows from it on screen.
#include "mainwindow.h"

#include "aboutwindow.h"
#include "addordercommand.h"
#include "applyorderfieldscommand.h"
#include "dayinfo.h"
#include "daywidthcommand.h"
#include "deleteordercommand.h"
#include "moverowcommand.h"
#include "orderdateedit.h"
#include "orderpanel.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planstore.h"
#include "sortorderscommand.h"
#include "summarypanel.h"
#include "usermessages.h"
#include "windowactions.h"

#include <QHeaderView>
#include <QLineEdit>

namespace korvelund {

void MainWindow::stgClientBeforeSelection(int column, int row) {
    showOrderAt(column, row);
}

void MainWindow::stgClientMouseMove(const QPoint& position) {
    const QPoint cell = stgClient->cellAt(position);
    pnlTop->showPointerDay(dayInfo(m_store, cell.x(), cell.y()));
}

void MainWindow::stgClientColRowMoved(int fromRow, int toRow) {
    MoveRowCommand move(fromRow, toRow);
    m_messages.show(m_history->run(move));
}

void MainWindow::edtGridSizeChange() {
    DayWidthCommand width(pnlTop->dayWidthField()->text());
    const Outcome outcome = m_history->run(width);
    if (width.width() > 0)
        pnlTop->showDayWidth(width.width());
    m_messages.show(outcome);
}

void MainWindow::btnNewOrderClick() {
    AddOrderCommand add(pnlButton->fields());
    const Outcome outcome = m_history->run(add);
    if (add.added()) {
        stgClient->setCol(add.added()->startColumn);
        stgClient->setRow(add.added()->row);
        pnlButton->startField()->setFocus();
    }
    // An empty name became "?", also when nothing was added.
    pnlButton->showName(add.fields().name);
    m_messages.show(outcome);
}

void MainWindow::edtChangeOrderNameClick() {
    ApplyOrderFieldsCommand apply(stgClient->row(), pnlButton->fields(), pnlButton->shownFields());
    const Outcome outcome = m_history->run(apply);
    // The group and the name as cut, also when nothing was applied.
    pnlButton->showGroupAndName(apply.fields());
    if (apply.applied())
        stgClient->fitLabelColumn(24);
    else // a refused duration does not stay in its field
        restoreOrderField(pnlButton->durationField());
    m_messages.show(outcome);
}

void MainWindow::edtOrderKindExit() {
    pnlButton->cleanGroupField();
    edtChangeOrderNameClick();
}

void MainWindow::edtOrderNameExit() {
    pnlButton->cleanNameField();
    edtChangeOrderNameClick();
}

void MainWindow::edtOrderDurationExit() {
    edtChangeOrderNameClick();
}

void MainWindow::dtpOrderStartExit() {
    edtChangeOrderNameClick();
}

void MainWindow::cbxOrderColorExit() {
    edtChangeOrderNameClick();
}

void MainWindow::btnDelOrderClick() {
    DeleteOrderCommand remove(stgClient->row(), m_store.timeline().today());
    const Outcome outcome = m_history->run(remove);
    showCursorOrder();
    stgClient->setFocus();
    m_messages.show(outcome);
}

void MainWindow::btnSortByStartClick() {
    sortOrders(SortOrdersCommand(SortKey::Start));
}

void MainWindow::btnSortByEndClick() {
    sortOrders(SortOrdersCommand(SortKey::End));
}

void MainWindow::btnSortByDurationClick() {
    sortOrders(SortOrdersCommand(SortKey::Duration));
}

void MainWindow::btnSortByNameClick() {
    sortOrders(SortOrdersCommand(SortKey::Group));
}

void MainWindow::btnViewInfoClick() {
    AboutWindow::showModal(this);
}

void MainWindow::undoClick() {
    m_messages.show(m_history->undo());
}

void MainWindow::redoClick() {
    m_messages.show(m_history->redo());
}

void MainWindow::sortOrders(PlanCommand&& sort) {
    const Outcome outcome = m_history->run(sort);
    // The cursor stays; the fields show whatever order now stands under it.
    showCursorOrder();
    stgClient->setFocus();
    m_messages.show(outcome);
}

void MainWindow::leaveOrderField(QWidget* field) {
    const QList<QWidget*> fields = pnlButton->fieldWidgets();
    const QList<void (MainWindow::*)()> exits{
        &MainWindow::edtOrderKindExit, &MainWindow::edtOrderNameExit,
        &MainWindow::edtOrderDurationExit, &MainWindow::dtpOrderStartExit,
        &MainWindow::cbxOrderColorExit};
    // A date typed only in part ("1" for the day) is taken over only when the
    // field handles its own focus-out, which comes after this.
    if (auto* date = qobject_cast<OrderDateEdit*>(field))
        date->finishTyping();
    if (const qsizetype index = fields.indexOf(field); index >= 0)
        (this->*exits[index])();
}

void MainWindow::restoreOrderField(QWidget* field) {
    m_messages.show(
        pnlButton->restoreField(field, m_store.table(), stgClient->row(), m_store.baseDate()));
}

void MainWindow::showCursorOrder() {
    showOrderAt(stgClient->col(), stgClient->row());
}

void MainWindow::showOrderAt(int column, int row) {
    const Outcome outcome = pnlButton->showOrder(m_store.table(), row, m_store.baseDate());
    if (outcome.succeeded())
        pnlTop->showCursorDay(dayInfo(m_store, column, row));
    m_messages.show(outcome);
}

void MainWindow::showRestoredPlan() {
    pnlTop->showDayWidth(m_store.cellWidth());
    showCursorOrder();
    stgClient->fitLabelColumn(24);
}

void MainWindow::reloadPlan() {
    const Outcome outcome = m_store.reload();
    m_history->stack().clear();
    showRestoredPlan();
    m_messages.show(outcome);
}

void MainWindow::followPlan(const PlanSnapshot& other, const QList<int>* rows) {
    const PlanTable& table = other.table;
    const int row = stgClient->row();
    const bool cursorRowChanged = other.baseDate != m_store.baseDate() || row >= table.rowCount() ||
                                  table.rowCells(row) != m_store.table().rowCells(row);
    PlanDocument& plan = m_store.document();
    PlanSnapshot followed = other;
    followed.calendar = plan.calendar();
    const int width = other.dayWidth;
    // What another PC saved is where the plan is kept already.
    plan.takeAsSaved([&] {
        plan.restore(followed, rows);
        plan.setDayWidth(width);
    });
    pnlTop->showDayWidth(width);
    // The fields show the order under the cursor; they change only when that
    // order did, and never while the user types in one of them.
    if (cursorRowChanged && !pnlButton->isEditing())
        showCursorOrder();
    else
        pnlTop->showCursorDay(dayInfo(m_store, stgClient->col(), row));
    stgClient->fitLabelColumn(24);
}

void MainWindow::setEditingEnabled(bool enabled) {
    pnlTop->setEditingEnabled(enabled);
    pnlButton->setEditingEnabled(enabled);
    stgClient->verticalHeader()->setSectionsMovable(enabled);
    m_actions->setEditingEnabled(enabled);
}

void MainWindow::setLastStepAside() {
    m_history->setLastStepAside();
}

bool MainWindow::isRestoringStep() const {
    return m_history->isRestoring();
}

} // namespace korvelund
