#pragma once

#include "historyentry.h"

#include <QList>
#include <QSqlDatabase>

namespace korvelund {

// Reads the history the server records of a plan's changes. Throws ServerError.
class ServerHistory {
public:
    ServerHistory(QSqlDatabase& db, int planId);

    // Newest first, as the query asks.
    QList<HistoryEntry> read(const HistoryQuery& query);

private:
    void readRows(QList<HistoryEntry>& entries);
    void readAttributes(QList<HistoryEntry>& entries);

    QSqlDatabase& m_db;
    int m_planId;
};

} // namespace korvelund
