#pragma once

#include "serverfailure.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QString>
#include <QThread>

namespace korvelund {

// One client's connection to the server: opened from a connection string
// that never carries a password (the password, when the server asks for one,
// comes from setPassword and stays in memory), failures read into their
// reasons, a broken connection noticed as soon as its socket says so, and a
// server that was away tried again in a thread of its own.
class ServerConnection : public QObject {
    Q_OBJECT

public:
    explicit ServerConnection(QString connection, int connectTimeoutSeconds,
                              QObject* parent = nullptr);
    ~ServerConnection() override;

    QSqlDatabase& database() { return m_db; }
    void setPassword(const QString& password) { m_password = password; }

    // Opens the connection; on failure `problem` says why (nothing was sent
    // for a connection string that carries a password or cannot be read).
    bool open(ServerProblem& problem);
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    // Asks the server (one short statement): does the connection still work?
    bool isAlive();

    // After LISTEN: watches the connection's socket. A socket that becomes
    // readable without bringing a notification is asked once whether it still
    // works; a broken one sends lost(). Costs the idle server nothing.
    // False when the socket could not be found (then the caller asks on a timer).
    bool watchSocket();

    // Tries in a thread whether a connection can be made now; sends probed().
    void probe();

    // What goes to libpq: the program's settings first, then the user's, so
    // that the user's own win. Never a password.
    QString connectOptions() const;

signals:
    void lost();
    void probed(bool reachable);

private:
    void onSocketActivity();

    QString m_connection;
    int m_connectTimeoutSeconds;
    QString m_password;
    QString m_name;
    QSqlDatabase m_db;
    QPointer<QSocketNotifier> m_watched;
    bool m_heardNotification = false;
    bool m_checkQueued = false;
    QThread* m_probe = nullptr;
};

// A name for a database connection of Qt's, unique in the program.
QString uniqueConnectionName();

} // namespace korvelund
