/*
 * Turns archive writes into the JSON text the server's statements take, and reads an archive entry
 * back from its JSON object. Both directions rely on the same key names and on paired helpers for
 * dates and bytes, so a key or encoding changed in one must change in the other. The version and
 * position written out are not read back.
 */
#include "archiverows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvelund {

namespace {

// An invalid date becomes JSON null, which dateOf turns back into an invalid date, since
// toString() of a null value is empty.
QJsonValue dateValue(QDate date) {
    return date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

// Hex keeps bytes that are not valid UTF-8 intact in the JSON text: the bytes 4B FC become "4bfc".
QJsonValue bytesValue(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex());
}

QByteArray bytesOf(const QJsonValue& value) {
    return QByteArray::fromHex(value.toString().toLatin1());
}

QDate dateOf(const QJsonValue& value) {
    return QDate::fromString(value.toString(), Qt::ISODate);
}

} // namespace

QString archiveJson(const std::map<OrderId, ArchiveEntryWrite>& writes) {
    QJsonArray entries;
    for (const auto& [id, write] : writes) {
        QJsonObject entry;
        entry.insert(QStringLiteral("order_id"), id);
        entry.insert(QStringLiteral("version"), write.expectedVersion);
        entry.insert(QStringLiteral("position"), write.entry.position);
        // An order brought back keeps its last entry's values; only its
        // day in the archive goes.
        if (const std::optional<ArchivedOrder>& archived = write.entry.archived) {
            const PlanOrder& order = archived->order;
            entry.insert(QStringLiteral("group_name"), bytesValue(order.group));
            entry.insert(QStringLiteral("order_name"), bytesValue(order.name));
            entry.insert(QStringLiteral("first_day"), dateValue(order.firstDay));
            entry.insert(QStringLiteral("duration"), order.duration);
            entry.insert(QStringLiteral("color"), bytesValue(order.colorCode));
            entry.insert(QStringLiteral("progress"), order.progress);
            entry.insert(QStringLiteral("due_date"), dateValue(order.dueDate));
            entry.insert(QStringLiteral("archived_on"), dateValue(archived->archivedOn));
        } else {
            entry.insert(QStringLiteral("archived_on"), QJsonValue(QJsonValue::Null));
        }
        entries.append(entry);
    }
    return QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

std::optional<ArchivedOrder> archivedFromJson(OrderId id, const QString& json) {
    const QJsonObject entry = QJsonDocument::fromJson(json.toUtf8()).object();
    const QDate archivedOn = dateOf(entry.value(QStringLiteral("archived_on")));
    // An empty or malformed text parses to an empty object, so its day is invalid here just as
    // with an explicit null.
    if (!archivedOn.isValid())
        return std::nullopt;
    ArchivedOrder archived;
    archived.archivedOn = archivedOn;
    PlanOrder& order = archived.order;
    order.id = id;
    order.group = bytesOf(entry.value(QStringLiteral("group_name")));
    order.name = bytesOf(entry.value(QStringLiteral("order_name")));
    order.firstDay = dateOf(entry.value(QStringLiteral("first_day")));
    // toInt() gives 0 for a missing or non-numeric value, so such an entry still loads.
    order.duration = entry.value(QStringLiteral("duration")).toInt();
    order.colorCode = bytesOf(entry.value(QStringLiteral("color")));
    order.progress = entry.value(QStringLiteral("progress")).toInt();
    order.dueDate = dateOf(entry.value(QStringLiteral("due_date")));
    return archived;
}

} // namespace korvelund
