#pragma once

#include "historyentry.h"

#include <QList>
#include <QSqlDatabase>

#include <functional>

namespace korvelund {

class SqlStatement;

// Reads the history the server records of a plan's changes. Throws ServerError.
class ServerHistory {
public:
    // With `archive`, what each change did to the archive is read too; with
    // `calendar`, the calendar's writes (as entries of their own, in time
    // order with the rest; a fill's calendar is the fill's) and the states
    // the restores brought back.
    ServerHistory(QSqlDatabase& db, int planId, bool archive = false, bool calendar = false);

    // Newest first, as the query asks.
    QList<HistoryEntry> read(const HistoryQuery& query);

private:
    // The rows, attributes and archive entries each change recorded.
    void readRows(QList<HistoryEntry>& entries);
    // Runs `selectFrom` (its first column the version) for the entries'
    // versions, ordered by version and `order`, and hands each row to `take`.
    void readDetails(QList<HistoryEntry>& entries, const QString& selectFrom, const QString& order,
                     const std::function<void(HistoryEntry&, const SqlStatement&)>& take);
    QList<HistoryEntry> readCalendar(const HistoryQuery& query);

    QSqlDatabase& m_db;
    int m_planId;
    bool m_archive;
    bool m_calendar;
};

} // namespace korvelund
