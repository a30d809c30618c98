#pragma once

#include "offlinecopy.h"
#include "planchange.h"
#include "serverplan.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QThread>
#include <QTimer>
#include <optional>

namespace korvelund {

// Where the shared plan lives and how this client looks after its connection.
struct ServerOptions {
    // A libpq connection string ("host=… dbname=… user=…"). The password
    // comes from ~/.pgpass or PGPASSWORD, which libpq reads itself.
    QString connection;
    QString planName = QStringLiteral("Plan");
    // Folder of the copy of the last plan seen; empty: no copy.
    QString offlineFolder;
    int reconnectIntervalMs = 3000;  // while offline: the next attempt
    int aliveCheckIntervalMs = 5000; // while online: how soon a lost server is noticed
    int connectTimeoutSeconds = 3;   // libpq's connect_timeout, unless the string sets one
    int offlineCopyDelayMs = 1000;   // the copy is written this long after the last change
};

// The outcome of a write. Nothing is thrown: every failure comes back here.
struct ServerWriteResult {
    enum class Outcome {
        Written,   // as it was
        Reapplied, // another client had changed other rows; the change went onto its plan
        Conflict,  // another client had changed the same rows; nothing written
        Refused,   // e.g. an import into a plan that is not empty; nothing written
        Offline,   // no connection; nothing written
        Failed,    // the server refused; nothing written
    };
    Outcome outcome = Outcome::Failed;
    QList<int> otherRows; // rows another client changed (Reapplied, Conflict)
    QString message;      // German, for the user (every outcome but Written and Reapplied)

    bool saved() const { return outcome == Outcome::Written || outcome == Outcome::Reapplied; }
};

// One client's view of a named plan on a PostgreSQL server: it loads the plan,
// writes each change as one transaction of only the changed rows, rolls the
// plan once a day for every client, follows other clients' changes as they
// happen, and keeps the last plan seen for the times the server is away.
//
// All calls come from the thread that created the object; after a change
// from elsewhere, plan() holds the new plan when planChanged is sent.
class ServerPlanStore : public QObject {
    Q_OBJECT

public:
    explicit ServerPlanStore(ServerOptions options, QObject* parent = nullptr);
    ~ServerPlanStore() override;

    // Connects, sets up or migrates the schema, creates the plan empty when it
    // does not exist yet, loads it and starts following it. When the server
    // cannot be reached, the offline copy is shown read-only and reconnecting
    // starts. Returns false when there is neither a server plan nor a copy;
    // lastError() says why.
    bool open();

    bool isOnline() const { return m_online; }
    // Online and never written: the caller seeds it (fillEmptyPlan).
    bool isNewPlan() const { return m_online && m_plan.version == 0; }
    const ServerPlan& plan() const { return m_plan; }
    const PlanTable& table() const { return m_plan.table; }
    QDate baseDate() const { return m_plan.baseDate; }
    int dayWidth() const { return m_plan.dayWidth; }
    qint64 version() const { return m_plan.version; }
    const ServerOptions& options() const { return m_options; }
    // German: why the last open or reconnect failed.
    const QString& lastError() const { return m_lastError; }
    // German line for the window while offline; empty while online.
    QString offlineNotice() const;

    // Writes the change made on plan(). When another client wrote in between,
    // the change is re-applied to its plan if it touches other rows;
    // otherwise nothing is written and the message says what the other side
    // changed. plan() is the server's plan afterwards in every case.
    ServerWriteResult write(const PlanChange& change);
    // The rows of `after` that differ from plan().
    ServerWriteResult writeTable(const PlanTable& after);
    // Nothing is written when the plan has that width already.
    ServerWriteResult writeDayWidth(int width);

    // The daily roll: the first client to call it on a day rolls the plan on
    // the server, for everybody. Returns the days rolled (0 also offline).
    int rollStartDate(QDate today);

    // Fills the plan with `local` (a plan from the files, or the sample plan
    // for a new plan) when every cell of the server's plan is still empty;
    // otherwise Refused, and plan() shows what is there.
    ServerWriteResult fillEmptyPlan(const ServerPlan& local);

    // The bytes the file store would write to ORDERS.TXT for plan().
    QByteArray ordersFileBytes() const;
    // Writes them; returns an empty text, or the German error.
    QString exportOrdersFile(const QString& path) const;

signals:
    // Another client changed the plan (or this client's write found it
    // changed); `rows` are the plan rows that now differ, `baseDateMoved`
    // whether it was rolled. plan() already holds the new plan.
    void planChanged(const QList<int>& rows, bool baseDateMoved);
    // The connection is gone; from now on the plan is read-only.
    void connectionLost(const QString& notice);
    // Connected again, with the server's plan loaded.
    void reconnected(const QString& notice);

private:
    QString connectOptions() const;
    // Connects and loads the plan; nothing when that fails (lastError says why).
    std::optional<ServerPlan> connectToServer();
    void probeServer();
    void reconnect();
    void adopt(ServerPlan fresh);
    void keepOfflineCopy();
    void writeOfflineCopy();
    void goOffline(const QString& reason);
    // A failed statement: was it the connection?
    bool connectionAlive();
    void onTimer();
    void onNotification(const QString& name, QSqlDriver::NotificationSource source,
                        const QVariant& payload);
    ServerWriteResult offlineResult() const;
    ServerWriteResult failedResult(const QString& error);

    ServerOptions m_options;
    OfflineCopy m_offlineCopy;
    QString m_connectionName;
    QSqlDatabase m_db;
    int m_planId = 0;
    ServerPlan m_plan;
    bool m_online = false;
    QString m_lastError;
    QTimer m_timer;
    QTimer m_copyTimer;
    QThread* m_probe = nullptr; // trying whether the server answers again
};

} // namespace korvelund
