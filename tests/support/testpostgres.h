#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace korvelund::test {

// A throw-away PostgreSQL cluster in a temporary folder, reachable over a Unix
// socket in that folder (and, when asked, over TCP on 127.0.0.1 only). Run as
// the unprivileged "postgres" user when the tests run as root (the server
// refuses root). Stopped and removed at the end.
//
// The user "postgres" logs in without a password; every other role needs its
// password (scram-sha-256). The server's log names the user of each line and
// every statement that changes data (with Settings::logEveryStatement, every
// statement at all).
class TestPostgres {
public:
    struct Settings {
        bool tcp = false;    // also listen on 127.0.0.1, on a free port
        QString sslCertFile; // with both: TCP only with SSL (hostssl lines)
        QString sslKeyFile;
        // Every statement into the log (what only reads too): for tests that
        // read the log for what a login sent. It slows every statement.
        bool logEveryStatement = false;
        // More clients at once than the server's default of 100 (0: that).
        int maxConnections = 0;
    };

    TestPostgres() = default;
    ~TestPostgres();
    TestPostgres(const TestPostgres&) = delete;
    TestPostgres& operator=(const TestPostgres&) = delete;

    // initdb and start; false with the reason when PostgreSQL is not
    // installed or does not start.
    bool start(QString* whyNot, const Settings& settings);
    bool start(QString* whyNot) { return start(whyNot, Settings{}); }
    // A hot standby of `primary` (pg_basebackup, streaming its changes),
    // started in a folder of its own. Promoted, it takes the primary's place.
    bool startStandby(const TestPostgres& primary, QString* whyNot);
    bool promote();
    // As a crash would: no shutdown, the clients' connections just break.
    bool kill();
    // Starts the cluster again after kill().
    bool restart();
    bool isRunning() const { return m_running; }

    // A libpq connection string for a database of the cluster (Unix socket).
    QString connection(const QString& database = QStringLiteral("postgres"),
                       const QString& user = QStringLiteral("postgres")) const;
    // The same over TCP to 127.0.0.1 (only with Settings::tcp).
    QString tcpConnection(const QString& database = QStringLiteral("postgres"),
                          const QString& user = QStringLiteral("postgres")) const;
    int tcpPort() const { return m_tcpPort; }
    bool createDatabase(const QString& name);
    // The server's log so far.
    QString serverLog() const;
    QString folder() const;
    // The CPU time of the server so far, all its processes (the postmaster
    // and every backend and helper now running), in nanoseconds.
    qint64 cpuNanoseconds() const;

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);
    bool startServer();
    bool configure(const Settings& settings, QString* whyNot);
    int socketPort() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_binDir;
    bool m_asPostgresUser = false;
    bool m_running = false;
    int m_tcpPort = 0;
};

} // namespace korvelund::test
