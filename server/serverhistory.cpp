/*
 * Reads a plan's history, newest first, from the tables in which the schema korvelund records
 * changes. read() fetches the plan changes, readRows() adds to each the rows, attributes and
 * archive entries it touched, and readCalendar() supplies the calendar writes, which are then
 * merged in by time. Details are matched to entries by plan version, so they have to be read
 * before the merge. The two flags of the constructor decide whether the archive table and the
 * calendar's table and columns are asked for at all.
 */
#include "serverhistory.h"

#include "archiverows.h"
#include "attributerows.h"
#include "calendartext.h"
#include "sqlstatement.h"

#include <QHash>

namespace korvelund {

namespace {

// What every history table records of a change, in this order from column
// `first`: the plan version, when, who, the client's name, where from, the kind.
HistoryEntry recordedChange(const SqlStatement& select, int first) {
    // read() passes 0. readCalendar() passes 1, because its column 0 is the calendar's own
    // version, so entry.version is the plan version there too. A change without a client address
    // gets an empty string.
    HistoryEntry entry;
    entry.version = select.value(first).toLongLong();
    entry.time = select.value(first + 1).toDateTime();
    entry.user = select.value(first + 2).toString();
    entry.application = select.value(first + 3).toString();
    entry.clientAddress = select.value(first + 4).toString();
    entry.kind = changeKindFromName(select.value(first + 5).toString());
    return entry;
}

} // namespace

ServerHistory::ServerHistory(QSqlDatabase& db, int planId, bool archive, bool calendar)
    : m_db(db)
    , m_planId(planId)
    , m_archive(archive)
    , m_calendar(calendar) {}

QList<HistoryEntry> ServerHistory::read(const HistoryQuery& query) {
    // Without the calendar, two NULLs hold the places of columns 10 and 11, so the code below
    // reads the same positions either way and gets 0 and an invalid time.
    QString sql = QStringLiteral("SELECT c.version, c.changed_at, c.db_user, c.application, "
                                 "host(c.client_address), c.kind, c.old_base_date, c.base_date, "
                                 "c.old_day_width, c.day_width, %1 FROM korvelund.plan_changes c "
                                 "WHERE c.plan_id = ?")
                      .arg(m_calendar ? QStringLiteral("c.restored_version, c.restored_at")
                                      : QStringLiteral("NULL, NULL"));
    if (!query.user.isEmpty())
        sql += QStringLiteral(" AND c.db_user = ?");
    // EXISTS only chooses the versions; readRows() still loads every row such a change touched,
    // not just the one asked for.
    if (query.row)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM korvelund.plan_change_rows r WHERE "
                              "r.plan_id = c.plan_id AND r.version = c.version AND r.row_no = ?)");
    sql += QStringLiteral(" ORDER BY c.version DESC LIMIT ?");
    SqlStatement select(m_db, sql);
    // The values are bound in the order of the question marks, so these conditions must mirror
    // those that built the text: plan, user, row, limit.
    select.bind(m_planId);
    if (!query.user.isEmpty())
        select.bind(query.user);
    if (query.row)
        select.bind(*query.row);
    // PostgreSQL refuses a negative LIMIT; 0 gives an empty list instead.
    select.bind(std::max(0, query.limit));
    select.run();
    QList<HistoryEntry> entries;
    while (select.next()) {
        HistoryEntry entry = recordedChange(select, 0);
        entry.oldBaseDate = select.value(6).toDate();
        entry.baseDate = select.value(7).toDate();
        entry.oldDayWidth = select.value(8).toInt();
        entry.dayWidth = select.value(9).toInt();
        entry.restoredVersion = select.value(10).toLongLong();
        entry.restoredStateOf = select.value(11).toDateTime();
        entries.append(entry);
    }
    // Must come before the merge: a calendar write can carry the same plan version as a change,
    // and readDetails() keeps one entry per version, so the details could land on the wrong one.
    readRows(entries);
    if (!m_calendar || query.row)
        return entries;
    // Both lists are the newest first: the newest of both, up to the limit.
    const QList<HistoryEntry> calendar = readCalendar(query);
    // Each list was read up to the full limit, as the newest entries may all come from one of
    // them. With limit 3, changes at 10:00, 9:00 and 8:00 and calendar writes at 9:30 and 9:00
    // give 10:00, 9:30 and the change of 9:00: on equal times the plan change goes first.
    QList<HistoryEntry> merged;
    auto change = entries.cbegin();
    auto write = calendar.cbegin();
    while (merged.size() < query.limit && (change != entries.cend() || write != calendar.cend())) {
        if (write == calendar.cend() || (change != entries.cend() && change->time >= write->time))
            merged.append(*change++);
        else
            merged.append(*write++);
    }
    return merged;
}

