/*
 * Lets the user pick which order another one follows and with what lag. The constructor lists the
 * table's occupied rows except the successor's own and stores the order's id in each list item.
 * predecessor() and lagDays() read the choice straight from the widgets, so they give the final
 * values once the dialog is accepted.
 */
#include "predecessordialog.h"

#include "orderlabel.h"
#include "plantable.h"
#include "setpredecessorcommand.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvelund {

PredecessorDialog::PredecessorDialog(const PlanTable& table, OrderId successor, QWidget* parent)
    : QDialog(parent)
    , m_orders(new QListWidget)
    , m_lag(new QSpinBox) {
    setObjectName(QStringLiteral("dlgPredecessor"));
    setWindowTitle(QStringLiteral("Vorgänger festlegen"));
    setAccessibleName(windowTitle());
    const int row = table.rowOfOrder(successor);
    // A row below 1 holds no order; the title then gets an empty label.
    const QByteArray own = row >= 1 ? table.cell(0, row) : QByteArray();

    m_orders->setObjectName(QStringLiteral("lstPredecessors"));
    m_orders->setAccessibleName(QStringLiteral("Vorgänger"));
    for (int other = 1; other < table.rowCount(); ++other) {
        const OrderId id = table.orderId(other);
        if (id == 0 || id == successor || table.isFreeRow(other))
            continue;
        auto* item = new QListWidgetItem(QString::fromUtf8(table.cell(0, other)), m_orders);
        // The item's place does not give the table row: with orders in rows 1, 2 and 3 and the
        // successor in row 2, the second item is row 3. So the id travels with the item.
        item->setData(Qt::UserRole, id);
    }
    if (m_orders->count() > 0)
        m_orders->setCurrentRow(0);
    m_lag->setObjectName(QStringLiteral("spnLag"));
    m_lag->setAccessibleName(QStringLiteral("Verzögerung in Arbeitstagen"));
    m_lag->setRange(0, SetPredecessorCommand::MaxLagDays);

    auto* title = new QLabel(QStringLiteral("„%1“ folgt auf:")
                                 .arg(QString::fromUtf8(labelGroup(own) + '|' + labelName(own))));
    title->setBuddy(m_orders);
    auto* lag = new QFormLayout;
    auto* lagCaption = new QLabel(QStringLiteral("&Verzögerung in Arbeitstagen:"));
    lagCaption->setBuddy(m_lag);
    lag->addRow(lagCaption, m_lag);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Festlegen"));
    // With no other order there is nothing to take, so only cancelling is left.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(m_orders->count() > 0);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating an item, as with Enter or a double click, takes it at once, along with the lag as
    // it stands.
    connect(m_orders, &QListWidget::itemActivated, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_orders, 1);
    layout->addLayout(lag);
    layout->addWidget(buttons);
    m_orders->setFocus();
}

// 0 cannot be mistaken for an order: the constructor skips rows with that id.
OrderId PredecessorDialog::predecessor() const {
    const QListWidgetItem* item = m_orders->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int PredecessorDialog::lagDays() const {
    return m_lag->value();
}

} // namespace korvelund
