#pragma once

#include "serverfailure.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QThread>

namespace korvelund {

// How long a statement of this client may wait for another's lock, and run
// at all, before the server gives up on it (it then fails as Busy): the
// window never waits on the server for longer.
struct SessionLimits {
    int lockTimeoutMs = 1500;
    int statementTimeoutMs = 2000;
};

// One client's connection to the server: opened from a connection string
// that never carries a secret (the password, when the server asks for one,
// comes from setPassword and stays in memory), every session with the
// search path of the system's schema alone (no other login's function can
// stand in for one a statement names) and with its limits, failures read
// into their reasons, a broken connection seen without asking the server,
// and a server that was away tried again in a thread of its own.
class ServerConnection : public QObject {
    Q_OBJECT

public:
    ServerConnection(QString connection, int connectTimeoutSeconds, SessionLimits limits = {},
                     QObject* parent = nullptr);
    ~ServerConnection() override;

    QSqlDatabase& database() { return m_db; }
    void setPassword(const QString& password) { m_password = password; }

    // Opens the connection; on failure `problem` says why (nothing was sent
    // for a connection string that carries a secret or cannot be read; no
    // message repeats a secret).
    bool open(ServerProblem& problem);
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    // Asks the server (one short statement): does the connection still work?
    bool isAlive();

    // After LISTEN: the server closed the connection, or the system found it
    // dead (keepalives). Looked up in this process only: an idle server
    // hears nothing.
    bool isBroken() const;

    // Tries in a thread whether a connection can be made now; sends probed().
    // With `readiness`, a statement that answers true or false, the server
    // counts as reachable only when it answers true.
    void probe(const QString& readiness = {});

    // What goes to libpq: the program's settings first, then the user's, so
    // that the user's own win. Never a password.
    QString connectOptions() const;

signals:
    void probed(bool reachable);

private:
    // Sets the search path and the limits of a session just opened.
    static bool prepareSession(QSqlDatabase& db, const SessionLimits& limits);

    QString m_connection;
    int m_connectTimeoutSeconds;
    SessionLimits m_limits;
    QString m_password;
    QString m_name;
    bool m_opened = false;
    QSqlDatabase m_db;
    QThread* m_probe = nullptr;
};

// Why a connection string with a secret (`key`: "password", "sslpassword", …)
// is refused, in German, without the secret.
QString secretRefusal(const QString& key);

// A name for a database connection of Qt's, unique in the program.
QString uniqueConnectionName();

} // namespace korvelund
