#include "serverconnection.h"

#include "connectionstring.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <atomic>
#include <memory>

namespace korvelund {

QString secretRefusal(const QString& key) {
    const QString readable = QStringLiteral("Es wird nicht verwendet, weil es dort für andere "
                                            "lesbar ist (in der Prozessliste und in SERVER.INI).");
    if (key == QLatin1String("password"))
        return QStringLiteral("Die Verbindungsangabe enthält ein Passwort. %1 Bitte „password=…“ "
                              "weglassen; Korvelund fragt nach dem Passwort.")
            .arg(readable);
    if (key == QLatin1String("sslpassword"))
        return QStringLiteral("Die Verbindungsangabe enthält das Kennwort des SSL-Schlüssels "
                              "(sslpassword). %1 Bitte „sslpassword=…“ weglassen und einen "
                              "Schlüssel ohne Kennwort verwenden, den nur Sie lesen dürfen "
                              "(Rechte 600).")
            .arg(readable);
    return QStringLiteral("Die Verbindungsangabe enthält ein Geheimnis (%1). %2 Bitte „%1=…“ "
                          "weglassen.")
        .arg(key, readable);
}

QString uniqueConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("korvelund-server-%1").arg(counter.fetchAndAddRelaxed(1));
}

ServerConnection::ServerConnection(QString connection, int connectTimeoutSeconds,
                                   SessionLimits limits, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
    , m_connectTimeoutSeconds(connectTimeoutSeconds)
    , m_limits(limits)
    , m_name(uniqueConnectionName()) {
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
}

ServerConnection::~ServerConnection() {
    if (m_probe) {
        m_probe->disconnect(this);
        m_probe->wait();
        delete m_probe;
    }
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString ServerConnection::connectOptions() const {
    // The host name tells the other PCs and the history which PC it was.
    const QString application = QStringLiteral("korvelund@") + QSysInfo::machineHostName().left(40);
    // The keepalives notice a server whose host vanished within two seconds
    // instead of the system's many minutes; a write the server does not
    // acknowledge gives up as soon (a Unix socket ignores both).
    return QStringLiteral("connect_timeout=%1 application_name=%2 keepalives=1 "
                          "keepalives_idle=1 keepalives_interval=1 keepalives_count=1 "
                          "tcp_user_timeout=2000 %3")
        .arg(m_connectTimeoutSeconds)
        .arg(quotedConnectionValue(application),
             ConnectionString::parse(m_connection).toStringWithoutSecrets())
        .trimmed();
}

bool ServerConnection::open(ServerProblem& problem) {
    if (!m_db.isValid()) {
        problem = {ServerFailure::DriverMissing, driverMissingMessage()};
        return false;
    }
    const ConnectionString parsed = ConnectionString::parse(m_connection);
    if (!parsed.error().isEmpty()) {
        problem = {
            ServerFailure::BadConnection,
            hideSecrets(
                QStringLiteral("Die Verbindungsangabe ist fehlerhaft: %1").arg(parsed.error()),
                m_connection)};
        return false;
    }
    if (const QString key = parsed.secretKey(); !key.isEmpty()) {
        problem = {ServerFailure::PasswordInConnection, secretRefusal(key)};
        return false;
    }
    m_db.setConnectOptions(connectOptions());
    m_db.setPassword(m_password);
    if (!m_db.open()) {
        problem = classifyConnectError(m_db.lastError().databaseText());
        problem.message = hideSecrets(problem.message, m_connection);
        return false;
    }
    if (!prepareSession(m_db, m_limits)) {
        problem = classifyConnectError(m_db.lastError().databaseText());
        problem.message = hideSecrets(problem.message, m_connection);
        m_db.close();
        return false;
    }
    m_opened = true;
    problem = {};
    return true;
}

bool ServerConnection::prepareSession(QSqlDatabase& db, const SessionLimits& limits) {
    // One round trip; a SELECT, so that it changes nothing on the server.
    QSqlQuery settings(db);
    return settings.exec(
        QStringLiteral("SELECT pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', false), "
                       "pg_catalog.set_config('lock_timeout', '%1', false), "
                       "pg_catalog.set_config('statement_timeout', '%2', false)")
            .arg(limits.lockTimeoutMs)
            .arg(limits.statementTimeoutMs));
}

void ServerConnection::close() {
    m_opened = false;
    if (m_db.isOpen())
        m_db.close();
}

bool ServerConnection::isAlive() {
    if (!m_db.isOpen())
        return false;
    QSqlQuery probe(m_db);
    return probe.exec(QStringLiteral("SELECT 1"));
}

bool ServerConnection::isBroken() const {
    // Qt's driver reads every byte that arrives (it listens for
    // notifications); when the server closes the connection, or the system
    // gives up on it after the keepalives, that read fails and libpq marks the
    // connection bad, which is what the driver's isOpen() reports. Looking at
    // it costs the server nothing.
    return m_opened && !m_db.isOpen();
}

void ServerConnection::probe(const QString& readiness) {
    if (m_probe)
        return;
    // Trying a host that does not answer takes up to the connect timeout; a
    // thread of its own tries, so the window never waits for it.
    auto reachable = std::make_shared<std::atomic<bool>>(false);
    m_probe = QThread::create([options = connectOptions(), password = m_password, readiness,
                               limits = m_limits, reachable] {
        const QString name = uniqueConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setConnectOptions(options);
            db.setPassword(password);
            bool ready = db.open() && prepareSession(db, limits);
            if (ready && !readiness.isEmpty()) {
                QSqlQuery ask(db);
                ready = ask.exec(readiness) && ask.next() && ask.value(0).toBool();
            }
            *reachable = ready;
        }
        QSqlDatabase::removeDatabase(name);
    });
    connect(m_probe, &QThread::finished, this, [this, reachable] {
        m_probe->deleteLater();
        m_probe = nullptr;
        emit probed(*reachable);
    });
    m_probe->start();
}

} // namespace korvelund
