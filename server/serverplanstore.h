#pragma once

#include "historyentry.h"
#include "offlinecopy.h"
#include "planchange.h"
#include "planqueries.h"
#include "serverconnection.h"
#include "serverfailure.h"
#include "serverplan.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSqlDriver>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

namespace korvelund {

// Where the shared plan lives and how this client looks after its connection.
struct ServerOptions {
    // A libpq connection string ("host=… dbname=… user=…" or a postgresql://
    // URI) without a password: one in it is refused. A password the server
    // asks for comes from ServerPlanStore::setPassword, ~/.pgpass or PGPASSWORD.
    QString connection;
    QString planName = QStringLiteral("Plan");
    // Folder of the copy of the last plan seen; empty: no copy.
    QString offlineFolder;
    int reconnectIntervalMs = 1000; // while a server that heals is away: the next attempt
    // While online, how often the connection's state is looked at. It is
    // libpq's own mark in this process (set when the server closes the
    // connection or the keepalives find it dead), so an idle server hears
    // nothing.
    int aliveCheckIntervalMs = 500;
    int connectTimeoutSeconds = 3; // libpq's connect_timeout, unless the string sets one
    int offlineCopyDelayMs = 1000; // the copy is written this long after the last change
    // How long one statement may wait for another client's lock, and run at
    // all: the window never waits on the server for longer.
    SessionLimits limits;
    // False for what only reads (an export, the history): a plan the server
    // does not hold is then NoSuchPlan, and nothing is created.
    bool createsMissingPlan = true;
};

// The outcome of a write. Nothing is thrown: every failure comes back here.
struct ServerWriteResult {
    enum class Outcome {
        Written,   // as it was (other clients' changes to other rows came along: otherRows)
        Reapplied, // the plan had moved under a plan-wide step or a roll; the change went onto it
        Conflict,  // another client had changed the same rows; nothing written
        Refused,   // e.g. an import into a plan that is not empty, or no write rights; nothing
                   // written
        Offline,   // no connection; nothing written
        Busy,      // the server gave up waiting for another client's lock (timeouts); nothing
                   // written
        Failed,    // the server refused; nothing written
    };
    Outcome outcome = Outcome::Failed;
    qint64 version = 0;   // the plan version the change made (when it was saved)
    QList<int> otherRows; // rows another client changed, now in plan()
    // Other clients had given numbers meanwhile: the change's new orders got
    // the next free ones (plan() holds them).
    bool renumbered = false;
    QString message; // German, for the user (every outcome but Written and Reapplied)

    bool saved() const { return outcome == Outcome::Written || outcome == Outcome::Reapplied; }
};

// One client's view of a named plan on a PostgreSQL server: it loads the plan,
// writes each change as one transaction of only the changed rows (checked row
// by row, so that changes to different rows never refuse each other), rolls
// the plan once a day for every client, follows other clients' changes as they
// happen, keeps the last plan seen for the times the server is away, and reads
// the history the server records of every change.
//
// All calls come from the thread that created the object; after a change
// from elsewhere, plan() holds the new plan when planChanged is sent.
class ServerPlanStore : public QObject {
    Q_OBJECT

public:
    explicit ServerPlanStore(ServerOptions options, QObject* parent = nullptr);
    ~ServerPlanStore() override;

    // The password for the next open(); kept in memory only.
    void setPassword(const QString& password);

    // Connects, sets up or migrates the schema (a role that may only read
    // never tries), creates the plan empty when it does not exist yet (ditto,
    // and not unless createsMissingPlan), loads it and starts following it.
    // When the server cannot be used, the offline copy is shown read-only;
    // only a failure that heals by itself (lastFailure) is tried again on a
    // timer. A server that is only busy (another PC setting the database up,
    // a lock held too long) shows the copy or else an empty plan, read-only,
    // until it answers. Returns false when there is neither a server plan
    // nor anything to show; lastError() says why. May be called again, e.g.
    // after setPassword.
    bool open();

