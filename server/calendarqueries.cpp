/*
 * Reads and writes a plan's calendar over the connection handed in, and recognises the channel
 * payloads that announce a change to it. load() gives the content with its version; write() takes
 * that version back, so that a write based on an outdated read comes back as nothing.
 */
#include "calendarqueries.h"

#include "sqlstatement.h"

namespace korvelund {

// Keeps a reference to the connection, so db must outlive this object.
CalendarQueries::CalendarQueries(QSqlDatabase& db, int planId)
    : m_db(db)
    , m_planId(planId) {}

CalendarQueries::Stored CalendarQueries::load() {
    Stored stored;
    // Neither a missing table nor a login that may not read it (roles set
    // up before the table came) keeps the plan from opening.
    SqlStatement exists(m_db, QStringLiteral("SELECT CASE WHEN to_regclass("
                                             "'korvelund.plan_calendars') IS NULL THEN false "
                                             "ELSE has_table_privilege('korvelund.plan_calendars', "
                                             "'SELECT') END"));
    // CASE asks for the privilege only once the table is found, because has_table_privilege raises
    // an error for an unknown name.
    exists.run();
    exists.next();
    if (!exists.value(0).toBool()) {
        stored.available = false;
        return stored;
    }
    SqlStatement read(m_db, QStringLiteral("SELECT content, version FROM korvelund.plan_calendars "
                                           "WHERE plan_id = ?"));
    read.bind(m_planId);
    read.run();
    if (read.next()) {
        stored.content = read.value(0).toByteArray();
        stored.version = read.value(1).toLongLong();
    }
    return stored;
}

std::optional<qint64> CalendarQueries::write(qint64 version, const QByteArray& content,
                                             qint64 restoredVersion) {
    // The four-argument overload is named only for a restore, so an ordinary write also runs where
    // the database has just the three-argument one.
    SqlStatement write(m_db, restoredVersion > 0
                                 ? QStringLiteral("SELECT korvelund.write_calendar(?, ?, ?, "
                                                  "CAST(? AS bigint))")
                                 : QStringLiteral("SELECT korvelund.write_calendar(?, ?, ?)"));
    write.bind(m_planId).bind(version).bindBytes(content);
    if (restoredVersion > 0)
        write.bind(restoredVersion);
    write.run();
    if (!write.next() || write.value(0).isNull())
        return std::nullopt;
    return write.value(0).toLongLong();
}

qint64 CalendarQueries::versionOfPayload(const QString& payload) {
    const QString prefix = QStringLiteral("calendar ");
    if (!payload.startsWith(prefix))
        return 0;
    bool ok = false;
    // "calendar 12" gives 12; "calendar 0" and "calendar x" give 0, like a foreign payload.
    const qint64 version = payload.mid(prefix.size()).toLongLong(&ok);
    return ok && version > 0 ? version : 0;
}

} // namespace korvelund
