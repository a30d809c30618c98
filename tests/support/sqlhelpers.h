#pragma once

// Statements the server tests send beside the library, each through a
// connection of its own that is closed at once; and the throw-away cluster
// started for them.
#include "testpostgres.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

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

// Starts `server` for a test that reaches it through Qt's PostgreSQL
// driver: false, with the reason to skip in `whyNot`, when the driver or
// PostgreSQL is missing.
inline bool startForQtDriver(TestPostgres& server, QString* whyNot,
                             const TestPostgres::Settings& settings = {}) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        *whyNot = QStringLiteral("Qt's PostgreSQL driver is missing (libqt6sql6-psql)");
        return false;
    }
    return server.start(whyNot, settings);
}

// A user who logs in with a password, and the role of server/roles.sql it is in.
struct RoleLogin {
    const char* user;
    const char* role;
};

// The roles of the file `rolesSql` (server/roles.sql) made by the database's
// owner, and a login for each user in its role, all with `password`.
inline bool addRoleLogins(const QString& owner, const QString& rolesSql,
                          std::initializer_list<RoleLogin> logins, const QString& password,
                          QString* error) {
    if (!executeSqlFile(owner, rolesSql, error))
        return false;
    for (const RoleLogin& login : logins) {
        if (!executeSql(owner,
                        QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3")
                            .arg(QLatin1String(login.user), password, QLatin1String(login.role)),
                        error))
            return false;
    }
    return true;
}

} // namespace korvelund::test
