#include "orderdateedit.h"

namespace korvelund {

OrderDateEdit::OrderDateEdit(const QString& displayFormat, QWidget* parent)
    : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(displayFormat);
    setDateRange(QDate(1752, 10, 1), QDate(9999, 12, 31));
}

bool OrderDateEdit::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}

} // namespace korvelund
