// The main window's handlers: start-up, cursor, order commands, sorts.
#include "tfrmkorvelundform.h"

#include "cellwidth.h"
#include "dayinfo.h"
#include "ordercolorbox.h"
#include "ordercommands.h"
#include "ordersorting.h"
#include "plangrid.h"
#include "planmodel.h"
#include "planstore.h"
#include "tfrmabout.h"
#include "usermessages.h"

#include <QCollator>
#include <QDateEdit>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>

namespace korvelund {

namespace {

// Offsets count days from today, so the samples lie around the present on any start. The duration
// is text because it goes into the edit field as if typed.
struct SampleOrder {
    const char* group;
    const char* name;
    int startOffset;
    const char* duration;
    int colorIndex;
};

// UTF-8 literals: the names carry umlauts.
const SampleOrder SampleOrders[] = {
    {"Maschine 1", "Schlumpfrümpfe", -4, "11", 0}, {"Maschine 1", "Schlumpfarme", 7, "12", 1},
    {"Maschine 1", "Schlumpfbeine", 19, "4", 2},   {"Maschine 2", "Schlumpfhäuser", 4, "26", 3},
    {"Maschine 2", "Schlumpfmützen", 30, "4", 4},  {"Maschine 3", "Schlumpfbrillen", -14, "36", 5},
};
// These two bound the days the samples cover, counted from today: the earliest start is -14, and
// the latest end comes from the order starting at 30 with 4 days, 30 + 4 - 1 = 33. Change them
// along with the table.
constexpr int SampleFirstDay = -14;
constexpr int SampleLastDay = 33;
// Where the plan starts for a fresh start: the roll would stop there too.
constexpr int FreshBaseOffset = -16;

} // namespace

// The settings come first because the width shown and the base date are taken from the store. The
// roll follows the orders, and only then are the fields filled, since their dates are worked out
// from the base date.
void TfrmKorvelundForm::runStartUpSequence() {
    m_store.readSettings();
    planChanged();
    dtpOrderStart->setDate(today());
    edtGridSize->setText(QString::number(m_store.cellWidth()));
    stgClient->setDayColumnWidth(m_store.cellWidth());

    if (m_store.ordersFileExists()) {
        m_store.loadOrders();
        planChanged();
    } else {
        seedSampleOrders();
    }
    RollStartDate();
    stgClientBeforeSelection(stgClient->col(), stgClient->row());
    fitLabelColumn(stgClient->labelColumnWidth());
    stgClient->setRow(1);
    stgClient->setCol(1);
    stgClient->setFocus();
}

// Types each sample into the order fields and runs the handler for a new order, so samples take
// the same path as the user's own orders. An error from that handler ends the loop and the
// start-up sequence.
void TfrmKorvelundForm::seedSampleOrders() {
    // The samples lie around today. A base date that leaves them outside the
    // day columns (the built-in one is years old) moves next to them first,
    // where the roll would have brought it.
    const QDate now = today();
    // Column 0 holds the labels, so a day is visible from column 1 up to this one.
    const int lastColumn = m_store.table().colCount() - 1;
    if (dayColumn(m_store.baseDate(), now.addDays(SampleFirstDay)) < 1 ||
        dayColumn(m_store.baseDate(), now.addDays(SampleLastDay)) > lastColumn) {
        const QDate freshBase = now.addDays(FreshBaseOffset);
        // A base date that cannot be stored is reported, but the plan still moves to it for this
        // session; otherwise the samples would fall outside the day columns.
        try {
            m_store.storeBaseDate(freshBase);
        } catch (const std::exception& error) {
            m_messages.showError(QString::fromUtf8(error.what()));
        }
        m_store.setBaseDate(freshBase);
        planChanged();
    }
    for (const SampleOrder& sample : SampleOrders) {
        edtOrderKind->setText(QString::fromUtf8(sample.group));
        edtOrderName->setText(QString::fromUtf8(sample.name));
        dtpOrderStart->setDate(now.addDays(sample.startOffset));
        edtOrderDuration->setText(QString::fromLatin1(sample.duration));
        cbxOrderColor->setCurrentIndex(sample.colorIndex);
        // Reads the five fields back, so all of them must be set before this call.
        btnNewOrderClick();
    }
}

void TfrmKorvelundForm::RollStartDate() {
    m_store.rollStartDate(today());
    planChanged();
}

// Works from the cell it is given, not the grid's cursor, which may still stand on the old cell.
// The fields start from their present contents, so a value that is not read keeps what was shown.
void TfrmKorvelundForm::stgClientBeforeSelection(int aCol, int aRow) {
    OrderFields fields = orderFields();
    // What was read before a failure still reaches the fields.
    const auto show = qScopeGuard([&] { showOrderFields(fields); });
    loadOrderFields(m_store.table(), aRow, m_store.baseDate(), fields);
    edtShowDateCur->setText(
        GetDayInfo(m_store.table(), aCol, aRow, m_store.baseDate(), m_store.dates()));
    edtShowDateCur->setCursorPosition(0);
}

void TfrmKorvelundForm::stgClientMouseMove(const QPoint& position) {
    const QPoint cell = stgClient->cellAt(position);
    edtShowDate->setText(
        GetDayInfo(m_store.table(), cell.x(), cell.y(), m_store.baseDate(), m_store.dates()));
    edtShowDate->setCursorPosition(0);
}

// The row numbers are not needed, as saving takes the plan from the store.
void TfrmKorvelundForm::stgClientColRowMoved(int, int) {
    m_store.saveOrders();
}

// Text that does not parse changes nothing: the store and the grid keep the last width. The bounds
// themselves are accepted, so the nested run after a correction does not correct again.
void TfrmKorvelundForm::edtGridSizeChange() {
    int width = 0;
    if (!parseCellWidthText(edtGridSize->text(), &width)) {
        m_messages.showInformation(QStringLiteral("Ungültige Eingabe!"));
        return;
    }
    // Writing a bound into the field runs this handler again before going on.
    if (width < MinCellWidth) {
        width = MinCellWidth;
        edtGridSize->setText(QString::number(width));
    } else if (width > MaxCellWidth) {
        width = MaxCellWidth;
        edtGridSize->setText(QString::number(width));
    }
    // The width in memory is set before it is stored, so a failed write still leaves the store and
    // the grid with the same width.
    m_store.setCellWidth(width);
    try {
        m_store.storeCellWidth(width);
    } catch (const std::exception& error) {
        m_messages.showError(QString::fromUtf8(error.what()));
    }
    stgClient->setDayColumnWidth(width);
}

void TfrmKorvelundForm::btnNewOrderClick() {
    OrderFields fields = orderFields();
    // An empty name becomes "?" in the field, also when the command fails.
    const auto showName = qScopeGuard([&] { edtOrderName->setText(fields.name); });
    const AddedOrder added = addOrder(m_store.table(), fields, m_store.baseDate(), m_store.dates());
    // The grid must learn of the new row before the cursor can be put on it.
    planChanged();
    stgClient->setCol(added.startColumn);
    stgClient->setRow(added.row);
    // If saving fails, the order is already in the table and stays there; only the move of the
    // focus below is skipped.
    m_store.saveOrders();
    dtpOrderStart->setFocus();
}

// The common path of the exit handlers: it writes all the order fields, not just the one left, to
// the row under the cursor. It must therefore run while the cursor is still on the order that was
// edited.
void TfrmKorvelundForm::edtChangeOrderNameClick() {
    OrderFields fields = orderFields();
    const auto showCleaned = qScopeGuard([&] {
        edtOrderKind->setText(fields.group);
        edtOrderName->setText(fields.name);
    });
    applyOrderFields(m_store.table(), stgClient->row(), fields, m_store.baseDate(),
                     m_store.dates());
    planChanged();
    m_store.saveOrders();
    fitLabelColumn(24);
}

void TfrmKorvelundForm::edtOrderKindExit() {
    // The cleaned text goes back into the field first, because the call below reads the group from
    // there.
    edtOrderKind->setText(cleanGroupField(edtOrderKind->text()));
    edtChangeOrderNameClick();
}

void TfrmKorvelundForm::edtOrderNameExit() {
    edtOrderName->setText(cleanNameField(edtOrderName->text()));
    edtChangeOrderNameClick();
}

void TfrmKorvelundForm::edtOrderDurationExit() {
    edtChangeOrderNameClick();
}

void TfrmKorvelundForm::dtpOrderStartExit() {
    edtChangeOrderNameClick();
}

void TfrmKorvelundForm::cbxOrderColorExit() {
    edtChangeOrderNameClick();
}

void TfrmKorvelundForm::btnDelOrderClick() {
    PlanTable& table = m_store.table();
    RemoveOrderRow(stgClient->row());
    // Makes up for the row taken out, so deleting orders does not shrink the plan.
    table.setRowCount(table.rowCount() + 1);
    planChanged();
    m_store.saveOrders();
    RollStartDate();
    // Another order may now stand under the cursor, and the roll may have changed the base date,
    // so the fields are read again.
    stgClientBeforeSelection(stgClient->col(), stgClient->row());
}

// Changes the table and the cursor only; telling the grid and saving are left to the caller.
void TfrmKorvelundForm::RemoveOrderRow(int row) {
    PlanTable& table = m_store.table();
    const int scrollX = stgClient->horizontalScrollBar()->value();
    const int scrollY = stgClient->verticalScrollBar()->value();
    const int col = stgClient->col();
    const int currentRow = stgClient->row();
    // With the header and a single order row left, row 1 is emptied instead of removed, so there
    // is still a row for the cursor.
    if (table.rowCount() <= 2) {
        table.clearRow(1);
        return;
    }
    // Takes the cursor off the row about to go. This can also scroll the grid, which is why the
    // position was noted above.
    stgClient->setRow(1);
    DeleteGridRow(table, row);
    // The count is read after the deletion. If nine rows remain, 0 to 8, deleting row 5 restores
    // the old cursor and scroll position, while deleting row 8 or 9 puts the cursor on row 8.
    if (row < table.rowCount() - 1) {
        stgClient->horizontalScrollBar()->setValue(scrollX);
        stgClient->verticalScrollBar()->setValue(scrollY);
        stgClient->setCol(col);
        stgClient->setRow(currentRow);
        stgClient->setFocus();
    } else {
        stgClient->setRow(table.rowCount() - 1);
    }
}

// An error is held back until the grid, the fields and the focus are in order again, then passed
// on to the caller.
void TfrmKorvelundForm::sortOrders(const std::function<void(PlanTable&)>& sort) {
    std::exception_ptr failure;
    try {
        sort(m_store.table());
        planChanged();
        m_store.saveOrders();
    } catch (...) {
        failure = std::current_exception();
        // The sort may have moved rows before it failed, or only the saving failed, so the grid is
        // told here too.
        planChanged();
    }
    // The cursor stays; the fields show whatever order now stands under it.
    guarded([this] { stgClientBeforeSelection(stgClient->col(), stgClient->row()); });
    stgClient->setFocus();
    if (failure)
        std::rethrow_exception(failure);
}

void TfrmKorvelundForm::btnSortByStartClick() {
    sortOrders(sortByStart);
}

void TfrmKorvelundForm::btnSortByEndClick() {
    sortOrders(sortByEnd);
}

void TfrmKorvelundForm::btnSortByDurationClick() {
    sortOrders(sortByDuration);
}

void TfrmKorvelundForm::btnSortByNameClick() {
    // Sorts by the group, not the order's name, and ignores case: "maschine 1" and "Maschine 1"
    // count as the same group.
    sortOrders([](PlanTable& table) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        sortByGroup(table, collator);
    });
}

void TfrmKorvelundForm::btnViewInfoClick() {
    TfrmAbout::showModal(this);
}

} // namespace korvelund
