#pragma once

#include "anchoredpanel.h"
#include "orderfields.h"
#include "outcome.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvelund {

class DateField;
class OrderColorBox;
class PlanTable;
class UpDownButtons;

// The panel below the plan: the five fields of the order under the cursor
// (start, duration, name, colour, group) and the buttons that add, delete
// and tell about the program. Its controls carry their layout names as
// object names.
class OrderPanel : public AnchoredPanel {
    Q_OBJECT
public:
    explicit OrderPanel(const QString& dateFormat, QWidget* parent = nullptr);

    OrderFields fields() const;
    // Shows the fields; a start date that is no date and a colour that is no
    // item leave their field as it is.
    void showFields(const OrderFields& fields);
    // Shows the order of plan row `row`; what was read before a cell that
    // is no number still reaches the fields.
    Outcome showOrder(const PlanTable& table, int row, QDate baseDate);
    // The fields as last shown for the cursor row (by showOrder or
    // showNewOrder): on a free row, what the user has not changed.
    const OrderFields& shownFields() const { return m_shown; }
    // Shows the fields of an order about to be typed in on a free row.
    void showNewOrder(const OrderFields& fields);
    // Another duration and colour for that order (its group's), shown as
    // if they had been there from the start.
    void showNewOrderDefaults(const QString& duration, int colorIndex);
    // Puts what the order of `row` holds for `field` back into it (Escape);
    // on a free row, what was shown there.
    Outcome restoreField(QWidget* field, const PlanTable& table, int row, QDate baseDate);
    // The name, or the group and the name, as a command left them.
    void showName(const QString& name);
    void showGroupAndName(const OrderFields& fields);
    // What leaving the group or the name field does to its text.
    void cleanGroupField();
    void cleanNameField();
    // The fields were applied: what was typed in them is no longer theirs
    // to undo, so that Ctrl+Z undoes the step made of it.
    void forgetTyping();
    void setStartDate(QDate date);

    // The five fields, each a widget the user leaves.
    QList<QWidget*> fieldWidgets() const;
    QWidget* groupField() const;
    QWidget* nameField() const;
    QWidget* startField() const;
    QWidget* durationField() const;
    QWidget* colorField() const;
    // True while one of the fields has this window's focus (also while
    // another window is active).
    bool isEditing() const;

    QPushButton* addButton() const { return btnNewOrder; }
    QPushButton* deleteButton() const { return btnDelOrder; }
    QPushButton* infoButton() const { return btnViewInfo; }
    // Its controls in tab order.
    QList<QWidget*> tabOrder() const;
    void setEditingEnabled(bool enabled);

private:
    QLabel* lblOrderStart;
    DateField* dtpOrderStart;
    QLabel* lblOrderDuration;
    QLineEdit* edtOrderDuration;
    UpDownButtons* udwOrderDuration;
    QLabel* lblOrderName;
    QLineEdit* edtOrderName;
    QLabel* lblOrderColor;
    OrderColorBox* cbxOrderColor;
    QLabel* lblOrderPlace;
    QLineEdit* edtOrderKind;
    QPushButton* btnNewOrder;
    QPushButton* btnDelOrder;
    QPushButton* btnViewInfo;
    OrderFields m_shown;
};

} // namespace korvelund
