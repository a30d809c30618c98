#pragma once

#include "planpersistence.h"
#include "servercalendar.h"
#include "serverchoice.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace korvelund {

class ServerPlanStore;
struct ServerWriteResult;
class PlanScreen;
class UserMessages;
struct PasswordAsking;
class ServerStateLine;

// The window's plan kept on a server: the store saves each command's rows
// there, other PCs' changes come into the window row by row, and while the
// server is away the window only reads the last plan seen.
class SharedPlan : public QObject, public PlanPersistence {
    Q_OBJECT
public:
    SharedPlan(ServerPlanStore& server, UserMessages& messages, QObject* parent = nullptr);

    // Follows the window from now on: title, the state line, editing while
    // offline, changes. With `configFolder`, a server that will not come back
    // by itself offers another choice (SERVER.INI there).
    void attach(PlanScreen& window, const QString& configFolder = {});
    ServerPlanStore& server() const { return m_server; }
    // While on, the orders saved are recorded on the server as a restore
    // ("Wiederhergestellt – …" in its history), not as an edit.
    void setSavingRestore(bool restoring) { m_savingRestore = restoring; }
    // The line inside the window that tells the plan's state.
    ServerStateLine* stateLine() const { return m_stateLine; }

    SettingsRead readSettings() override;
    bool hasOrders() const override;
    OrdersRead loadOrders(const PlanTable& shape) override;
    Outcome save(const PlanDocument& plan, const PlanChanges& changes) override;
    RollDone roll(const PlanDocument& plan, QDate today) override;
    bool isReadOnly() const override { return false; }
    bool keepsBaseDate() const override { return true; }
    QString planName() const override;
    CalendarStore& calendarStore() override { return m_calendar; }
    // The server keeps no archive yet: the window takes no order into it on
    // a shared plan. Where the server gets an archive table, this says true,
    // loadOrders() fills OrdersRead::plan.archive and save() writes
    // plan.archive() when `changes.archive` is set.
    bool keepsArchive() const override { return false; }

private:
    void refuse(const ServerWriteResult& result, bool setStepAside);
    // Shows the server's plan in the window from the event loop. With
    // `rows`, only those rows (and the width) changed since it was last shown.
    void followServer(const QList<int>* rows = nullptr);
    void showConnection();
    // The start-up's part on the server (a new plan's samples, the day's
    // roll), when the server did not answer at the start: done once it does.
    void finishStartOnServer();

    ServerPlanStore& m_server;
    UserMessages& m_messages;
    ServerCalendar m_calendar;
    PlanScreen* m_window = nullptr;
    ServerStateLine* m_stateLine = nullptr;
    QString m_configFolder;
    // A plan that was never written gets the sample plan first; it is sent
    // as one fill at the start-up roll that follows the seeding.
    bool m_seeding = false;
    // The day the start-up could not roll the plan on: the server was away.
    std::optional<QDate> m_startWaiting;
    bool m_followQueued = false;
    // The rows to follow when only some changed; empty: any row may differ.
    std::optional<QList<int>> m_followRows;
    bool m_stepAside = false;
    bool m_savingRestore = false;
    QStringList m_refusals;
    QString m_busyNotice; // a write the busy server did not take, for the state line
};

// Opens the chosen plan. Messages go to `messages`. A password the server asks
// for is found through `asking` when given. False when neither the server nor
// a copy of its plan can be read: the caller tells why (lastError). (Filling a
// server plan from the files is --import-files, without a window.)
bool openServerPlan(ServerPlanStore& server, UserMessages& messages,
                    const PasswordAsking* asking = nullptr);

// A remembered server that cannot be used never keeps the window shut: the
// window shows the local plan, and its state line says why and offers
// another server choice.
void showLocalPlanInstead(PlanScreen& window, const ServerPlanStore& server,
                          const QString& configFolder, UserMessages& messages);

} // namespace korvelund
