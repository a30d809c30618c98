// The main window's start-up sequence: settings, orders or samples, the roll,
// the fields, the label column and the cursor. It runs once, when the window
// is first shown (or painted, whichever comes first), and is no step of the
// undo history.
#include "mainwindow.h"

#include "ordercolorbox.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planstore.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>

namespace korvelund {

namespace {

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
constexpr int SampleFirstDay = -14;
constexpr int SampleLastDay = 33;
// Where the plan starts for a fresh start: the roll would stop there too.
constexpr int FreshBaseOffset = -16;

} // namespace

void MainWindow::FormPaint() {
    if (!FirstPaint)
        return;
    FirstPaint = false;
    // Posted, so that it normally runs before the first paint is handled
    // (the first frame shows the loaded plan, and the grid is painted once)
    // and outside any show or paint event, because it may open message boxes.
    QTimer::singleShot(0, this, [this] {
        guarded([this] { runStartUpSequence(); });
        // Loading, seeding and the start-up roll cannot be undone.
        m_history->stack().clear();
        Q_EMIT startUpFinished();
    });
}

void MainWindow::runStartUpSequence() {
    m_messages.show(m_model->readSettings());
    dtpOrderStart->setDate(today());
    edtGridSize->setText(QString::number(m_store.cellWidth()));

    if (m_store.ordersFileExists())
        m_messages.show(m_model->loadOrders());
    else
        seedSampleOrders();
    rollPlanToToday();
    stgClientBeforeSelection(stgClient->col(), stgClient->row());
    fitLabelColumn(stgClient->labelColumnWidth());
    stgClient->setRow(1);
    stgClient->setCol(1);
    // The cursor stays on the first day; the view opens on today.
    stgClient->scrollToToday();
    stgClient->setFocus();
}

void MainWindow::seedSampleOrders() {
    // The samples lie around today. A base date that leaves them outside the
    // day columns (the built-in one is years old) moves next to them first,
    // where the roll would have brought it.
    const QDate now = today();
    const int lastColumn = m_store.table().colCount() - 1;
    if (dayColumn(m_store.baseDate(), now.addDays(SampleFirstDay)) < 1 ||
        dayColumn(m_store.baseDate(), now.addDays(SampleLastDay)) > lastColumn) {
        const QDate freshBase = now.addDays(FreshBaseOffset);
        m_messages.show(m_store.storeBaseDate(freshBase));
        m_model->setBaseDate(freshBase);
    }
    for (const SampleOrder& sample : SampleOrders) {
        edtOrderKind->setText(QString::fromUtf8(sample.group));
        edtOrderName->setText(QString::fromUtf8(sample.name));
        dtpOrderStart->setDate(now.addDays(sample.startOffset));
        edtOrderDuration->setText(QString::fromLatin1(sample.duration));
        cbxOrderColor->setCurrentIndex(sample.colorIndex);
        btnNewOrderClick();
    }
}

} // namespace korvelund
