#pragma once

#include "orderid.h"

#include <QDialog>

class QListWidget;
class QSpinBox;

namespace korvelund {

class PlanTable;

// "Vorgänger festlegen": the plan's other orders to choose the one the order
// follows, and the lag in working days. Keyboard throughout: the arrows pick
// an order, Tab reaches the lag, Enter takes both, Escape nothing.
class PredecessorDialog : public QDialog {
    Q_OBJECT
public:
    PredecessorDialog(const PlanTable& table, OrderId successor, QWidget* parent = nullptr);

    // The order chosen (0: none), and the lag.
    OrderId predecessor() const;
    int lagDays() const;

private:
    QListWidget* m_orders;
    QSpinBox* m_lag;
};

} // namespace korvelund
