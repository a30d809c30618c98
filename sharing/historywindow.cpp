/*
 * Shows the history of a plan in a dialog, filtered by row, and puts a chosen state back. It works
 * either on a server's entries or on a local store's daily copies; whether m_server is set decides
 * the path in every step. A refresh fills m_entries or m_copies and the table in the same order,
 * so the index of the selected table row finds the entry to restore. Restores run as commands
 * through m_run, and the list is read anew afterwards.
 */
#include "historywindow.h"

#include "plantable.h"

#include "historychanges.h"
#include "historytext.h"
#include "plandocument.h"
#include "planstore.h"
#include "restoreentrycommand.h"
#include "restorerowscommand.h"
#include "roll.h"
#include "serverplanstore.h"
#include "sharedplan.h"
#include "statusline.h"
#include "usermessages.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvelund {

namespace {
const QString DayFormat = QStringLiteral("dd.MM.yyyy");
const QString TimeFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

// Makes a cell that can be selected but not edited. The tooltip repeats the text because a column
// may be too narrow for it. The caller hands the cell to the table, which then owns it.
QTableWidgetItem* item(const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setToolTip(text);
    return cell;
}
} // namespace

// The order matters: build() creates m_list, the columns must exist before cells are put into
// them, and refresh() fills them. The shared plan and the messages are only referred to, so they
// must outlive the window.
HistoryWindow::HistoryWindow(SharedPlan& shared, RunCommand run, UserMessages& messages,
                             QWidget* parent)
    : QDialog(parent)
    , m_shared(&shared)
    , m_server(&shared.server())
    , m_run(std::move(run))
    , m_messages(messages) {
    build(QStringLiteral("alle"), true);
    m_list->setColumnCount(5);
    m_list->setHorizontalHeaderLabels({QStringLiteral("Zeit"), QStringLiteral("Benutzer"),
                                       QStringLiteral("PC"), QStringLiteral("Zeilen"),
                                       QStringLiteral("Änderung")});
    refresh();
}

// Without the user filter m_user is never created, so only the server's path may read it. The
// store is kept by address and must outlive the window.
HistoryWindow::HistoryWindow(const PlanStore& store, RunCommand run, UserMessages& messages,
                             QWidget* parent)
    : QDialog(parent)
    , m_store(&store)
    , m_run(std::move(run))
    , m_messages(messages) {
    build(QStringLiteral("ganzer Plan"), false);
    m_list->setColumnCount(4);
    m_list->setHorizontalHeaderLabels({QStringLiteral("Tag"), QStringLiteral("Stand vom"),
                                       QStringLiteral("Inhalt"),
                                       QStringLiteral("Änderungen an diesem Tag")});
    refresh();
}

