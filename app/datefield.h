#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

namespace korvelund {

// The date field of the dialogs that ask for a day (a due date, the first
// and last day of a print): a QDateEdit as "dd.MM.yyyy" with a calendar to
// open, named for tests and screen readers. The one place such a field is
// made, so that another kind of field takes over everywhere at once.
QDateEdit* createDateField(const char* objectName, const QString& accessibleName, QDate date,
                           QWidget* parent = nullptr);

} // namespace korvelund
