#include "serverplanstore.h"

#include "changerebase.h"
#include "ordersfile.h"
#include "planqueries.h"
#include "servererror.h"
#include "serverschema.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <memory>

namespace korvelund {

namespace {

// Each object has a connection of its own, also when several live in one
// program (and in several threads).
QString uniqueConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("korvelund-server-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Another client may slip in between a conflict and the re-applied write;
// after this many rounds the user is asked to try again.
constexpr int MaxWriteRounds = 5;

} // namespace

ServerPlanStore::ServerPlanStore(ServerOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_offlineCopy(m_options.offlineFolder)
    , m_connectionName(uniqueConnectionName()) {
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    if (m_db.driver())
        connect(m_db.driver(), &QSqlDriver::notification, this, &ServerPlanStore::onNotification);
    connect(&m_timer, &QTimer::timeout, this, &ServerPlanStore::onTimer);
    m_copyTimer.setSingleShot(true);
    m_copyTimer.setInterval(m_options.offlineCopyDelayMs);
    connect(&m_copyTimer, &QTimer::timeout, this, &ServerPlanStore::writeOfflineCopy);
}

ServerPlanStore::~ServerPlanStore() {
    m_timer.stop();
    if (m_probe) {
        m_probe->disconnect(this);
        m_probe->wait();
        delete m_probe;
    }
    if (m_copyTimer.isActive())
        writeOfflineCopy();
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool ServerPlanStore::open() {
    if (std::optional<ServerPlan> fresh = connectToServer()) {
        m_plan = std::move(*fresh);
        keepOfflineCopy();
        m_online = true;
        m_timer.start(m_options.aliveCheckIntervalMs);
        return true;
    }
    m_online = false;
    m_timer.start(m_options.reconnectIntervalMs);
    QStringList problems;
    const std::optional<ServerPlan> copy = m_offlineCopy.load(problems);
    if (!problems.isEmpty())
        m_lastError += u'\n' + problems.join(u'\n');
    if (!copy)
        return false;
    m_plan = *copy;
    return true;
}

QString ServerPlanStore::connectOptions() const {
    // Later settings win in a libpq connection string, so the user's own stand.
    // The keepalives notice a server whose host vanished within seconds
    // instead of the system's many minutes (a Unix socket ignores them).
    return QStringLiteral("connect_timeout=%1 application_name=korvelund keepalives=1 "
                          "keepalives_idle=5 keepalives_interval=2 keepalives_count=3 "
                          "tcp_user_timeout=10000 %2")
        .arg(m_options.connectTimeoutSeconds)
        .arg(m_options.connection);
}

std::optional<ServerPlan> ServerPlanStore::connectToServer() {
    if (!m_db.isValid()) {
        m_lastError = QStringLiteral("Der PostgreSQL-Treiber von Qt (QPSQL) fehlt. Bitte das "
                                     "Paket libqt6sql6-psql installieren.");
        return std::nullopt;
    }
    m_db.setConnectOptions(connectOptions());
    if (!m_db.open()) {
        m_lastError = QStringLiteral("Der Server ist nicht erreichbar: %1")
                          .arg(m_db.lastError().databaseText().trimmed());
        return std::nullopt;
    }
    std::optional<ServerPlan> fresh;
    try {
        ServerSchema::ensure(m_db);
        m_planId = PlanQueries::findOrCreate(m_db, m_options.planName, ServerPlan{});
        if (!m_db.driver()->subscribeToNotification(PlanQueries::channel(m_planId)))
            throw ServerError(QStringLiteral("Der Server meldet keine Änderungen: %1")
                                  .arg(m_db.driver()->lastError().databaseText().trimmed()));
        fresh = PlanQueries(m_db, m_planId).load();
    } catch (const ServerError& error) {
        m_lastError = error.message();
        m_db.close();
        return std::nullopt;
    }
    m_lastError.clear();
    return fresh;
}

void ServerPlanStore::adopt(ServerPlan fresh) {
    const QList<int> rows = rowsThatDiffer(m_plan.table, fresh.table);
    const bool baseDateMoved = m_plan.baseDate != fresh.baseDate;
    const bool widthChanged = m_plan.dayWidth != fresh.dayWidth;
    m_plan = std::move(fresh);
    keepOfflineCopy();
    if (!rows.isEmpty() || baseDateMoved || widthChanged)
        emit planChanged(rows, baseDateMoved);
}

void ServerPlanStore::keepOfflineCopy() {
    // Written a moment later, once for a burst of changes: the files' writes
    // would otherwise slow every change down. Written at once when the
    // connection goes and when this object ends.
    if (!m_offlineCopy.folder().isEmpty())
        m_copyTimer.start();
}

void ServerPlanStore::writeOfflineCopy() {
    m_copyTimer.stop();
    if (m_offlineCopy.folder().isEmpty())
        return;
    try {
        m_offlineCopy.save(m_plan);
    } catch (const PlanError& error) {
        m_lastError = QStringLiteral("Die Kopie des Plans für die Zeit ohne Server konnte nicht "
                                     "geschrieben werden: %1")
                          .arg(error.message());
    }
}

QString ServerPlanStore::offlineNotice() const {
    if (m_online)
        return {};
    return QStringLiteral("Keine Verbindung zum Server – angezeigt wird der zuletzt gesehene Plan, "
                          "nur zum Lesen. Die Verbindung wird von selbst wiederhergestellt.");
}

void ServerPlanStore::goOffline(const QString& reason) {
    m_online = false;
    m_lastError = reason;
    writeOfflineCopy();
    m_db.close();
    m_timer.start(m_options.reconnectIntervalMs);
    emit connectionLost(offlineNotice());
}

bool ServerPlanStore::connectionAlive() {
    if (!m_db.isOpen())
        return false;
    QSqlQuery probe(m_db);
    return probe.exec(QStringLiteral("SELECT 1"));
}

void ServerPlanStore::onTimer() {
    if (m_online) {
        if (!connectionAlive())
            goOffline(QStringLiteral("Die Verbindung zum Server ist abgerissen."));
        return;
    }
    probeServer();
}

void ServerPlanStore::probeServer() {
    if (m_probe)
        return;
    // Trying a host that does not answer takes up to the connect timeout; a
    // thread of its own tries, so the window never waits for it.
    auto reachable = std::make_shared<std::atomic<bool>>(false);
    m_probe = QThread::create([options = connectOptions(), reachable] {
        const QString name = uniqueConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setConnectOptions(options);
            *reachable = db.open();
        }
        QSqlDatabase::removeDatabase(name);
    });
    connect(m_probe, &QThread::finished, this, [this, reachable] {
        m_probe->deleteLater();
        m_probe = nullptr;
        if (*reachable && !m_online)
            reconnect();
    });
    m_probe->start();
}

void ServerPlanStore::reconnect() {
    std::optional<ServerPlan> fresh = connectToServer();
    if (!fresh)
        return;
    m_online = true;
    m_timer.start(m_options.aliveCheckIntervalMs);
    // Sends planChanged for whatever changed while we were away.
    adopt(std::move(*fresh));
    emit reconnected(QStringLiteral("Die Verbindung zum Server ist wieder da; der Plan ist auf "
                                    "dem neuesten Stand und kann wieder geändert werden."));
}

void ServerPlanStore::onNotification(const QString& name, QSqlDriver::NotificationSource source,
                                     const QVariant& payload) {
    if (!m_online || source == QSqlDriver::SelfSource || name != PlanQueries::channel(m_planId))
        return;
    bool isNumber = false;
    const qint64 version = payload.toString().toLongLong(&isNumber);
    // A conflict or a roll may have loaded that version already.
    if (isNumber && version <= m_plan.version)
        return;
    try {
        adopt(PlanQueries(m_db, m_planId).load());
    } catch (const ServerError& error) {
        if (!connectionAlive())
            goOffline(error.message());
    }
}

ServerWriteResult ServerPlanStore::offlineResult() const {
    ServerWriteResult result;
    result.outcome = ServerWriteResult::Outcome::Offline;
    result.message = QStringLiteral("Keine Verbindung zum Server: Der Plan kann gerade nicht "
                                    "geändert werden. Die Änderung wurde nicht gespeichert.");
    return result;
}

ServerWriteResult ServerPlanStore::failedResult(const QString& error) {
    if (!connectionAlive()) {
        goOffline(error);
        return offlineResult();
    }
    ServerWriteResult result;
    result.outcome = ServerWriteResult::Outcome::Failed;
    result.message =
        QStringLiteral("Die Änderung konnte auf dem Server nicht gespeichert werden:\n%1")
            .arg(error);
    return result;
}

ServerWriteResult ServerPlanStore::write(const PlanChange& change) {
    if (!m_online)
        return offlineResult();
    ServerWriteResult result;
    result.outcome = ServerWriteResult::Outcome::Written;
    if (change.isEmpty())
        return result;
    ServerPlan ours = m_plan;
    PlanChange pending = change;
    try {
        PlanQueries queries(m_db, m_planId);
        for (int round = 0; round < MaxWriteRounds; ++round) {
            if (const std::optional<qint64> version = queries.write(ours.version, pending)) {
                ServerPlan written = std::move(ours);
                applyChange(written.table, pending);
                if (pending.dayWidth)
                    written.dayWidth = *pending.dayWidth;
                written.version = *version;
                if (result.outcome == ServerWriteResult::Outcome::Reapplied) {
                    adopt(std::move(written));
                } else {
                    m_plan = std::move(written);
                    keepOfflineCopy();
                }
                return result;
            }
            ServerPlan fresh = queries.load();
            RebasedChange rebased = rebaseChange(ours, fresh, pending);
            for (int row : std::as_const(rebased.otherRows)) {
                if (!result.otherRows.contains(row))
                    result.otherRows.append(row);
            }
            if (!rebased.reapplicable) {
                adopt(std::move(fresh));
                result.outcome = ServerWriteResult::Outcome::Conflict;
                result.message = rebased.message;
                return result;
            }
            ours = std::move(fresh);
            pending = std::move(rebased.change);
            result.outcome = ServerWriteResult::Outcome::Reapplied;
        }
        adopt(queries.load());
    } catch (const ServerError& error) {
        return failedResult(error.message());
    }
    result.outcome = ServerWriteResult::Outcome::Conflict;
    result.message = QStringLiteral("Der Plan wird gerade an anderen Arbeitsplätzen laufend "
                                    "geändert. Ihre Änderung wurde nicht gespeichert; bitte "
                                    "versuchen Sie es gleich noch einmal.");
    return result;
}

ServerWriteResult ServerPlanStore::writeTable(const PlanTable& after) {
    return write(changeBetween(m_plan.table, after));
}

ServerWriteResult ServerPlanStore::writeDayWidth(int width) {
    // The window stores the width it shows at every start. The same width is
    // no change: it must not raise the version for every other client (nor be
    // refused while offline).
    if (width == m_plan.dayWidth) {
        ServerWriteResult unchanged;
        unchanged.outcome = ServerWriteResult::Outcome::Written;
        return unchanged;
    }
    PlanChange change;
    change.dayWidth = width;
    return write(change);
}

int ServerPlanStore::rollStartDate(QDate today) {
    if (!m_online)
        return 0;
    try {
        PlanQueries::Rolled rolled = PlanQueries(m_db, m_planId).roll(today);
        adopt(std::move(rolled.plan));
        return rolled.days;
    } catch (const ServerError& error) {
        m_lastError = failedResult(error.message()).message;
        return 0;
    }
}

ServerWriteResult ServerPlanStore::fillEmptyPlan(const ServerPlan& local) {
    if (!m_online)
        return offlineResult();
    ServerWriteResult result;
    try {
        PlanQueries queries(m_db, m_planId);
        if (std::optional<ServerPlan> filled = queries.fillEmpty(local)) {
            m_plan = std::move(*filled);
            keepOfflineCopy();
            result.outcome = ServerWriteResult::Outcome::Written;
            return result;
        }
        adopt(queries.load());
    } catch (const ServerError& error) {
        return failedResult(error.message());
    }
    result.outcome = ServerWriteResult::Outcome::Refused;
    result.message = QStringLiteral("Der Plan „%1“ auf dem Server enthält schon Aufträge. "
                                    "Eingelesen wird nur in einen leeren Plan; am Server wurde "
                                    "nichts geändert.")
                         .arg(m_options.planName);
    return result;
}

QByteArray ServerPlanStore::ordersFileBytes() const {
    return ordersFileContent(m_plan.table);
}

QString ServerPlanStore::exportOrdersFile(const QString& path) const {
    try {
        writeOrdersFile(m_plan.table, path);
    } catch (const PlanError& error) {
        return error.message();
    }
    return {};
}

} // namespace korvelund
