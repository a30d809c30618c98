/*
 * Translates what is known of orders between the program's structs and the server's forms: a
 * compact JSON array on the way out, column values on the way in. Predecessor links travel as two
 * parallel lists, ids and lags, matched by position in both directions.
 */
#include "attributerows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace korvelund {

QString attributesJson(const std::map<OrderId, AttributeWrite>& writes) {
    QJsonArray orders;
    for (const auto& [id, write] : writes) {
        // Both arrays grow together, so entry i of one belongs to entry i of the other; without
        // links both go out empty rather than being left out.
        QJsonArray predecessors;
        QJsonArray lags;
        for (const OrderLink& link : write.attributes.predecessors) {
            predecessors.append(link.predecessor);
            lags.append(link.lagDays);
        }
        QJsonObject order;
        order.insert(QStringLiteral("order_id"), id);
        order.insert(QStringLiteral("version"), write.expectedVersion);
        order.insert(QStringLiteral("progress"), write.attributes.progress);
        order.insert(QStringLiteral("due_date"),
                     write.attributes.dueDate.isValid()
                         ? QJsonValue(write.attributes.dueDate.toString(Qt::ISODate))
                         : QJsonValue(QJsonValue::Null));
        order.insert(QStringLiteral("predecessors"), predecessors);
        order.insert(QStringLiteral("lag_days"), lags);
        orders.append(order);
    }
    return QString::fromUtf8(QJsonDocument(orders).toJson(QJsonDocument::Compact));
}

OrderAttributes attributesFromColumns(const QVariant& progress, const QVariant& dueDate,
                                      const QString& predecessors, const QString& lagDays) {
    OrderAttributes attributes;
    attributes.progress = progress.toInt();
    if (!dueDate.isNull())
        attributes.dueDate = dueDate.toDate();
    const QStringList ids = predecessors.split(u',', Qt::SkipEmptyParts);
    const QStringList lags = lagDays.split(u',', Qt::SkipEmptyParts);
    // The ids decide how many links there are: "12,15" with lags "2" gives predecessor 12 a lag of
    // 2 and predecessor 15 a lag of 0.
    for (qsizetype i = 0; i < ids.size(); ++i)
        attributes.predecessors.append({ids[i].toInt(), i < lags.size() ? lags[i].toInt() : 0});
    return attributes;
}

} // namespace korvelund
