/*
 * Lists archived orders in a table that is rebuilt from the dialog's own copy of the archive
 * whenever the owner passes a new one or the search text changes. The cells carry the order's
 * number, which is how a selected row is turned back into an order. Bringing one back is only
 * asked for by a signal; the table changes when the owner answers with showArchive. The button
 * follows two things, the selection and the editable flag, and both lead to updateButtons.
 */
#include "archivedialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvelund {

namespace {

// An invalid date becomes an empty text, so a date that is not set leaves its cell blank.
QString dateText(QDate date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

ArchiveDialog::ArchiveDialog(QWidget* parent)
    : QDialog(parent)
    , m_search(new QLineEdit)
    , m_table(new QTableWidget(0, 8))
    , m_restore(new QPushButton(QStringLiteral("&Zurückholen"))) {
    setObjectName(QStringLiteral("dlgArchive"));
    setWindowTitle(QStringLiteral("Archiv"));
    setAccessibleName(windowTitle());

    m_search->setObjectName(QStringLiteral("edtArchiveSearch"));
    m_search->setAccessibleName(QStringLiteral("Suchen"));
    m_search->setPlaceholderText(QStringLiteral("Name, Gruppe oder Nr."));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &ArchiveDialog::fill);
    auto* searchCaption = new QLabel(QStringLiteral("&Suchen:"));
    searchCaption->setBuddy(m_search);

    m_table->setObjectName(QStringLiteral("tblArchive"));
    m_table->setAccessibleName(QStringLiteral("Archivierte Aufträge"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Nr."), QStringLiteral("Gruppe"), QStringLiteral("Auftrag"),
         QStringLiteral("Erster Tag"), QStringLiteral("Letzter Tag"), QStringLiteral("Fertig"),
         QStringLiteral("Liefertermin"), QStringLiteral("Archiviert")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumSize(640, 240);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &ArchiveDialog::updateButtons);
    // Activating a row goes through the button, so the same enabled state and the same handler
    // apply to both ways.
    connect(m_table, &QTableWidget::cellActivated, this, [this] {
        if (m_restore->isEnabled())
            m_restore->click();
    });

    m_restore->setObjectName(QStringLiteral("btnArchiveRestore"));
    m_restore->setAccessibleName(QStringLiteral("Zurückholen"));
    // Without this, Enter in the search line could press the button, as push buttons in a dialog
    // are auto-default.
    m_restore->setAutoDefault(false);
    connect(m_restore, &QPushButton::clicked, this, [this] {
        if (const OrderId id = selectedOrder(); id != 0)
            Q_EMIT restoreRequested(id);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    buttons->addButton(m_restore, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* search = new QHBoxLayout;
    search->addWidget(searchCaption);
    search->addWidget(m_search, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    // The table has no rows yet, so the button starts disabled even though m_editable starts true.
    updateButtons();
}

void ArchiveDialog::showArchive(const OrderArchive& archive) {
    // The copy must be in place before fill, whose search results are indexes into m_archive.
    m_archive = archive;
    fill();
}

void ArchiveDialog::setEditable(bool editable) {
    m_editable = editable;
    updateButtons();
}

// A selected row yields several items, one per cell; the number is read from the row's first
// column. Without a selection the result is 0.
OrderId ArchiveDialog::selectedOrder() const {
    const QList<QTableWidgetItem*> selected = m_table->selectedItems();
    return selected.isEmpty()
               ? 0
               : m_table->item(selected.first()->row(), 0)->data(Qt::UserRole).toInt();
}

void ArchiveDialog::fill() {
    // Read before the table is emptied, and kept as an order number because a search or a changed
    // archive moves rows.
    const OrderId selected = selectedOrder();
    QList<qsizetype> found = findArchived(m_archive, m_search->text());
    std::reverse(found.begin(), found.end()); // the latest archived first
    // Going through 0 rows drops the old items and their selection; otherwise a selected row could
    // stay selected while showing another order.
    m_table->setRowCount(0);
    m_table->setRowCount(static_cast<int>(found.size()));
    for (int row = 0; row < static_cast<int>(found.size()); ++row) {
        const ArchivedOrder& archived = m_archive[found[row]];
        const PlanOrder& order = archived.order;
        // The texts must stay in the order of the header labels set in the constructor. The last
        // day is worked out only for a duration above 0.
        const QStringList texts{
            QString::number(order.id),
            QString::fromUtf8(order.group),
            QString::fromUtf8(order.name),
            dateText(order.firstDay),
            order.duration > 0 ? dateText(order.lastDay()) : QString(),
            QStringLiteral("%1 %").arg(order.progress),
            dateText(order.dueDate),
            dateText(archived.archivedOn),
        };
        for (int column = 0; column < static_cast<int>(texts.size()); ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setData(Qt::UserRole, order.id);
            m_table->setItem(row, column, item);
        }
        if (order.id == selected)
            m_table->selectRow(row);
    }
    // If the order selected before is no longer listed, the top row takes its place. An empty
    // result leaves nothing selected, and updateButtons then disables the button.
    if (m_table->selectedItems().isEmpty() && m_table->rowCount() > 0)
        m_table->selectRow(0);
    updateButtons();
}

void ArchiveDialog::updateButtons() {
    m_restore->setEnabled(m_editable && selectedOrder() != 0);
}

} // namespace korvelund
