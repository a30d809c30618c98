#pragma once

// Statements the server tests send beside the library, each through a
// connection of its own that is closed at once.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace korvelund::test {

// The first column of the first row, or an invalid value (with the error in
// `error` when given).
inline QVariant queryValue(const QString& connection, const QString& sql, QString* error = nullptr,
                           const QString& password = {}) {
    static int counter = 0;
    const QString name = QStringLiteral("test-sql-%1").arg(++counter);
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(connection);
        db.setPassword(password);
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(sql)) {
                if (error)
                    *error = query.lastError().text();
            } else if (query.next()) {
                value = query.value(0);
            } else {
                value = QVariant(QString());
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

inline qint64 queryNumber(const QString& connection, const QString& sql) {
    const QVariant value = queryValue(connection, sql);
    return value.isValid() ? value.toLongLong() : -1;
}

inline bool executeSql(const QString& connection, const QString& sql, QString* error = nullptr,
                       const QString& password = {}) {
    return queryValue(connection, sql, error, password).isValid();
}

// Runs a file of statements (as psql would, in one go).
inline bool executeSqlFile(const QString& connection, const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    return executeSql(connection, QString::fromUtf8(file.readAll()), error);
}

} // namespace korvelund::test
