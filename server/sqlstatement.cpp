/*
 * Runs SQL text through Qt and turns failed calls into ServerError. bind() and bindBytes() collect
 * values, run() writes them into the text just before sending it, and a transaction object around
 * such statements rolls back when one throws before commit().
 */
#include "sqlstatement.h"

#include "servererror.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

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
    // A null QByteArray would be written as NULL by the driver; a non-null one of length 0 is not.
    m_values.append(value.isNull() ? QByteArray("", 0) : value);
    return *this;
}

QString SqlStatement::withValues() const {
    if (m_values.isEmpty())
        return m_sql;
    const QSqlDriver* driver = m_query.driver();
    QString text;
    text.reserve(m_sql.size());
    qsizetype next = 0;
    // Only the template is scanned, so a "?" inside an inserted value is not replaced again: "a =
    // ? AND b = ?" with 1 and 2 gives "a = 1 AND b = 2".
    for (const QChar ch : m_sql) {
        if (ch != u'?' || next >= m_values.size()) {
            text += ch;
            continue;
        }
        const QVariant& value = m_values[next++];
        QSqlField field(QString(), value.metaType());
        field.setValue(value);
        text += driver->formatValue(field);
    }
    return text;
}

void SqlStatement::run() {
    if (m_query.exec(withValues()))
        return;
    const QString sqlState = m_query.lastError().nativeErrorCode();
    if (isTimeout(sqlState))
        throw ServerError(QStringLiteral("Der Server ist beschäftigt (eine Sperre eines anderen "
                                         "Arbeitsplatzes oder eine lange Anweisung)."),
                          ServerFailure::Busy, sqlState);
    throw ServerError(QStringLiteral("Der Server hat die Anweisung „%1“ nicht ausgeführt: %2")
                          .arg(m_sql.left(60), describe(m_query.lastError())),
                      ServerFailure::Refused, sqlState);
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
    // Cleared before the attempt, so the destructor sends no rollback after a commit that failed.
    m_open = false;
    if (!m_db.commit())
        throw ServerError(QStringLiteral("Der Server hat die Änderung nicht übernommen: %1")
                              .arg(describe(m_db.lastError())));
}

} // namespace korvelund
