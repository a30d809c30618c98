/*
 * Asks for an order's progress in percent and an optional due date. The check box decides whether
 * there is a date: it enables the date field and makes dueDate() return either that field's date
 * or a null one. Nothing is stored here, so the caller has to read both values, and only after the
 * dialog was accepted.
 */
#include "orderstatusdialog.h"

#include "datefield.h"
#include "orderattributes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvelund {

// Without a due date the field already holds the suggestion, but disabled and unticked, so it
// counts only once the user ticks the box.
OrderStatusDialog::OrderStatusDialog(const QString& order, int progress, QDate dueDate,
                                     QDate suggestedDueDate, QWidget* parent)
    : QDialog(parent)
    , m_progress(new QSpinBox)
    , m_hasDueDate(new QCheckBox(QStringLiteral("&Liefertermin:")))
    , m_dueDate(createDateField("dtpDueDate", QStringLiteral("Liefertermin"),
                                dueDate.isValid() ? dueDate : suggestedDueDate)) {
    setObjectName(QStringLiteral("dlgOrderStatus"));
    setWindowTitle(QStringLiteral("Fertig und Liefertermin"));
    setAccessibleName(windowTitle());

    auto* name = new QLabel(order);
    name->setObjectName(QStringLiteral("lblStatusOrder"));
    // An order's name may contain angle brackets, which the label could otherwise take for markup.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);

    m_progress->setObjectName(QStringLiteral("spnProgress"));
    m_progress->setAccessibleName(QStringLiteral("Fertig"));
    // The range comes before the value: a spin box ends at 99 by default and would cut 100 down to
    // 99.
    m_progress->setRange(0, OrderAttributes::MaxProgress);
    m_progress->setSingleStep(10);
    m_progress->setSuffix(QStringLiteral(" %"));
    m_progress->setValue(progress);

    m_hasDueDate->setObjectName(QStringLiteral("chkDueDate"));
    m_hasDueDate->setChecked(dueDate.isValid());
    // Set by hand, since the connection below does not exist yet and an unticked box left unticked
    // would not signal anyway.
    m_dueDate->setEnabled(dueDate.isValid());
    connect(m_hasDueDate, &QCheckBox::toggled, m_dueDate, &QWidget::setEnabled);

    auto* fields = new QFormLayout;
    auto* progressCaption = new QLabel(QStringLiteral("&Fertig:"));
    progressCaption->setBuddy(m_progress);
    fields->addRow(progressCaption, m_progress);
    fields->addRow(m_hasDueDate, m_dueDate);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // The order is set after the layouts have put the widgets into this window, as Qt expects both
    // widgets of a pair in the same one.
    setTabOrder(m_progress, m_hasDueDate);
    setTabOrder(m_hasDueDate, m_dueDate);
    m_progress->setFocus(Qt::OtherFocusReason);
    m_progress->selectAll();
}

int OrderStatusDialog::progress() const {
    return m_progress->value();
}

QDate OrderStatusDialog::dueDate() const {
    return m_hasDueDate->isChecked() ? m_dueDate->date() : QDate();
}

} // namespace korvelund
