#include "serverhistory.h"

#include "archiverows.h"
#include "attributerows.h"
#include "sqlstatement.h"

#include <QHash>

namespace korvelund {

ServerHistory::ServerHistory(QSqlDatabase& db, int planId, bool archive)
    : m_db(db)
    , m_planId(planId)
    , m_archive(archive) {}

QList<HistoryEntry> ServerHistory::read(const HistoryQuery& query) {
    QString sql = QStringLiteral("SELECT c.version, c.changed_at, c.db_user, c.application, "
                                 "host(c.client_address), c.kind, c.old_base_date, c.base_date, "
                                 "c.old_day_width, c.day_width FROM korvelund.plan_changes c "
                                 "WHERE c.plan_id = ?");
    if (!query.user.isEmpty())
        sql += QStringLiteral(" AND c.db_user = ?");
    if (query.row)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM korvelund.plan_change_rows r WHERE "
                              "r.plan_id = c.plan_id AND r.version = c.version AND r.row_no = ?)");
    sql += QStringLiteral(" ORDER BY c.version DESC LIMIT ?");
    SqlStatement select(m_db, sql);
    select.bind(m_planId);
    if (!query.user.isEmpty())
        select.bind(query.user);
    if (query.row)
        select.bind(*query.row);
    select.bind(std::max(0, query.limit));
    select.run();
    QList<HistoryEntry> entries;
    while (select.next()) {
        HistoryEntry entry;
        entry.version = select.value(0).toLongLong();
        entry.time = select.value(1).toDateTime();
        entry.user = select.value(2).toString();
        entry.application = select.value(3).toString();
        entry.clientAddress = select.value(4).toString();
        entry.kind = changeKindFromName(select.value(5).toString());
        entry.oldBaseDate = select.value(6).toDate();
        entry.baseDate = select.value(7).toDate();
        entry.oldDayWidth = select.value(8).toInt();
        entry.dayWidth = select.value(9).toInt();
        entries.append(entry);
    }
    readRows(entries);
    return entries;
}

void ServerHistory::readRows(QList<HistoryEntry>& entries) {
    if (entries.isEmpty())
        return;
    QString sql = QStringLiteral("SELECT version, row_no, old_label, old_day_cells, label, "
                                 "day_cells, coalesce(old_order_id, 0), coalesce(order_id, 0) "
                                 "FROM korvelund.plan_change_rows WHERE plan_id = ? "
                                 "AND version IN (");
    for (qsizetype i = 0; i < entries.size(); ++i)
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    sql += QStringLiteral(") ORDER BY version, row_no");
    SqlStatement select(m_db, sql);
    select.bind(m_planId);
    QHash<qint64, HistoryEntry*> byVersion;
    for (HistoryEntry& entry : entries) {
        select.bind(entry.version);
        byVersion.insert(entry.version, &entry);
    }
    select.run();
    while (select.next()) {
        HistoryEntry* entry = byVersion.value(select.value(0).toLongLong());
        if (!entry)
            continue;
        HistoryRow row;
        row.row = select.value(1).toInt();
        row.oldLabel = select.value(2).toByteArray();
        row.oldDayCells = select.value(3).toByteArray();
        row.label = select.value(4).toByteArray();
        row.dayCells = select.value(5).toByteArray();
        row.oldOrderId = select.value(6).toInt();
        row.orderId = select.value(7).toInt();
        entry->rows.append(row);
    }
    readAttributes(entries);
}

void ServerHistory::readAttributes(QList<HistoryEntry>& entries) {
    QString sql = QStringLiteral(
        "SELECT version, order_id, old_progress, old_due_date, "
        "array_to_string(old_predecessors, ','), array_to_string(old_lag_days, ','), progress, "
        "due_date, array_to_string(predecessors, ','), array_to_string(lag_days, ',') "
        "FROM korvelund.plan_change_attributes WHERE plan_id = ? AND version IN (");
    for (qsizetype i = 0; i < entries.size(); ++i)
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    sql += QStringLiteral(") ORDER BY version, order_id");
    SqlStatement select(m_db, sql);
    select.bind(m_planId);
    QHash<qint64, HistoryEntry*> byVersion;
    for (HistoryEntry& entry : entries) {
        select.bind(entry.version);
        byVersion.insert(entry.version, &entry);
    }
    select.run();
    while (select.next()) {
        HistoryEntry* entry = byVersion.value(select.value(0).toLongLong());
        if (!entry)
            continue;
        HistoryAttributes known;
        known.orderId = select.value(1).toInt();
        known.before =
            attributesFromColumns(select.value(2), select.value(3), select.value(4).toString(),
                                  select.value(5).toString());
        known.after = attributesFromColumns(select.value(6), select.value(7),
                                            select.value(8).toString(), select.value(9).toString());
        entry->attributes.append(known);
    }
    if (m_archive)
        readArchive(entries);
}

void ServerHistory::readArchive(QList<HistoryEntry>& entries) {
    QString sql = QStringLiteral("SELECT version, order_id, CAST(old_entry AS text), "
                                 "CAST(entry AS text) FROM korvelund.plan_change_archive "
                                 "WHERE plan_id = ? AND version IN (");
    for (qsizetype i = 0; i < entries.size(); ++i)
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    sql += QStringLiteral(") ORDER BY version, order_id");
    SqlStatement select(m_db, sql);
    select.bind(m_planId);
    QHash<qint64, HistoryEntry*> byVersion;
    for (HistoryEntry& entry : entries) {
        select.bind(entry.version);
        byVersion.insert(entry.version, &entry);
    }
    select.run();
    while (select.next()) {
        HistoryEntry* entry = byVersion.value(select.value(0).toLongLong());
        if (!entry)
            continue;
        HistoryArchived archived;
        archived.orderId = select.value(1).toInt();
        archived.before = archivedFromJson(archived.orderId, select.value(2).toString());
        archived.after = archivedFromJson(archived.orderId, select.value(3).toString());
        entry->archive.append(archived);
    }
}

} // namespace korvelund