    bool isOnline() const { return m_online; }
    // Online with the rights to change the plan. A role that may only read
    // sees the plan live but every write comes back Refused, without a
    // statement sent.
    bool mayWrite() const { return m_online && m_writeRights; }
    bool hasWriteRights() const { return m_writeRights; }
    // Online, allowed to write, and never written: the caller seeds it (fillEmptyPlan).
    bool isNewPlan() const { return mayWrite() && m_plan.version == 0; }
    const ServerPlan& plan() const { return m_plan; }
    const PlanTable& table() const { return m_plan.table; }
    QDate baseDate() const { return m_plan.baseDate; }
    int dayWidth() const { return m_plan.dayWidth; }
    qint64 version() const { return m_plan.version; }
    const ServerOptions& options() const { return m_options; }

    // Why the last open or reconnect failed (German), what kind of failure it
    // was, and whether it can heal by itself (then reconnecting goes on).
    const QString& lastError() const { return m_lastError; }
    ServerFailure lastFailure() const { return m_lastFailure; }
    bool lastFailureHeals() const { return heals(m_lastFailure); }
    // German line for the window while offline; empty while online.
    QString offlineNotice() const;
    // Offline, showing the copy of the last plan seen, and since when that
    // copy stands (the time it was last written); invalid without a copy.
    bool isShowingCopy() const { return !m_online && m_showingCopy; }
    QDateTime copyTime() const;

    // Writes the change made on plan() as one transaction. An edit is
    // written when its own rows and orders are unchanged on the server (other
    // clients' changes to other rows come along into plan()); otherwise
    // nothing is written and the message says what the other side changed.
    // New orders whose numbers another client gave meanwhile get the next
    // free ones. plan() is the server's plan afterwards.
    ServerWriteResult write(const PlanChange& change);
    // Everything in which `after` differs from plan(): rows with their order
    // numbers, what is known of orders, the next number, the day width.
    ServerWriteResult writeChanges(const ServerPlan& after);
    // The rows of `after` that differ from plan(); the kind is read from the
    // change itself (a row moved, the rows sorted, or an edit). A labelled
    // row without a number takes that of the same order in plan(), or a new one.
    ServerWriteResult writeTable(const PlanTable& after);
    ServerWriteResult writeTable(const PlanTable& after, ChangeKind kind);
    // Nothing is written when the plan has that width already.
    ServerWriteResult writeDayWidth(int width);

    // The daily roll: the first client to call it on a day rolls the plan on
    // the server, for everybody. Returns the days rolled (0 also offline).
    int rollStartDate(QDate today);

    // Fills the plan with `local` (a plan from the files with its order
    // numbers and what it knows of orders, or the sample plan for a new
    // plan) when every cell of the server's plan is still empty; otherwise
    // Refused, and plan() shows what is there. Labelled rows without a
    // number get one. With `calendar` (KALENDER.INI's text) the calendar
    // goes in the same transaction.
    ServerWriteResult fillEmptyPlan(const ServerPlan& local,
                                    const std::optional<QByteArray>& calendar = std::nullopt);

    // The history of this plan, newest first. Empty with `error` set when it
    // cannot be read (offline, or an older server without a history).
    QList<HistoryEntry> history(const HistoryQuery& query, QString* error = nullptr);
    // Puts the entry's old state back as a new change, checked against the
    // rows' versions like any edit (its day cells moved to today's base date),
    // or, for a calendar entry, the calendar before it. The restore names
    // the entry where the database records that.
    ServerWriteResult restore(const HistoryEntry& entry);

