// The main window's handlers and the functions they call: cursor, order
// commands, sorts, day width, undo.
#include "mainwindow.h"

#include "aboutwindow.h"
#include "cellwidth.h"
#include "dayinfo.h"
#include "ordercolorbox.h"
#include "ordercommands.h"
#include "ordersorting.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planstore.h"
#include "updownbuttons.h"
#include "usermessages.h"

#include <QCollator>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace korvelund {

// --- Handlers -------------------------------------------------------------

void MainWindow::stgClientBeforeSelection(int aCol, int aRow) {
    showOrderAt(aCol, aRow);
}

void MainWindow::stgClientMouseMove(const QPoint& position) {
    showDayUnderPointer(position);
}

void MainWindow::stgClientColRowMoved(int fromRow, int toRow) {
    saveMovedRow(fromRow, toRow);
}

void MainWindow::edtGridSizeChange() {
    applyTypedCellWidth();
}

void MainWindow::btnNewOrderClick() {
    addOrderFromFields();
}

void MainWindow::edtChangeOrderNameClick() {
    applyFieldsToOrder();
}

void MainWindow::edtOrderKindExit() {
    edtOrderKind->setText(cleanGroupField(edtOrderKind->text()));
    edtChangeOrderNameClick();
}

void MainWindow::edtOrderNameExit() {
    edtOrderName->setText(cleanNameField(edtOrderName->text()));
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
    deleteCurrentOrder();
}

void MainWindow::btnSortByStartClick() {
    sortOrders(btnSortByStart->text(), sortByStart);
}

void MainWindow::btnSortByEndClick() {
    sortOrders(btnSortByEnd->text(), sortByEnd);
}

void MainWindow::btnSortByDurationClick() {
    sortOrders(btnSortByDuration->text(), sortByDuration);
}

void MainWindow::btnSortByNameClick() {
    sortOrders(btnSortByName->text(), [](PlanTable& table) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        sortByGroup(table, collator);
    });
}

void MainWindow::btnViewInfoClick() {
    showAboutWindow();
}

// --- What they do ---------------------------------------------------------

void MainWindow::showOrderAt(int col, int row) {
    OrderFields fields = orderFields();
    // What was read before a failure still reaches the fields.
    const auto show = qScopeGuard([&] { showOrderFields(fields); });
    loadOrderFields(m_store.table(), row, m_store.baseDate(), fields);
    edtShowDateCur->setText(
        GetDayInfo(m_store.table(), col, row, m_store.baseDate(), m_store.dates()));
    edtShowDateCur->setCursorPosition(0);
}

void MainWindow::showDayUnderPointer(const QPoint& position) {
    const QPoint cell = stgClient->cellAt(position);
    edtShowDate->setText(
        GetDayInfo(m_store.table(), cell.x(), cell.y(), m_store.baseDate(), m_store.dates()));
    edtShowDate->setCursorPosition(0);
}

void MainWindow::saveMovedRow(int fromRow, int toRow) {
    // The grid has moved the row through the model already.
    PlanTable before = m_store.table();
    before.moveRow(toRow, fromRow);
    m_history->recordMade(QStringLiteral("Zeile verschieben"),
                          PlanState::of(before, m_store.baseDate()));
    m_messages.show(m_store.saveOrders());
}

void MainWindow::applyTypedCellWidth() {
    int width = 0;
    if (!parseCellWidthText(edtGridSize->text(), &width)) {
        m_messages.showInformation(QStringLiteral("Ungültige Eingabe!"));
        return;
    }
    const int before = m_store.cellWidth();
    width = std::clamp(width, MinCellWidth, MaxCellWidth);
    setCellWidth(width);
    m_history->recordCellWidth(before, width, [this](int restored) { setCellWidth(restored); });
}

void MainWindow::setCellWidth(int width) {
    int shown = 0;
    if (!parseCellWidthText(edtGridSize->text(), &shown) || shown != width) {
        // The field shows the width (" 12 " may stay); it is no new change.
        const QSignalBlocker blocker(edtGridSize);
        edtGridSize->setText(QString::number(width));
    }
    m_model->setDayWidth(width);
    m_messages.show(m_store.storeCellWidth(width));
}

void MainWindow::addOrderFromFields() {
    OrderFields fields = orderFields();
    // An empty name becomes "?" in the field, also when the command fails.
    const auto showName = qScopeGuard([&] { edtOrderName->setText(fields.name); });
    m_history->record(btnNewOrder->text(), [&] {
        AddedOrder added{};
        m_model->changeRow(firstFreeRow(m_store.table()), [&](PlanTable& table) {
            added = addOrder(table, fields, m_store.baseDate(), m_store.dates());
        });
        stgClient->setCol(added.startColumn);
        stgClient->setRow(added.row);
        m_messages.show(m_store.saveOrders());
    });
    dtpOrderStart->setFocus();
}

void MainWindow::applyFieldsToOrder() {
    OrderFields fields = orderFields();
    const auto showCleaned = qScopeGuard([&] {
        edtOrderKind->setText(fields.group);
        edtOrderName->setText(fields.name);
    });
    const int row = stgClient->row();
    m_history->record(QStringLiteral("Auftrag ändern"), [&] {
        m_model->changeRow(row, [&](PlanTable& table) {
            applyOrderFields(table, row, fields, m_store.baseDate(), m_store.dates());
        });
        m_messages.show(m_store.saveOrders());
    });
    fitLabelColumn(24);
}

