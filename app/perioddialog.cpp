/*
 * Asks for the first and last day of a span, both held within the plan's days. The constructor
 * fills two date fields, then links them so that moving one past the other drags the other along.
 * The two extra buttons refill both fields through setDays() and leave the dialog open; the caller
 * reads first() and last() once it is accepted.
 */
#include "perioddialog.h"

#include "datefield.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelund {

PeriodDialog::PeriodDialog(const QString& title, Days shown, Days orders, Days plan,
                           QWidget* parent)
    : QDialog(parent)
    , m_first(createDateField("dtpPeriodFirst", QStringLiteral("Erster Tag"), shown.first))
    , m_last(createDateField("dtpPeriodLast", QStringLiteral("Letzter Tag"), shown.last)) {
    setObjectName(QStringLiteral("dlgPeriod"));
    setWindowTitle(title);
    setAccessibleName(QStringLiteral("Zeitraum"));
    // The range comes before the dates: a date field holds what it is given to its range, so a day
    // outside the plan ends up on its edge.
    for (QDateEdit* field : {m_first, m_last})
        field->setDateRange(plan.first, plan.last);
    setDays(shown);
    // The last day follows the first, never the other way round.
    connect(m_first, &QDateEdit::dateChanged, this, [this](QDate first) {
        if (m_last->date() < first)
            m_last->setDate(first);
    });
    // Ends after one bounce: with 10 to 20 June, a last day of 5 June sets the first to 5 June,
    // whose own handler finds the two equal and does nothing.
    connect(m_last, &QDateEdit::dateChanged, this, [this](QDate last) {
        if (m_first->date() > last)
            m_first->setDate(last);
    });

    auto* fields = new QFormLayout;
    auto* firstCaption = new QLabel(QStringLiteral("&Erster Tag:"));
    firstCaption->setBuddy(m_first);
    auto* lastCaption = new QLabel(QStringLiteral("&Letzter Tag:"));
    lastCaption->setBuddy(m_last);
    fields->addRow(firstCaption, m_first);
    fields->addRow(lastCaption, m_last);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QPushButton* onScreen =
        buttons->addButton(QStringLiteral("&Sichtbare Tage"), QDialogButtonBox::ResetRole);
    onScreen->setObjectName(QStringLiteral("btnPeriodShown"));
    QPushButton* allOrders =
        buttons->addButton(QStringLiteral("&Alle Aufträge"), QDialogButtonBox::ResetRole);
    allOrders->setObjectName(QStringLiteral("btnPeriodOrders"));
    // Enter must take the days, not refill them, so these buttons never become the dialog's
    // default.
    for (QPushButton* button : {onScreen, allOrders})
        button->setAutoDefault(false);
    // Captured by value: the button brings back the days the dialog was opened with, whatever the
    // fields hold by then.
    connect(onScreen, &QPushButton::clicked, this, [this, shown] { setDays(shown); });
    connect(allOrders, &QPushButton::clicked, this, [this, orders] { setDays(orders); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Welche Tage zeigt der Plan?")));
    layout->addLayout(fields);
    layout->addWidget(buttons);
    m_first->setFocus(Qt::OtherFocusReason);
}

QDate PeriodDialog::first() const {
    return m_first->date();
}

QDate PeriodDialog::last() const {
    return m_last->date();
}

void PeriodDialog::setDays(Days days) {
    // A first day past the last moves the last along; the last then fits.
    m_first->setDate(days.first);
    m_last->setDate(days.last);
}

} // namespace korvelund