void HistoryWindow::build(const QString& rowSpecial, bool userFilter) {
    setObjectName(QStringLiteral("dlgHistory"));
    // The window deletes itself when closed, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Verlauf"));
    resize(900, 480);

    m_row = new QSpinBox;
    m_row->setObjectName(QStringLiteral("spnHistoryRow"));
    m_row->setAccessibleName(QStringLiteral("Zeile"));
    // The spin box shows its special text at its minimum, so 0 reads as "alle" or "ganzer Plan"
    // and means no row filter throughout this class.
    m_row->setRange(0, PlanTable::DefaultRowCount - 1);
    m_row->setSpecialValueText(rowSpecial);
    auto* rowLabel = new QLabel(QStringLiteral("&Zeile:"));
    rowLabel->setBuddy(m_row);
    auto* filters = new QHBoxLayout;
    filters->addWidget(rowLabel);
    filters->addWidget(m_row);
    connect(m_row, &QSpinBox::valueChanged, this, &HistoryWindow::refresh);
    if (userFilter) {
        m_user = new QLineEdit;
        m_user->setObjectName(QStringLiteral("edtHistoryUser"));
        m_user->setAccessibleName(QStringLiteral("Benutzer"));
        m_user->setPlaceholderText(QStringLiteral("alle"));
        auto* userLabel = new QLabel(QStringLiteral("&Benutzer:"));
        userLabel->setBuddy(m_user);
        filters->addWidget(userLabel);
        filters->addWidget(m_user, 1);
        // Typing alone does not read the history again; that waits until Enter is pressed or the
        // field loses the focus.
        connect(m_user, &QLineEdit::editingFinished, this, &HistoryWindow::refresh);
    }
    filters->addStretch();

    m_list = new QTableWidget;
    m_list->setObjectName(QStringLiteral("tblHistory"));
    m_list->setAccessibleName(QStringLiteral("Verlauf"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_state = new StatusLine;
    m_state->setObjectName(QStringLiteral("lblHistoryState"));
    m_state->setAccessibleDescription(QStringLiteral("Zustand des Verlaufs"));
    m_state->setWordWrap(true);

    auto* buttons = new QDialogButtonBox;
    m_restore =
        buttons->addButton(QStringLiteral("&Wiederherstellen"), QDialogButtonBox::ActionRole);
    m_restore->setObjectName(QStringLiteral("btnHistoryRestore"));
    m_restore->setEnabled(false);
    buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_restore, &QPushButton::clicked, this, &HistoryWindow::restoreChosen);
    // The right to write is asked again at each change of the selection, so the button follows the
    // state at that moment.
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool mayWrite = m_server ? m_server->mayWrite() : !m_store->isReadOnly();
        m_restore->setEnabled(mayWrite && !m_list->selectedItems().isEmpty());
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_state);
    layout->addWidget(buttons);
}

// Empties the table and the state line first, so that neither old rows nor an old message remain
// beside the new result. Columns are fitted last, once the texts are in.
void HistoryWindow::refresh() {
    m_list->clearContents();
    m_list->setRowCount(0);
    m_state->clear();
    if (m_server)
        showServerHistory();
    else
        showDailyCopies();
    m_list->resizeColumnsToContents();
}

void HistoryWindow::showServerHistory() {
    HistoryQuery query;
    if (m_row->value() > 0)
        query.row = m_row->value();
    query.user = m_user->text().trimmed();
    QString error;
    // The entries are kept in a member because restoreChosen() looks them up by table row. After
    // an error, whatever came back is still listed below the message.
    m_entries = m_server->history(query, &error);
    if (!error.isEmpty())
        m_state->setText(QStringLiteral("Der Verlauf ist nicht lesbar: %1").arg(error));
    m_list->setRowCount(static_cast<int>(m_entries.size()));
    for (int i = 0; i < m_entries.size(); ++i) {
        const HistoryEntry& entry = m_entries[i];
        m_list->setItem(i, 0, item(entry.time.toLocalTime().toString(TimeFormat)));
        m_list->setItem(i, 1, item(entry.user));
        m_list->setItem(i, 2, item(entry.pc()));
        m_list->setItem(i, 3, item(historyRowsText(entry)));
        m_list->setItem(i, 4, item(describeServerEntry(entry)));
    }
}

