#include "importaction.h"

#include "importorderscommand.h"
#include "ordercsvreader.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planstore.h"
#include "timeline.h"
#include "usermessages.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvelund {

namespace {

QString startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString readOnlyText() {
    return QStringLiteral("Der Plan ist hier nur zum Lesen geöffnet; eingelesen wurde nichts.");
}

// The cursor onto the order, so that the fields show it, also when it stands there already.
void showOrder(PlanGrid& grid, const PlanOrder& order, QDate baseDate) {
    const int column = std::clamp(dayColumn(baseDate, order.firstDay), 1, grid.colCount() - 1);
    if (grid.currentCell().x() == column && grid.currentCell().y() == order.row) {
        Q_EMIT grid.cursorMoved(column, order.row);
        return;
    }
    grid.setCurrentCell(column, order.row);
}

} // namespace

void importOrdersFile(const QString& path, PlanGrid& grid, PlanHistory& history,
                      const PlanStore& store, UserMessages& messages) {
    if (store.isReadOnly()) {
        messages.showError(readOnlyText());
        return;
    }
    const OrderCsvReading reading =
        readOrderCsvFile(path, freeRowCount(store.table()), planOrderNumbers(store.document()));
    if (!reading.ok()) {
        messages.showError(QStringLiteral("Aus %1 wurde nichts eingelesen:\n%2")
                               .arg(QDir::toNativeSeparators(path), reading.faults.join(u'\n')));
        return;
    }
    ImportOrdersCommand import(reading.orders, {reading.hasProgress, reading.hasDueDate});
    const Outcome outcome = history.run(import);
    // The cursor onto the first order added, else the first one changed.
    const QList<PlanOrder>& shown = import.added().isEmpty() ? import.changed() : import.added();
    if (!shown.isEmpty()) {
        showOrder(grid, shown.constFirst(), store.baseDate());
        grid.fitLabelColumn();
        grid.setFocus();
    }
    messages.show(outcome);
    if (outcome.succeeded())
        messages.showInformation(import.report(store.document()));
}

QAction* createImportAction(QWidget& window, PlanGrid& grid, PlanHistory& history,
                            const PlanStore& store, UserMessages& messages) {
    auto* action = new QAction(QStringLiteral("Aus CSV importieren…"), &window);
    action->setObjectName(QStringLiteral("actImportCsv"));
    QObject::connect(action, &QAction::triggered, &window,
                     [&window, &grid, &history, &store, &messages] {
                         if (store.isReadOnly()) {
                             messages.showError(readOnlyText());
                             return;
                         }
                         const QString path = QFileDialog::getOpenFileName(
                             &window, QStringLiteral("Aufträge aus CSV importieren"), startFolder(),
                             QStringLiteral("CSV-Dateien (*.csv *.txt);;Alle Dateien (*)"));
                         if (!path.isEmpty())
                             importOrdersFile(path, grid, history, store, messages);
                     });
    return action;
}

} // namespace korvelund