// Takes only the user and the limit from the query; read() does not call it when a row is asked
// for. Writes of kind 'fill' are left out, and the calendar version orders those with the same
// time.
QList<HistoryEntry> ServerHistory::readCalendar(const HistoryQuery& query) {
    QString sql = QStringLiteral("SELECT calendar_version, plan_version, changed_at, db_user, "
                                 "application, host(client_address), kind, "
                                 "coalesce(old_content, ''::bytea), content, restored_version, "
                                 "restored_at FROM korvelund.plan_calendar_changes "
                                 "WHERE plan_id = ? AND kind <> 'fill'");
    if (!query.user.isEmpty())
        sql += QStringLiteral(" AND db_user = ?");
    sql += QStringLiteral(" ORDER BY changed_at DESC, calendar_version DESC LIMIT ?");
    SqlStatement select(m_db, sql);
    select.bind(m_planId);
    if (!query.user.isEmpty())
        select.bind(query.user);
    select.bind(std::max(0, query.limit));
    select.run();
    QList<HistoryEntry> entries;
    while (select.next()) {
        HistoryEntry entry = recordedChange(select, 1);
        HistoryCalendar calendar;
        calendar.version = select.value(0).toLongLong();
        calendar.oldContent = select.value(7).toByteArray();
        calendar.content = select.value(8).toByteArray();
        // The entry keeps both the stored bytes and the settings read from them.
        calendar.before = readCalendarText(calendar.oldContent).settings;
        calendar.after = readCalendarText(calendar.content).settings;
        entry.calendar = std::move(calendar);
        entry.restoredVersion = select.value(9).toLongLong();
        entry.restoredStateOf = select.value(10).toDateTime();
        entries.append(entry);
    }
    return entries;
}

// Loads one detail table for all entries with a single statement. `selectFrom` must select the
// version as column 0 and have no WHERE of its own; it and `order` go into the SQL as they stand,
// so pass only fixed text. `entries` must not be empty, since "IN ()" is a syntax error;
// readRows() sees to that.
void ServerHistory::readDetails(
    QList<HistoryEntry>& entries, const QString& selectFrom, const QString& order,
    const std::function<void(HistoryEntry&, const SqlStatement&)>& take) {
    QString sql = selectFrom + QStringLiteral(" WHERE plan_id = ? AND version IN (");
    // One placeholder per entry: three entries give "IN (?, ?, ?)".
    for (qsizetype i = 0; i < entries.size(); ++i)
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    sql += QStringLiteral(") ORDER BY version, ") + order;
    SqlStatement select(m_db, sql);
    select.bind(m_planId);
    // Points into `entries`, so the list must not grow or shrink until the loop below is done;
    // `take` may change only the entry it is given.
    QHash<qint64, HistoryEntry*> byVersion;
    for (HistoryEntry& entry : entries) {
        select.bind(entry.version);
        byVersion.insert(entry.version, &entry);
    }
    select.run();
    while (select.next()) {
        if (HistoryEntry* entry = byVersion.value(select.value(0).toLongLong()))
            take(*entry, select);
    }
}

void ServerHistory::readRows(QList<HistoryEntry>& entries) {
    if (entries.isEmpty())
        return;
    // An order id that is NULL becomes 0. The rows arrive by ascending row number within each
    // version, and that is the order they keep in the entry.
    readDetails(entries,
                QStringLiteral("SELECT version, row_no, old_label, old_day_cells, label, "
                               "day_cells, coalesce(old_order_id, 0), coalesce(order_id, 0) "
                               "FROM korvelund.plan_change_rows"),
                QStringLiteral("row_no"), [](HistoryEntry& entry, const SqlStatement& select) {
                    HistoryRow row;
                    row.row = select.value(1).toInt();
                    row.oldLabel = select.value(2).toByteArray();
                    row.oldDayCells = select.value(3).toByteArray();
                    row.label = select.value(4).toByteArray();
                    row.dayCells = select.value(5).toByteArray();
                    row.oldOrderId = select.value(6).toInt();
                    row.orderId = select.value(7).toInt();
                    entry.rows.append(row);
                });
    // The arrays travel as comma-separated text, {12,15} as "12,15", which attributesFromColumns()
    // takes as strings. Columns 2 to 5 hold the state before the change, 6 to 9 the same four
    // values after it.
    readDetails(
        entries,
        QStringLiteral(
            "SELECT version, order_id, old_progress, old_due_date, "
            "array_to_string(old_predecessors, ','), array_to_string(old_lag_days, ','), progress, "
            "due_date, array_to_string(predecessors, ','), array_to_string(lag_days, ',') "
            "FROM korvelund.plan_change_attributes"),
        QStringLiteral("order_id"), [](HistoryEntry& entry, const SqlStatement& select) {
            HistoryAttributes known;
            known.orderId = select.value(1).toInt();
            known.before =
                attributesFromColumns(select.value(2), select.value(3), select.value(4).toString(),
                                      select.value(5).toString());
            known.after =
                attributesFromColumns(select.value(6), select.value(7), select.value(8).toString(),
                                      select.value(9).toString());
            entry.attributes.append(known);
        });
    if (!m_archive)
        return;
    // The archived entries come as JSON text; the order's id is handed to archivedFromJson()
    // separately, from its own column.
    readDetails(entries,
                QStringLiteral("SELECT version, order_id, CAST(old_entry AS text), "
                               "CAST(entry AS text) FROM korvelund.plan_change_archive"),
                QStringLiteral("order_id"), [](HistoryEntry& entry, const SqlStatement& select) {
                    HistoryArchived archived;
                    archived.orderId = select.value(1).toInt();
                    archived.before =
                        archivedFromJson(archived.orderId, select.value(2).toString());
                    archived.after = archivedFromJson(archived.orderId, select.value(3).toString());
                    entry.archive.append(archived);
                });
}

} // namespace korvelund
