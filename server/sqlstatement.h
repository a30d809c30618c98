#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace korvelund {

// A statement that throws ServerError (naming the statement and the server's
// message) instead of returning false. Each "?" takes the next bound value,
// quoted by the driver (libpq's escaping). Not prepared on the server: a
// prepared statement costs three round trips (prepare, execute, deallocate)
// where this costs one, and PostgreSQL prepares no CREATE. A statement that
// gave up waiting (the connection's lock_timeout or statement_timeout)
// throws ServerError(Busy).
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
    QString withValues() const;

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