    // The workshop's calendar kept with the plan: the text of KALENDER.INI
    // (empty: none stored yet) as last read or written.
    const QByteArray& calendarContent() const { return m_calendar; }
    // False on a database whose owner has not added the calendar yet.
    bool calendarAvailable() const { return m_calendarAvailable; }
    // Writes the calendar when nobody else wrote it since it was read;
    // otherwise Conflict, with the other PC's calendar read (calendarChanged).
    // With `restoredVersion`, the calendar entry whose state it puts back
    // (recorded where the database keeps the calendar's history).
    ServerWriteResult writeCalendar(const QByteArray& content, qint64 restoredVersion = 0);
    // False on a database whose owner has not added the calendar's history
    // and the restores' states yet (or for a login that may not read it).
    bool calendarHistoryAvailable() const { return m_calendarHistoryAvailable; }

    // False on a database whose owner has not added the archive yet (or for
    // a login that may not read it): plan() then has none, and nothing is
    // archived.
    bool archiveAvailable() const { return m_archiveAvailable; }

    // The bytes the file store would write to ORDERS.TXT for plan().
    QByteArray ordersFileBytes() const;
    // Writes them; returns an empty text, or the German error.
    QString exportOrdersFile(const QString& path) const;

signals:
    // Another client changed the plan (or this client's write found it
    // changed); `rows` are the plan rows that now differ (cells or order
    // numbers; what is known of orders and the next number may have changed
    // besides), `baseDateMoved` whether it was rolled. plan() already holds
    // the new plan.
    void planChanged(const QList<int>& rows, bool baseDateMoved);
    // Another client changed the calendar; calendarContent() holds it.
    void calendarChanged();
    // The connection is gone; from now on the plan is read-only.
    void connectionLost(const QString& notice);
    // Connected again, with the server's plan loaded.
    void reconnected(const QString& notice);

private:
    // Connects and loads the plan; nothing when that fails (lastError says why).
    std::optional<ServerPlan> connectToServer();
    // The statements on this plan, with its archive where the database has one.
    PlanQueries queries();
    void fail(ServerFailure failure, const QString& message);
    void startFollowing();
    void reconnect();
    void adopt(ServerPlan fresh);
    // The same when only `rows` can differ from plan(); returns those that do.
    QList<int> adopt(ServerPlan fresh, const QList<int>& rows);
    void adoptRows(ServerPlan fresh, const QList<int>& differing);
    // Brings plan() up to the server's after others wrote; the rows that changed.
    QList<int> catchUp();
    // Reads the calendar; tells calendarChanged when it is not the one held
    // (`tellLater`: from the event loop).
    void readCalendar(bool tellLater = false);
    void keepOfflineCopy();
    void writeOfflineCopy();
    void goOffline(const QString& reason);
    bool connectionAlive();
    void onTimer();
    void onNotification(const QString& name, QSqlDriver::NotificationSource source,
                        const QVariant& payload);
    // Offline and read-only come back without a statement; what the server
    // refuses (or a broken connection) comes back as Failed (or Offline).
    ServerWriteResult guardedWrite(const std::function<ServerWriteResult()>& write);
    ServerWriteResult offlineResult() const;
    ServerWriteResult busyResult() const;
    // Another client's change could not be read (Busy): tried again a moment later.
    void catchUpLater();
    // Catches up now; a busy server is asked again later, a lost one is left.
    void tryCatchUp();
    ServerWriteResult readOnlyResult() const;
    ServerWriteResult failedResult(const QString& error);

    ServerOptions m_options;
    OfflineCopy m_offlineCopy;
    ServerConnection* m_connection;
    int m_planId = 0;
    ServerPlan m_plan;
    QByteArray m_calendar;
    qint64 m_calendarVersion = 0;
    bool m_calendarAvailable = false;
    bool m_archiveAvailable = false;
    bool m_calendarHistoryAvailable = false;
    bool m_online = false;
    bool m_writeRights = false;
    bool m_showingCopy = false;
    QString m_lastError;
    ServerFailure m_lastFailure = ServerFailure::None;
    QTimer m_timer;
    QTimer m_copyTimer;
    QTimer m_catchUpTimer;
};

} // namespace korvelund
