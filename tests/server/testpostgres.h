#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace korvelund::test {

// A throw-away PostgreSQL cluster in a temporary folder, reachable only over a
// Unix socket in that folder. Run as the unprivileged "postgres" user when the
// tests run as root (the server refuses root). Stopped and removed at the end.
class TestPostgres {
public:
    TestPostgres() = default;
    ~TestPostgres();
    TestPostgres(const TestPostgres&) = delete;
    TestPostgres& operator=(const TestPostgres&) = delete;

    // initdb and start; false with the reason when PostgreSQL is not
    // installed or does not start.
    bool start(QString* whyNot);
    // As a crash would: no shutdown, the clients' connections just break.
    bool kill();
    // Starts the cluster again after kill().
    bool restart();
    bool isRunning() const { return m_running; }

    // A libpq connection string for a database of the cluster.
    QString connection(const QString& database = QStringLiteral("postgres")) const;
    bool createDatabase(const QString& name);

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);
    bool startServer();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_binDir;
    bool m_asPostgresUser = false;
    bool m_running = false;
};

} // namespace korvelund::test
