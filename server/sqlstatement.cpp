#include "sqlstatement.h"

#include "servererror.h"

#include <QSqlError>

namespace korvelund {

namespace {

QString describe(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

SqlStatement::SqlStatement(QSqlDatabase& db, const QString& sql)
    : m_query(db)
    , m_sql(sql) {
    m_query.setForwardOnly(true);
}

SqlStatement& SqlStatement::bind(const QVariant& value) {
    m_values.append(value);
    return *this;
}

SqlStatement& SqlStatement::bindBytes(const QByteArray& value) {
    m_values.append(value.isNull() ? QByteArray("", 0) : value);
    return *this;
}

void SqlStatement::run() {
    bool done = false;
    if (m_values.isEmpty()) {
        done = m_query.exec(m_sql);
    } else if (m_query.prepare(m_sql)) {
        for (const QVariant& value : std::as_const(m_values))
            m_query.addBindValue(value);
        done = m_query.exec();
    }
    if (!done)
        throw ServerError(QStringLiteral("Der Server hat die Anweisung „%1“ nicht ausgeführt: %2")
                              .arg(m_sql.left(60), describe(m_query.lastError())));
}

SqlTransaction::SqlTransaction(QSqlDatabase& db)
    : m_db(db) {
    if (!m_db.transaction())
        throw ServerError(QStringLiteral("Der Server hat keine Transaktion begonnen: %1")
                              .arg(describe(m_db.lastError())));
}

SqlTransaction::~SqlTransaction() {
    if (m_open)
        m_db.rollback();
}

void SqlTransaction::commit() {
    m_open = false;
    if (!m_db.commit())
        throw ServerError(QStringLiteral("Der Server hat die Änderung nicht übernommen: %1")
                              .arg(describe(m_db.lastError())));
}

} // namespace korvelund
