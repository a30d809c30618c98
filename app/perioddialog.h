#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;

namespace korvelund {

// "Zeitraum": the first and the last day a picture of the plan shows (the
// print, the PDF, the PNG). It proposes the days on screen; "Sichtbare Tage"
// and "Alle Aufträge" (the orders' span) fill the fields again. The days lie
// within the plan's; the last day is never before the first.
class PeriodDialog : public QDialog {
    Q_OBJECT
public:
    struct Days {
        QDate first;
        QDate last;
    };

    PeriodDialog(const QString& title, Days shown, Days orders, Days plan,
                 QWidget* parent = nullptr);

    Days days() const { return {first(), last()}; }
    QDate first() const;
    QDate last() const;
    void setDays(Days days);

private:
    QDateEdit* m_first;
    QDateEdit* m_last;
};

} // namespace korvelund
