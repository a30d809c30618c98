#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QSpinBox;

namespace korvelund {

// "Fertig und Liefertermin": how far along one order is (0 to 100 %) and its
// due date, or none. It only asks: the owner runs what it was told as one
// step. All by keyboard: the percent field has the focus, Tab goes on to the
// due date's box and field, Enter takes the values, Escape none.
class OrderStatusDialog : public QDialog {
    Q_OBJECT
public:
    // `order` names the order in the title line; `suggestedDueDate` is what
    // the date field offers while there is no due date.
    OrderStatusDialog(const QString& order, int progress, QDate dueDate, QDate suggestedDueDate,
                      QWidget* parent = nullptr);

    int progress() const;
    // Invalid: no due date.
    QDate dueDate() const;

private:
    QSpinBox* m_progress;
    QCheckBox* m_hasDueDate;
    QDateEdit* m_dueDate;
};

} // namespace korvelund
