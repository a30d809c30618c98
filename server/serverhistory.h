#pragma once

#include "historyentry.h"

#include <QList>
#include <QSqlDatabase>

namespace korvelund {

// Reads the history the server records of a plan's changes. Throws ServerError.
class ServerHistory {
public:
    // With `archive`, what each change did to the archive is read too.
    ServerHistory(QSqlDatabase& db, int planId, bool archive = false);

    // Newest first, as the query asks.
    QList<HistoryEntry> read(const HistoryQuery& query);

private:
    void readRows(QList<HistoryEntry>& entries);
    void readAttributes(QList<HistoryEntry>& entries);
    void readArchive(QList<HistoryEntry>& entries);

    QSqlDatabase& m_db;
    int m_planId;
    bool m_archive;
};

} // namespace korvelund