void HistoryWindow::showDailyCopies() {
    const DailyCopies copies(m_store->configFolder());
    m_copies = copies.list();
    if (m_copies.isEmpty())
        m_state->setText(QStringLiteral("Noch keine Sicherung: Das Programm legt an jedem Tag, an "
                                        "dem der Plan geändert wird, eine an (30 Tage lang)."));
    m_list->setRowCount(static_cast<int>(m_copies.size()));
    // All copies are read before the first row is filled, because changesOfDay() compares a copy
    // with its neighbour in this list. The list runs parallel to m_copies.
    QList<CopiedPlan> plans;
    for (const DailyCopy& copy : std::as_const(m_copies))
        plans.append(copies.read(copy));
    for (int i = 0; i < m_copies.size(); ++i) {
        const DailyCopy& copy = m_copies[i];
        QString content;
        if (m_row->value() > 0) {
            // The row is read relative to the plan's present base date. The first cell is shown; a
            // row that is missing or has no cells reads "(leer)".
            const std::optional<std::vector<QByteArray>> cells =
                copies.readRow(copy, m_row->value(), m_store->baseDate());
            content = cells && !cells->empty() ? QString::fromUtf8(cells->front())
                                               : QStringLiteral("(leer)");
        } else {
            const CopiedPlan& plan = plans[i];
            // A row counts as an order when its first cell has text; row 0 is left out.
            int orders = 0;
            for (int row = 1; row < plan.table.rowCount(); ++row)
                orders += plan.table.cell(0, row).isEmpty() ? 0 : 1;
            content = QStringLiteral("%1 Aufträge").arg(orders);
        }
        m_list->setItem(i, 0, item(copy.day.toString(DayFormat)));
        m_list->setItem(i, 1, item(copy.savedAt.toLocalTime().toString(TimeFormat)));
        m_list->setItem(i, 2, item(content));
        m_list->setItem(i, 3, item(changesOfDay(i, plans)));
    }
}

// Joins the restores noted for that day with the differences between its copy and the next state.
// Index 0 is compared with the present plan and a higher index with the one before it, which
// relies on the copies being listed newest first.
QString HistoryWindow::changesOfDay(int index, const QList<CopiedPlan>& plans) const {
    const int row = m_row->value();
    QStringList changes;
    for (const CopyRestore& restore :
         DailyCopies(m_store->configFolder()).restoresOf(m_copies[index])) {
        // A restore with row 0 concerned the whole plan and is shown under any filter. With the
        // filter on 5, restores of 5 and 0 stay and one of 7 is left out.
        if (row > 0 && restore.row != 0 && restore.row != row)
            continue;
        const QString stateOf = restore.stateOf.toLocalTime().toString(TimeFormat);
        changes << (restore.row > 0
                        ? QStringLiteral("Zeile %1 wiederhergestellt (Stand vom %2)")
                              .arg(restore.row)
                              .arg(stateOf)
                        : QStringLiteral("wiederhergestellt (Stand vom %1)").arg(stateOf));
    }
    const CopiedPlan& copy = plans[index];
    // A copy with problems cannot be compared, so only the restores are told. The same goes for a
    // next copy with problems.
    if (!copy.problems.isEmpty())
        return changes.join(QStringLiteral("; "));
    // The next state: the next day's copy, or the plan now.
    PlanTable before = copy.table;
    PlanTable after;
    QDate afterBase;
    std::optional<CalendarSettings> calendarAfter;
    if (index > 0) {
        const CopiedPlan& next = plans[index - 1];
        if (!next.problems.isEmpty())
            return changes.join(QStringLiteral("; "));
        after = next.table;
        afterBase = next.baseDate;
        calendarAfter = next.calendar;
    } else {
        after = m_store->table();
        afterBase = m_store->baseDate();
        calendarAfter = m_store->document().calendar();
    }
    // The plan may have rolled on in between: the days stand on the later base date.
    if (const qint64 rolled = copy.baseDate.daysTo(afterBase); rolled > 0)
        shiftDayCells(before, static_cast<int>(rolled));
    // The calendar belongs to the whole plan, so a row filter leaves it out, as does a state
    // without one.
    if (row == 0 && copy.calendar && calendarAfter)
        changes += describeCalendarChanges(*copy.calendar, *calendarAfter);
    if (const QString rows = describeRowChanges(before, after, row); !rows.isEmpty())
        changes << rows;
    return changes.join(QStringLiteral("; "));
}

void HistoryWindow::restoreChosen() {
    const QList<QTableWidgetItem*> chosen = m_list->selectedItems();
    if (chosen.isEmpty())
        return;
    const int index = chosen.constFirst()->row();
    if (m_server && index < m_entries.size())
        restoreServerEntry(m_entries[index]);
    else if (!m_server && index < m_copies.size())
        restoreCopy(m_copies[index]);
    // This must come after the restore, which works on a reference into the very list that
    // refresh() replaces. It also runs when the restore was refused.
    refresh();
}

