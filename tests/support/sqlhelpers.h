#pragma once

// Statements the server tests send beside the library, each through a
// connection of its own that is closed at once; and the throw-away cluster
// started for them.
#include "testpostgres.h"

#include <QFile>
#include <QList>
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

// One statement of an SQL script and the line it starts on (1-based).
struct ScriptStatement {
    QString text;
    int line = 1;
};

// The statements of `script`, split at the semicolons outside quotes ('…',
// E'…' with its backslashes, "…", $tag$…$tag$) and comments (--, /* */);
// those that hold nothing but space and comments are left out.
inline QList<ScriptStatement> scriptStatements(const QString& script) {
    QList<ScriptStatement> statements;
    QString current;
    int line = 1;
    int startLine = 1;
    bool meaningful = false;
    const auto finish = [&] {
        if (meaningful)
            statements.append({current.trimmed(), startLine});
        current.clear();
        meaningful = false;
    };
    const qsizetype size = script.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = script[i];
        const QChar next = i + 1 < size ? script[i + 1] : QChar();
        // The whole of a quoted or commented stretch, from i to end.
        qsizetype end = i + 1;
        bool code = true;
        if (c == u'-' && next == u'-') {
            end = script.indexOf(u'\n', i);
            end = end < 0 ? size : end;
            code = false;
        } else if (c == u'/' && next == u'*') {
            end = script.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? size : end + 2;
            code = false;
        } else if (c == u'\'' || c == u'"') {
            const bool backslashes =
                c == u'\'' && i > 0 && (script[i - 1] == u'E' || script[i - 1] == u'e');
            end = i + 1;
            while (end < size) {
                if (backslashes && script[end] == u'\\') {
                    end += 2;
                } else if (script[end] == c) {
                    ++end;
                    if (end < size && script[end] == c) {
                        ++end; // a doubled quote stays inside
                        continue;
                    }
                    break;
                } else {
                    ++end;
                }
            }
        } else if (c == u'$') {
            qsizetype close = i + 1;
            while (close < size && (script[close].isLetterOrNumber() || script[close] == u'_'))
                ++close;
            if (close < size && script[close] == u'$' &&
                !(i > 0 && (script[i - 1].isLetterOrNumber() || script[i - 1] == u'_'))) {
                const QString tag = script.mid(i, close - i + 1);
                const qsizetype last = script.indexOf(tag, close + 1);
                end = last < 0 ? size : last + tag.size();
            }
        } else if (c == u';') {
            finish();
            ++i;
            startLine = line;
            continue;
        }
        const QStringView stretch = QStringView(script).mid(i, end - i);
        if (code && !meaningful && !stretch.trimmed().isEmpty()) {
            meaningful = true;
            startLine = line;
        }
        line += static_cast<int>(stretch.count(u'\n'));
        current += stretch;
        i = end;
    }
    finish();
    return statements;
}

// Runs a file of statements one after the other on one connection, each in
// a transaction of its own, as psql does; stops at the first that fails and
// says which it was (its number and line) and why.
inline bool executeSqlFile(const QString& connection, const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QList<ScriptStatement> statements = scriptStatements(QString::fromUtf8(file.readAll()));
    static int counter = 0;
    const QString name = QStringLiteral("test-sql-file-%1").arg(++counter);
    bool ran = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(connection);
        if (!db.open()) {
            *error = db.lastError().text();
            ran = false;
        }
        for (qsizetype i = 0; ran && i < statements.size(); ++i) {
            QSqlQuery query(db);
            if (!query.exec(statements[i].text)) {
                *error = QStringLiteral("%1, statement %2 (line %3) „%4“: %5")
                             .arg(path)
                             .arg(i + 1)
                             .arg(statements[i].line)
                             .arg(statements[i].text.left(80), query.lastError().text());
                ran = false;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ran;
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