void MainWindow::leaveOrderField(QWidget* field) {
    if (field == edtOrderKind) {
        guarded([this] { edtOrderKindExit(); });
    } else if (field == edtOrderName) {
        guarded([this] { edtOrderNameExit(); });
    } else if (field == edtOrderDuration) {
        guarded([this] { edtOrderDurationExit(); });
    } else if (field == dtpOrderStart) {
        // A date typed only in part ("1" for the day) is taken over only
        // when the field handles its own focus-out, which comes after this.
        dtpOrderStart->interpretText();
        guarded([this] { dtpOrderStartExit(); });
    } else if (field == cbxOrderColor) {
        guarded([this] { cbxOrderColorExit(); });
    }
}

void MainWindow::restoreOrderField(QWidget* field) {
    OrderFields stored = orderFields();
    loadOrderFields(m_store.table(), stgClient->row(), m_store.baseDate(), stored);
    OrderFields shown = orderFields();
    if (field == edtOrderKind)
        shown.group = stored.group;
    else if (field == edtOrderName)
        shown.name = stored.name;
    else if (field == dtpOrderStart)
        shown.start = stored.start;
    else if (field == edtOrderDuration)
        shown.duration = stored.duration;
    else if (field == cbxOrderColor)
        shown.colorIndex = stored.colorIndex;
    showOrderFields(shown);
}

void MainWindow::deleteCurrentOrder() {
    // The model removes the row and appends a free one; the view keeps the
    // cursor on the same row number and its scroll position. The roll that
    // may follow belongs to the same step.
    m_history->record(btnDelOrder->text(), [this] {
        m_model->removeOrderRow(stgClient->row());
        m_messages.show(m_store.saveOrders());
        rollPlanToToday();
    });
    stgClientBeforeSelection(stgClient->col(), stgClient->row());
    stgClient->setFocus();
}

void MainWindow::rollPlanToToday() {
    m_messages.show(m_model->roll(today()).outcome);
}

void MainWindow::sortOrders(const QString& stepText, const std::function<void(PlanTable&)>& sort) {
    std::exception_ptr failure;
    try {
        m_history->record(stepText, [&] {
            m_model->rearrangeRows(sort);
            m_messages.show(m_store.saveOrders());
        });
    } catch (...) {
        failure = std::current_exception();
    }
    // The cursor stays; the fields show whatever order now stands under it.
    guarded([this] { stgClientBeforeSelection(stgClient->col(), stgClient->row()); });
    stgClient->setFocus();
    if (failure)
        std::rethrow_exception(failure);
}

void MainWindow::showAboutWindow() {
    AboutWindow::showModal(this);
}

void MainWindow::reloadPlan() {
    guarded([&] {
        m_messages.show(m_model->reload());
        m_history->stack().clear();
        showRestoredPlan();
    });
}

void MainWindow::followPlan(const PlanTable& table, QDate baseDate, int cellWidth) {
    guarded([&] {
        const int row = stgClient->row();
        const bool cursorRowChanged = baseDate != m_store.baseDate() || row >= table.rowCount() ||
                                      table.rowCells(row) != m_store.table().rowCells(row);
        m_model->restore(table, baseDate);
        if (cellWidth != m_store.cellWidth()) {
            m_model->setDayWidth(cellWidth);
            const QSignalBlocker blocker(edtGridSize);
            edtGridSize->setText(QString::number(cellWidth));
        }
        // The fields show the order under the cursor; they change only when
        // that order did, and never while the user types in one of them
        // (this window's focus, also while another window is active).
        const QWidget* focus = focusWidget();
        const QList<QWidget*> fields = orderFieldWidgets();
        const bool editing = std::any_of(fields.cbegin(), fields.cend(), [focus](QWidget* field) {
            return focus && (field == focus || field->isAncestorOf(focus));
        });
        if (cursorRowChanged && !editing) {
            stgClientBeforeSelection(stgClient->col(), row);
        } else {
            edtShowDateCur->setText(
                GetDayInfo(m_store.table(), stgClient->col(), row, baseDate, m_store.dates()));
        }
        fitLabelColumn(24);
    });
}

void MainWindow::setEditingEnabled(bool enabled) {
    const QList<QWidget*> controls{
        edtOrderKind,      edtOrderName,  edtOrderDuration, udwOrderDuration, dtpOrderStart,
        cbxOrderColor,     btnNewOrder,   btnDelOrder,      btnSortByStart,   btnSortByEnd,
        btnSortByDuration, btnSortByName, edtGridSize,      UpDownGridSize};
    for (QWidget* control : controls)
        control->setEnabled(enabled);
    stgClient->verticalHeader()->setSectionsMovable(enabled);
    m_deleteAction->setEnabled(enabled);
    m_undoAction->setVisible(enabled);
    m_redoAction->setVisible(enabled);
    m_undoAction->setEnabled(enabled && m_history->stack().canUndo());
    m_redoAction->setEnabled(enabled && m_history->stack().canRedo());
}

void MainWindow::setLastStepAside() {
    m_history->setLastStepAside();
}

bool MainWindow::isRestoringStep() const {
    return m_history->isRestoring();
}

void MainWindow::showRestoredPlan() {
    stgClientBeforeSelection(stgClient->col(), stgClient->row());
    fitLabelColumn(24);
}

} // namespace korvelund
