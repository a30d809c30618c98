#pragma once

#include "orderattributes.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <map>

namespace korvelund {

// What is known of orders as the server's statements carry it: a JSON array
// for a write (korvelund.order_attributes' columns, one object per order,
// with the version the write expects), and the columns of a read back.
struct AttributeWrite {
    OrderAttributes attributes; // empty: nothing known any more
    qint64 expectedVersion = 0; // 0: the server knows nothing of the order yet
};
QString attributesJson(const std::map<OrderId, AttributeWrite>& writes);

// The attributes of one row read from the server: progress, due date (NULL:
// none), and the predecessors and their lags as comma-separated numbers.
OrderAttributes attributesFromColumns(const QVariant& progress, const QVariant& dueDate,
                                      const QString& predecessors, const QString& lagDays);

} // namespace korvelund
