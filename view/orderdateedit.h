#pragma once

#include <QDateEdit>

namespace korvelund {

// The order's start date: date only, a calendar pop-up, the plan's date text
// form, 1 October 1752 to 31 December 9999. Tab leaves the field like any
// other field (QDateEdit would step through day, month and year first), so
// tabbing out applies the order.
class OrderDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit OrderDateEdit(const QString& displayFormat, QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace korvelund