void HistoryWindow::restoreServerEntry(const HistoryEntry& entry) {
    const QString time = entry.time.toLocalTime().toString(TimeFormat);
    if (entry.calendar) {
        RestoreEntryCommand restore(QStringLiteral("Kalender vom %1 wiederherstellen").arg(time),
                                    entry.calendar->before);
        // The mark has to stand while m_run carries out the command and is taken back right after,
        // so that later saves are not taken for restores.
        m_shared->setSavingRestore(true, 0, entry.calendar->version);
        m_run(restore);
        m_shared->setSavingRestore(false);
        return;
    }
    QString whyNot;
    // The change is worked out against the plan as it is now. When none is possible, whyNot holds
    // the reason and nothing is run.
    const std::optional<PlanChange> change = restoringChange(entry, m_server->plan(), &whyNot);
    if (!change) {
        m_messages.showError(whyNot);
        return;
    }
    const QString rows = historyRowsText(entry);
    RestoreEntryCommand restore(
        rows.isEmpty() ? QStringLiteral("Stand vom %1 wiederherstellen").arg(time)
                       : QStringLiteral("Zeile %1 vom %2 wiederherstellen").arg(rows, time),
        *change);
    // The server records it as what it is, a restore of that entry's state.
    m_shared->setSavingRestore(true, entry.version);
    m_run(restore);
    m_shared->setSavingRestore(false);
}

void HistoryWindow::restoreCopy(const DailyCopy& copy) {
    const DailyCopies copies(m_store->configFolder());
    const int chosenRow = m_row->value();
    const int rowCount = m_store->table().rowCount();
    RestoreRowsCommand::Rows rows;
    // With a chosen row the loop makes one pass; otherwise, with a rowCount of 10, it gathers rows
    // 1 to 9. The number of rows comes from the present plan, not from the copy.
    for (int row = chosenRow > 0 ? chosenRow : 1; row < rowCount; ++row) {
        // A row the copy does not have was free then.
        rows[row] =
            copies.readRow(copy, row, m_store->baseDate()).value_or(std::vector<QByteArray>());
        if (chosenRow > 0)
            break;
    }
    // Both stay empty when a single row is restored, since day width and calendar concern the
    // whole plan.
    std::optional<int> dayWidth;
    std::optional<CalendarSettings> calendar;
    if (chosenRow == 0) {
        const CopiedPlan plan = copies.read(copy);
        // A copy with problems ends a whole restore here, before anything has been run.
        if (!plan.problems.isEmpty()) {
            m_messages.showError(plan.problems.join(u'\n'));
            return;
        }
        if (plan.cellWidth > 0)
            dayWidth = plan.cellWidth;
        calendar = plan.calendar;
    }
    RestoreRowsCommand restore(
        chosenRow > 0 ? QStringLiteral("Zeile %1 aus der Sicherung vom %2 wiederherstellen")
                            .arg(chosenRow)
                            .arg(copy.day.toString(DayFormat))
                      : QStringLiteral("Plan aus der Sicherung vom %1 wiederherstellen")
                            .arg(copy.day.toString(DayFormat)),
        std::move(rows), dayWidth, calendar);
    // Comparing snapshots is how a restore that changed nothing is told from a real one. It needs
    // m_run to have applied the command by the time it returns.
    const PlanSnapshot before = m_store->document().snapshot();
    m_run(restore);
    if (m_store->document().snapshot() == before)
        return; // nothing put back (or refused): no restore to name
    // Records the time of the restore, when the copy was saved and the row, with 0 for the whole
    // plan; changesOfDay() reads such notes back. If noting fails, the plan stays restored and
    // only the message appears.
    const QString problem = copies.noteRestore(
        m_store->timeline().today(), {QDateTime::currentDateTime(), copy.savedAt, chosenRow});
    if (!problem.isEmpty())
        m_messages.showError(problem);
}

} // namespace korvelund
