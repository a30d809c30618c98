/*
 * Keeps one client's copy of a plan in step with a PostgreSQL server. A connection attempt first
 * settles the rights, the plan's number and what the database supports; the queries built
 * afterwards rely on those values. Plan changes from elsewhere are announced by notifications and
 * end in adoptRows, which replaces m_plan before it tells the window. Edits, fills and calendar
 * writes pass through guardedWrite, which turns a ServerError into a result. m_online decides what
 * the shared timer does and whether a write is tried; while it is false, the plan held in memory
 * can still be read.
 */
#include "serverplanstore.h"

#include "calendarqueries.h"
#include "changerebase.h"
#include "connectionstring.h"
#include "ordersfile.h"
#include "planqueries.h"
#include "serverconnection.h"
#include "servererror.h"
#include "serverhistory.h"
#include "serverschema.h"
#include "writerounds.h"

#include <QFileInfo>
#include <QSqlError>

namespace korvelund {

namespace {

// A plan-wide step may meet another client's change in between; after this
// many rounds the user is asked to try again.
constexpr int MaxWriteRounds = 5;

} // namespace

// The later initializers read m_options, not the moved-from parameter, so m_options has to stay
// declared before m_offlineCopy and m_connection in the class.
ServerPlanStore::ServerPlanStore(ServerOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_offlineCopy(m_options.offlineFolder)
    , m_connection(new ServerConnection(m_options.connection, m_options.connectTimeoutSeconds,
                                        m_options.limits, this)) {
    // Connected once for the life of this object, not at each connect; a second connection would
    // run onNotification twice for one message.
    if (QSqlDriver* driver = m_connection->database().driver())
        connect(driver, &QSqlDriver::notification, this, &ServerPlanStore::onNotification);
    // The answer to a probe arrives later, when open() may already have connected; without the
    // check of m_online the plan would be connected a second time. An unreachable server needs no
    // action here, as the running timer probes again.
    connect(m_connection, &ServerConnection::probed, this, [this](bool reachable) {
        if (reachable && !m_online)
            reconnect();
    });
    // One repeating timer serves two purposes: online it looks for a broken connection, offline it
    // probes the server. Starting it with another interval switches between them, and onTimer
    // tells them apart by m_online.
    connect(&m_timer, &QTimer::timeout, this, &ServerPlanStore::onTimer);
    // Starting a running single-shot timer begins its delay anew. With a delay of 1000 ms, changes
    // at 0, 400 and 800 ms lead to one write of the copy at 1800 ms.
    m_copyTimer.setSingleShot(true);
    m_copyTimer.setInterval(m_options.offlineCopyDelayMs);
    connect(&m_copyTimer, &QTimer::timeout, this, &ServerPlanStore::writeOfflineCopy);
    m_catchUpTimer.setSingleShot(true);
    connect(&m_catchUpTimer, &QTimer::timeout, this, [this] {
        // goOffline leaves this timer running, so it can fire without a connection. Nothing is
        // lost by returning: reconnect loads the whole plan.
        if (!m_online)
            return;
        tryCatchUp();
    });
}

// Writes the last copy while the members it needs still exist.
ServerPlanStore::~ServerPlanStore() {
    m_timer.stop();
    // The copy says how recent it is by its time: the plan was seen until now.
    if (m_copyTimer.isActive() || m_online)
        writeOfflineCopy();
    // As a child it would be deleted by ~QObject, after this class's members are gone. Deleting it
    // here means that whatever it still signals finds them alive; it also leaves the parent's list
    // of children, so it is not deleted twice.
    delete m_connection;
}

void ServerPlanStore::setPassword(const QString& password) {
    m_connection->setPassword(password);
}

// Fills m_plan directly and sends no planChanged: the caller reads plan() after the return.
// calendarChanged can however be sent from inside connectToServer, when m_plan and m_online still
// have their old values.
bool ServerPlanStore::open() {
    m_timer.stop();
    if (std::optional<ServerPlan> fresh = connectToServer()) {
        m_plan = std::move(*fresh);
        // Has to be cleared once a live plan is held, since writeOfflineCopy skips its work while
        // this flag is set.
        m_showingCopy = false;
        keepOfflineCopy();
        m_online = true;
        startFollowing();
        return true;
    }
    m_online = false;
    // Only what can heal by itself is tried again; a wrong password or a
    // newer schema would be refused the same way forever.
    if (lastFailureHeals())
        m_timer.start(m_options.reconnectIntervalMs);
    // Troubles with the copy are added below the reason the server could not be used, so that
    // lastError() gives both. They leave m_lastFailure alone and so have no influence on the
    // retries.
    QStringList problems;
    const std::optional<ServerPlan> copy = m_offlineCopy.load(problems);
    if (!problems.isEmpty())
        m_lastError += u'\n' + problems.join(u'\n');
    if (!copy) {
        // Busy is no reason to keep the plan's window shut: it opens empty
        // and read-only, and fills as soon as the server answers.
        const bool busy =
            m_lastFailure == ServerFailure::Busy || m_lastFailure == ServerFailure::SchemaBusy;
        if (busy)
            m_plan = ServerPlan{};
        return busy;
    }
    m_plan = *copy;
    // From here on writeOfflineCopy leaves the files alone: writing the loaded copy back would
    // give it a new time and make an old plan look recent.
    m_showingCopy = true;
    return true;
}

// Built anew for each use, because connectToServer may change the plan's number and both flags. It
// must therefore not be called before connectToServer has set them.
PlanQueries ServerPlanStore::queries() {
    return PlanQueries(m_connection->database(), m_planId, m_archiveAvailable,
                       m_calendarHistoryAvailable);
}

void ServerPlanStore::startFollowing() {
    m_timer.start(m_options.aliveCheckIntervalMs);
}

// Also called with None and an empty text after a successful connect, so that no old reason
// remains.
void ServerPlanStore::fail(ServerFailure failure, const QString& message) {
    m_lastFailure = failure;
    // Whatever said it (libpq, the server, this program), no secret of the
    // connection string is ever shown.
    m_lastError = hideSecrets(message, m_options.connection);
}

// The order of the steps matters: the schema comes before the questions about what the database
// has, the rights before a plan may be created, and m_planId before the subscription and
// queries(). On failure the connection is closed again and m_plan is untouched; putting the
// returned plan in place is left to the caller.
std::optional<ServerPlan> ServerPlanStore::connectToServer() {
    ServerProblem problem;
    if (!m_connection->open(problem)) {
        fail(problem.failure, problem.message);
        return std::nullopt;
    }
    QSqlDatabase& db = m_connection->database();
    std::optional<ServerPlan> fresh;
    try {
        ServerSchema::ensure(db);
        m_writeRights = PlanQueries::mayWrite(db);
        m_archiveAvailable = PlanQueries::archiveAvailable(db);
        m_calendarHistoryAvailable = PlanQueries::calendarHistoryAvailable(db);
        if (const std::optional<int> id = PlanQueries::find(db, m_options.planName))
            m_planId = *id;
        else if (!m_options.createsMissingPlan)
            throw ServerError(QStringLiteral("Den Plan „%1“ gibt es auf dem Server nicht; "
                                             "angelegt wurde nichts.")
                                  .arg(m_options.planName),
                              ServerFailure::NoSuchPlan);
        else
            m_planId =
                PlanQueries::findOrCreate(db, m_options.planName, ServerPlan{}, m_writeRights);
        // Subscribed before loading. The other way round, a change written between the two steps
        // would be neither in the loaded plan nor announced. A change that is both loaded and
        // announced does no harm, as onNotification drops versions already held.
        if (!db.driver()->subscribeToNotification(PlanQueries::channel(m_planId)))
            throw ServerError(QStringLiteral("Der Server meldet keine Änderungen: %1")
                                  .arg(db.driver()->lastError().databaseText().trimmed()));
        fresh = queries().load();
        readCalendar();
    } catch (const ServerError& error) {
        // A connection that broke in the middle heals like any other.
        const bool alive = m_connection->isAlive();
        // Whether the connection lives is asked before close(), which would hide the answer. The
        // failure kept here decides through lastFailureHeals() whether the timer goes on trying.
        fail(alive ? error.failure() : ServerFailure::Unreachable, error.message());
        m_connection->close();
        return std::nullopt;
    }
    fail(ServerFailure::None, {});
    return fresh;
}

// Compares the whole table, for a plan that was loaded completely or rolled, where there is no
// list of the rows that may have changed.
void ServerPlanStore::adopt(ServerPlan fresh) {
    const QList<int> rows = rowsThatDiffer(m_plan.table, fresh.table);
    adoptRows(std::move(fresh), rows);
}

QList<int> ServerPlanStore::adopt(ServerPlan fresh, const QList<int>& candidates) {
    // The differing rows are found while m_plan still holds the old table; adoptRows overwrites
    // it.
    const QList<int> rows = rowsThatDiffer(m_plan.table, fresh.table, candidates);
    adoptRows(std::move(fresh), rows);
    return rows;
}

// Takes the place of m_plan for both forms of adopt. `rows` must have been compared with the old
// m_plan. If only the version rose, say from 7 to 8 with equal cells and orders, the new plan is
// kept without a signal.
void ServerPlanStore::adoptRows(ServerPlan fresh, const QList<int>& rows) {
    // These comparisons need both plans and so come before the move. The signal comes last, so
    // that a slot calling plan() gets the new one.
    const bool baseDateMoved = m_plan.baseDate != fresh.baseDate;
    const bool widthChanged = m_plan.dayWidth != fresh.dayWidth;
    const bool ordersKnownChanged = m_plan.attributes != fresh.attributes ||
                                    m_plan.nextOrderId != fresh.nextOrderId ||
                                    m_plan.archive != fresh.archive;
    m_plan = std::move(fresh);
    keepOfflineCopy();
    if (!rows.isEmpty() || baseDateMoved || widthChanged || ordersKnownChanged)
        emit planChanged(rows, baseDateMoved);
}

void ServerPlanStore::readCalendar(bool tellLater) {
    const CalendarQueries::Stored stored =
        CalendarQueries(m_connection->database(), m_planId).load();
    // The version is taken over even when the text is the same: the next writeCalendar is checked
    // against it, and onNotification uses it to drop what is known already.
    m_calendarAvailable = stored.available;
    m_calendarVersion = stored.version;
    if (stored.content == m_calendar)
        return;
    m_calendar = stored.content;
    // Queued, the signal is sent once control is back in the event loop, so the caller of a write
    // has its result before any slot runs.
    if (tellLater)
        QMetaObject::invokeMethod(this, &ServerPlanStore::calendarChanged, Qt::QueuedConnection);
    else
        emit calendarChanged();
}

QList<int> ServerPlanStore::catchUp() {
    // Only the rows written since plan()'s version are read; only they are compared.
    QList<int> read;
    // Everything newer than m_plan's version is asked for, so that version must never be raised
    // past changes not yet read. A ServerError passes through to the caller and leaves plan() as
    // it was.
    ServerPlan fresh = queries().loadSince(m_plan, &read);
    return adopt(std::move(fresh), read);
}

void ServerPlanStore::keepOfflineCopy() {
    // Written a moment later, once for a burst of changes: the files' writes
    // would otherwise slow every change down. Written at once when the
    // connection goes and when this object ends.
    if (!m_offlineCopy.folder().isEmpty())
        m_copyTimer.start();
}

void ServerPlanStore::writeOfflineCopy() {
    // A write made at once, as in goOffline, also settles the delayed one; otherwise the same plan
    // would be written again a moment later.
    m_copyTimer.stop();
    if (m_offlineCopy.folder().isEmpty() || m_showingCopy)
        return;
    try {
        m_offlineCopy.save(m_plan);
    } catch (const PlanError& error) {
        m_lastError = QStringLiteral("Die Kopie des Plans für die Zeit ohne Server konnte nicht "
                                     "geschrieben werden: %1")
                          .arg(error.message());
    }
}

QDateTime ServerPlanStore::copyTime() const {
    return m_offlineCopy.savedAt();
}

QString ServerPlanStore::offlineNotice() const {
    if (m_online)
        return {};
    // None while offline is the state before a first attempt has failed; there is no reason to
    // show yet, so it gets the general text.
    if (lastFailureHeals() || m_lastFailure == ServerFailure::None)
        return QStringLiteral("Keine Verbindung zum Server – angezeigt wird der zuletzt gesehene "
                              "Plan, nur zum Lesen. Die Verbindung wird von selbst "
                              "wiederhergestellt.");
    // Nothing will change by waiting: the reason is what the user needs.
    return QStringLiteral("Keine Verbindung zum Server: %1 – angezeigt wird der zuletzt gesehene "
                          "Plan, nur zum Lesen.")
        .arg(m_lastError);
}

// Changes the state first and sends the signal last, so that a slot already finds the store
// offline and the reconnect timer running. m_showingCopy stays false: plan() is still the plan
// read from the server, not one loaded from the copy.
void ServerPlanStore::goOffline(const QString& reason) {
    m_online = false;
    fail(ServerFailure::Unreachable, reason);
    writeOfflineCopy();
    m_connection->close();
    m_timer.start(m_options.reconnectIntervalMs);
    emit connectionLost(offlineNotice());
}

// Asked after a ServerError, to tell a statement the server refused from a connection that is
// lost.
bool ServerPlanStore::connectionAlive() {
    return m_connection->isAlive();
}

// Offline, a tick only sends the probe; the answer comes through the probed signal, whose handler
// calls reconnect.
void ServerPlanStore::onTimer() {
    if (m_online) {
        if (m_connection->isBroken())
            goOffline(QStringLiteral("Die Verbindung zum Server ist abgerissen."));
        return;
    }
    // While another PC sets the database up, the window tries again only
    // once the lock is free: each try would wait for it on the GUI thread.
    m_connection->probe(m_lastFailure == ServerFailure::SchemaBusy
                            ? ServerSchema::migrationLockFreeQuery()
                            : QString());
}

// Waits as long as between two attempts to reconnect. While the server stays busy, tryCatchUp
// calls this again, so the single-shot timer goes on round by round.
void ServerPlanStore::catchUpLater() {
    m_catchUpTimer.start(m_options.reconnectIntervalMs);
}

void ServerPlanStore::reconnect() {
    std::optional<ServerPlan> fresh = connectToServer();
    if (!fresh) {
        // A failure that can heal leaves the timer running and the next tick probes again. For any
        // other the timer stops, and a new open() is needed.
        if (!lastFailureHeals())
            m_timer.stop();
        return;
    }
    // Set before adopt, so that slots of planChanged already see the store online and, with the
    // rights, writable.
    m_online = true;
    m_showingCopy = false;
    startFollowing();
    // Sends planChanged for whatever changed while we were away.
    adopt(std::move(*fresh));
    emit reconnected(QStringLiteral("Die Verbindung zum Server ist wieder da; der Plan ist auf "
                                    "dem neuesten Stand und kann wieder geändert werden."));
}

// Announcements for the calendar and for the plan come over the same channel; the payload tells
// which one is meant. Messages caused by this connection itself are skipped, as are those of
// another plan's channel.
void ServerPlanStore::onNotification(const QString& name, QSqlDriver::NotificationSource source,
                                     const QVariant& payload) {
    if (!m_online || source == QSqlDriver::SelfSource || name != PlanQueries::channel(m_planId))
        return;
    // A result of 0 stands for a payload that is not about the calendar, which is then read as a
    // plan version.
    if (const qint64 calendar = CalendarQueries::versionOfPayload(payload.toString())) {
        // Our own write has read that version already.
        if (calendar <= m_calendarVersion)
            return;
        try {
            readCalendar();
        } catch (const ServerError& error) {
            if (!connectionAlive())
                goOffline(error.message());
        }
        return;
    }
    bool isNumber = false;
    // With plan version 12, the payload "12" is dropped and "13" leads to a catch-up. A payload
    // that is no number cannot be compared, so it leads to a catch-up too.
    const qint64 version = payload.toString().toLongLong(&isNumber);
    // A write or a roll may have loaded that version already.
    if (isNumber && version <= m_plan.version)
        return;
    tryCatchUp();
}

void ServerPlanStore::tryCatchUp() {
    try {
        catchUp();
    } catch (const ServerError& error) {
        if (error.failure() == ServerFailure::Busy)
            catchUpLater();
        else if (!connectionAlive())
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

ServerWriteResult ServerPlanStore::busyResult() const {
    ServerWriteResult result;
    result.outcome = ServerWriteResult::Outcome::Busy;
    result.message = QStringLiteral("Der Server ist beschäftigt; die Änderung wurde nicht "
                                    "gespeichert. Sie wartet unter „Wiederholen“.");
    return result;
}

ServerWriteResult ServerPlanStore::readOnlyResult() const {
    ServerWriteResult result;
    result.outcome = ServerWriteResult::Outcome::Refused;
    result.message = QStringLiteral("Diese Anmeldung darf den Plan nur lesen (keine "
                                    "Schreibrechte). Die Änderung wurde nicht gespeichert.");
    return result;
}

// Not just a message: with a lost connection it takes the store offline, and connectionLost is
// sent before the caller gets its result.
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

// Runs `write` at once, on the caller's stack, so the lambdas may capture locals by reference. The
// connection is checked before the rights, because m_writeRights keeps its value from the last
// connection while offline. Only ServerError is caught here.
ServerWriteResult ServerPlanStore::guardedWrite(const std::function<ServerWriteResult()>& write) {
    if (!m_online)
        return offlineResult();
    if (!m_writeRights)
        return readOnlyResult();
    try {
        return write();
    } catch (const ServerError& error) {
        if (error.failure() == ServerFailure::Busy) {
            // What others wrote meanwhile comes along when it can be read.
            catchUpLater();
            return busyResult();
        }
        return failedResult(error.message());
    }
}

// Works on two copies, the plan the change is based on (`ours`) and the change itself (`pending`),
// and leaves m_plan alone during the rounds. When the server has moved on, both are brought to its
// newer state together and the write is tried again.
ServerWriteResult ServerPlanStore::write(const PlanChange& change) {
    // Nothing to store is never refused: a save without a change (a field
    // left as it was, while the server is away) must not say "nicht gespeichert".
    if (change.isEmpty()) {
        ServerWriteResult unchanged;
        unchanged.outcome = ServerWriteResult::Outcome::Written;
        return unchanged;
    }
    return guardedWrite([&] {
        ServerWriteResult result;
        result.outcome = ServerWriteResult::Outcome::Written;
        // The same row can be reported by several rounds and by the final catch-up; it is listed
        // once.
        const auto noteOtherRows = [&](const QList<int>& rows) {
            for (int row : rows) {
                if (!result.otherRows.contains(row))
                    result.otherRows.append(row);
            }
        };
        ServerPlan ours = m_plan;
        PlanChange pending = change;
        std::optional<PlanQueries::Written> written;
        PlanQueries queries = this->queries();
        const WriteRounds rounds = writeInRounds(
            MaxWriteRounds,
            [&] {
                // No value means that the check against the server's versions failed. That is no
                // error but the reason for another round.
                written = queries.write(ours, pending);
                return written.has_value();
            },
            [&] {
                // Read from `ours`, which already contains what earlier rounds loaded, so each
                // round asks only for what is newer.
                ServerPlan fresh = queries.loadSince(ours);
                // Needs the old and the new plan side by side, so it must come before `fresh` is
                // moved into `ours`.
                RebasedChange rebased = rebaseChange(ours, fresh, pending);
                noteOtherRows(rebased.otherRows);
                if (!rebased.reapplicable) {
                    // The other client's state goes into plan() although nothing was written, so
                    // the user sees what the change collided with.
                    adopt(std::move(fresh));
                    result.outcome = ServerWriteResult::Outcome::Conflict;
                    result.message = rebased.message;
                    return false;
                }
                ours = std::move(fresh);
                pending = std::move(rebased.change);
                result.outcome = ServerWriteResult::Outcome::Reapplied;
                return true;
            });
        // The second lambda has already filled in the conflict and its message.
        if (rounds == WriteRounds::Refused)
            return result;
        // An earlier round may have set the outcome to Reapplied, so it is overwritten here.
        // Loading starts from m_plan, which the rounds did not touch.
        if (rounds == WriteRounds::TooBusy) {
            adopt(queries.loadSince(m_plan));
            result.outcome = ServerWriteResult::Outcome::Conflict;
            result.message = QStringLiteral("Der Plan wird gerade an anderen Arbeitsplätzen "
                                            "laufend geändert. Ihre Änderung wurde nicht "
                                            "gespeichert; bitte versuchen Sie es gleich noch "
                                            "einmal.");
            return result;
        }
        const qint64 version = written->version;
        // The new orders as the server numbered them.
        result.renumbered = written->numberShift != 0;
        ServerPlan now = std::move(ours);
        // The next number is read from `now` before applyChange works on it, so the renumbering
        // starts from the number that held before this change.
        applyChange(now, renumberNewOrders(pending, now.nextOrderId, written->numberShift),
                    version);
        // Nobody else wrote in between: this is the server's plan now.
        // Otherwise the rows others wrote come along at once.
        result.version = version;
        // Based on version 10, a write that gets 11 had nobody in between. If it gets 13, versions
        // 11 and 12 hold other rows that are not here yet; now.version then stays 10, so that
        // catchUp reads them.
        const bool caughtUp = version == now.version + 1;
        if (caughtUp)
            now.version = version;
        // A change that was moved onto a newer plan or given other numbers differs from what the
        // caller made, so adopt reports the rows. Otherwise the caller knows its own change and no
        // planChanged is sent for it.
        if (result.outcome == ServerWriteResult::Outcome::Reapplied || result.renumbered) {
            adopt(std::move(now));
        } else {
            m_plan = std::move(now);
            keepOfflineCopy();
        }
        if (!caughtUp)
            noteOtherRows(catchUp());
        return result;
    });
}

ServerWriteResult ServerPlanStore::writeChanges(const ServerPlan& after) {
    return write(changeBetween(m_plan, after));
}

// The numbers are given on a copy of the plan, so m_plan keeps its next number until the write has
// succeeded. The kind is detected from the finished difference.
ServerWriteResult ServerPlanStore::writeTable(const PlanTable& after) {
    ServerPlan plan = m_plan;
    plan.table = after;
    giveMissingNumbers(plan, m_plan);
    PlanChange change = changeBetween(m_plan.table, plan.table);
    change.kind = detectKind(m_plan.table, change);
    // The next number goes into the change only if giving numbers raised it; an edit of existing
    // orders leaves it out.
    if (plan.nextOrderId > m_plan.nextOrderId)
        change.nextOrderId = plan.nextOrderId;
    return write(change);
}

// Takes the order numbers in `after` as they are and gives none, unlike the form without a kind.
ServerWriteResult ServerPlanStore::writeTable(const PlanTable& after, ChangeKind kind) {
    PlanChange change = changeBetween(m_plan.table, after);
    change.kind = kind;
    return write(change);
}

ServerWriteResult ServerPlanStore::writeDayWidth(int width) {
    // The window stores the width it shows at every start. The same width is
    // no change: it must not raise the version for every other client (nor be
    // refused while offline or read-only).
    if (width == m_plan.dayWidth) {
        ServerWriteResult unchanged;
        unchanged.outcome = ServerWriteResult::Outcome::Written;
        return unchanged;
    }
    PlanChange change;
    change.dayWidth = width;
    change.kind = ChangeKind::DayWidth;
    return write(change);
}

// The plan that comes back is adopted even when no day was rolled. A return of 0 can thus mean
// offline, no write rights, nothing to roll or a failure; for a failure the text is in
// lastError().
int ServerPlanStore::rollStartDate(QDate today) {
    if (!mayWrite())
        return 0;
    try {
        PlanQueries::Rolled rolled = queries().roll(today);
        adopt(std::move(rolled.plan));
        return rolled.days;
    } catch (const ServerError& error) {
        m_lastError = failedResult(error.message()).message;
        return 0;
    }
}

ServerWriteResult ServerPlanStore::fillEmptyPlan(const ServerPlan& local,
                                                 const std::optional<QByteArray>& calendar) {
    ServerPlan numbered = local;
    // Compared with an empty plan, not with m_plan, so no number is taken over from the plan shown
    // so far.
    giveMissingNumbers(numbered, ServerPlan{});
    return guardedWrite([&] {
        ServerWriteResult result;
        PlanQueries queries = this->queries();
        // No value means that the server's plan already has content. The version is copied into
        // the result before the plan is moved away.
        if (std::optional<ServerPlan> filled = queries.fillEmpty(numbered, calendar)) {
            result.version = filled->version;
            m_plan = std::move(*filled);
            keepOfflineCopy();
            // Reads back the version the calendar got; without it the next writeCalendar would be
            // checked against an old one.
            if (calendar)
                readCalendar(true);
            result.outcome = ServerWriteResult::Outcome::Written;
            return result;
        }
        adopt(queries.load());
        result.outcome = ServerWriteResult::Outcome::Refused;
        result.message = QStringLiteral("Der Plan „%1“ auf dem Server enthält schon Aufträge. "
                                        "Eingelesen wird nur in einen leeren Plan; am Server "
                                        "wurde nichts geändert.")
                             .arg(m_options.planName);
        return result;
    });
}

// `error` is set only on failure and not cleared on success, so a caller that wants to tell an
// empty history from a failed read should pass an empty string.
QList<HistoryEntry> ServerPlanStore::history(const HistoryQuery& query, QString* error) {
    if (!m_online) {
        if (error)
            *error = offlineNotice();
        return {};
    }
    try {
        return ServerHistory(m_connection->database(), m_planId, m_archiveAvailable,
                             m_calendarHistoryAvailable)
            .read(query);
    } catch (const ServerError& failure) {
        if (error)
            *error = failure.message();
        if (!connectionAlive())
            goOffline(failure.message());
        return {};
    }
}

// A restore is a new change and takes the same path as an edit. Putting back entry 15 on a plan at
// version 20 writes version 21, with 15 noted as its origin, if nobody else writes meanwhile.
ServerWriteResult ServerPlanStore::restore(const HistoryEntry& entry) {
    if (entry.calendar)
        return writeCalendar(entry.calendar->oldContent, entry.calendar->version);
    QString whyNot;
    // Built against the plan held now, not the one of that time. Without a value, `whyNot` holds
    // the text for the user and nothing is sent.
    std::optional<PlanChange> change = restoringChange(entry, m_plan, &whyNot);
    if (!change) {
        ServerWriteResult refused;
        refused.outcome = ServerWriteResult::Outcome::Refused;
        refused.message = whyNot;
        return refused;
    }
    change->restoredVersion = entry.version;
    return write(*change);
}

ServerWriteResult ServerPlanStore::writeCalendar(const QByteArray& content,
                                                 qint64 restoredVersion) {
    // Checked only when online with rights; in the other cases guardedWrite below gives the
    // fitting answer, offline or read-only.
    if (m_online && m_writeRights && !m_calendarAvailable) {
        ServerWriteResult refused;
        refused.outcome = ServerWriteResult::Outcome::Refused;
        refused.message = QStringLiteral("Die Datenbank kennt den Kalender noch nicht. Bitte "
                                         "Korvelund einmal mit dem Eigentümer der Datenbank "
                                         "starten; bis dahin gelten nur die bundesweiten "
                                         "Feiertage.");
        return refused;
    }
    return guardedWrite([&] {
        ServerWriteResult result;
        CalendarQueries queries(m_connection->database(), m_planId);
        std::optional<qint64> version;
        // The second lambda returns false, so a refused write is not tried again. If version 3 is
        // held and another PC wrote 4, the write is refused and 4 is read; a new attempt by the
        // user is then checked against 4.
        const WriteRounds rounds = writeInRounds(
            MaxWriteRounds,
            [&] {
                // Where the database keeps no calendar history there is no place for the origin of
                // a restore, so 0 is passed instead.
                version = queries.write(m_calendarVersion, content,
                                        m_calendarHistoryAvailable ? restoredVersion : 0);
                return version.has_value();
            },
            [&] {
                // A calendar is one whole: another PC's is never merged with
                // ours. Told once the refused change has returned: the
                // other PC's calendar is no part of this client's step.
                readCalendar(true);
                return false;
            });
        if (rounds == WriteRounds::Written) {
            // Set without calendarChanged: the caller supplied this text. The version is kept with
            // it, so that the next write is checked against this one.
            m_calendar = content;
            m_calendarVersion = *version;
            result.outcome = ServerWriteResult::Outcome::Written;
            result.version = *version;
            return result;
        }
        result.outcome = ServerWriteResult::Outcome::Conflict;
        result.message = QStringLiteral("Der Kalender wurde inzwischen an einem anderen "
                                        "Arbeitsplatz geändert. Ihre Änderung wurde nicht "
                                        "gespeichert; angezeigt wird jetzt der Kalender von "
                                        "dort.");
        return result;
    });
}

QByteArray ServerPlanStore::ordersFileBytes() const {
    return ordersFileContent(m_plan.table);
}

// Needs only m_plan and therefore works offline too. A PlanError becomes the returned text.
QString ServerPlanStore::exportOrdersFile(const QString& path) const {
    try {
        writeOrdersFile(m_plan.table, path);
    } catch (const PlanError& error) {
        return error.message();
    }
    return {};
}

} // namespace korvelund
