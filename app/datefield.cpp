/*
 * Makes and sets up one date editor; `parent` owns it when given, otherwise the caller does until
 * a layout or widget takes it over.
 */
#include "datefield.h"

#include <QDateEdit>

namespace korvelund {

QDateEdit* createDateField(const char* objectName, const QString& accessibleName, QDate date,
                           QWidget* parent) {
    auto* field = new QDateEdit(date, parent);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAccessibleName(accessibleName);
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    field->setCalendarPopup(true);
    return field;
}

} // namespace korvelund
