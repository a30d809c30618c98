#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace korvelund {

// A statement that throws ServerError (naming the statement and the server's
// message) instead of returning false. With bound values it runs prepared;
// without, as plain text, since PostgreSQL prepares no CREATE or LOCK.
class SqlStatement {
public:
    SqlStatement(QSqlDatabase& db, const QString& sql);
    SqlStatement& bind(const QVariant& value);
    // Byte strings go in as bytea; an empty one stays an empty value, not NULL.
    SqlStatement& bindBytes(const QByteArray& value);
    void run();
    bool next() { return m_query.next(); }
    QVariant value(int column) const { return m_query.value(column); }

private:
    QSqlQuery m_query;
    QString m_sql;
    QVariantList m_values;
};

// Begins at construction; rolls back at destruction unless committed.
class SqlTransaction {
public:
    explicit SqlTransaction(QSqlDatabase& db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    void commit();

private:
    QSqlDatabase& m_db;
    bool m_open = true;
};

} // namespace korvelund
