#include "sharedplan.h"

#include "datetext.h"
#include "planchange.h"
#include "plandocument.h"
#include "planscreen.h"
#include "seedsamples.h"
#include "serverchoicedialog.h"
#include "serverpassword.h"
#include "serverplanstore.h"
#include "serverstateline.h"
#include "usermessages.h"

#include <QBoxLayout>
#include <QTimer>
#include <QWidget>

namespace korvelund {

SharedPlan::SharedPlan(ServerPlanStore& server, UserMessages& messages, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_messages(messages)
    , m_calendar(server)
    , m_seeding(server.isNewPlan()) {
    connect(&m_server, &ServerPlanStore::planChanged, this,
            [this](const QList<int>& rows, bool baseDateMoved) {
                followServer(baseDateMoved ? nullptr : &rows);
            });
    connect(&m_server, &ServerPlanStore::connectionLost, this, [this] { showConnection(); });
    // Losing and regaining the server is a state: told in the window's
    // state line, never in a box.
    connect(&m_server, &ServerPlanStore::reconnected, this, [this](const QString& notice) {
        finishStartOnServer();
        showConnection();
        followServer();
        if (m_stateLine && m_server.mayWrite())
            m_stateLine->showPassing(notice);
    });
}

void SharedPlan::attach(PlanScreen& window, const QString& configFolder) {
    m_window = &window;
    m_configFolder = configFolder;
    QWidget& widget = window.screenWidget();
    m_stateLine = new ServerStateLine(&widget);
    if (auto* layout = qobject_cast<QBoxLayout*>(widget.layout()))
        layout->insertWidget(0, m_stateLine);
    connect(m_stateLine, &ServerStateLine::otherServerRequested, this, [this] {
        openServerChoiceDialog(&m_window->screenWidget(), m_configFolder, m_messages);
    });
    // Connection signals that came before the window was attached had no effect, so the present
    // state is shown once here.
    showConnection();
}

void SharedPlan::showConnection() {
    if (!m_window)
        return;
    QString title =
        QStringLiteral("Korvelund – Plan „%1“ auf dem Server").arg(m_server.options().planName);
    const bool busy = m_server.lastFailure() == ServerFailure::Busy ||
                      m_server.lastFailure() == ServerFailure::SchemaBusy;
    if (!m_server.isOnline() && busy)
        title += QStringLiteral(" – nur lesen, bis der Server antwortet");
    else if (!m_server.isOnline())
        title += QStringLiteral(" – keine Verbindung, nur lesen (zuletzt gesehener Stand)");
    else if (!m_server.mayWrite())
        title += QStringLiteral(" – nur lesen – keine Schreibrechte");
    m_window->screenWidget().setWindowTitle(title);
    m_window->setEditingEnabled(m_server.mayWrite());
    const bool staysAway = !m_server.isOnline() && !m_server.lastFailureHeals() &&
                           m_server.lastFailure() != ServerFailure::None;
    m_stateLine->showState(serverStateText(m_server), staysAway && !m_configFolder.isEmpty());
}

SettingsRead SharedPlan::readSettings() {
    SettingsRead read;
    read.baseDate = m_server.baseDate();
    read.dayWidth = m_server.dayWidth();
    return read;
}

bool SharedPlan::hasOrders() const {
    return !m_seeding;
}

OrdersRead SharedPlan::loadOrders(const PlanTable&) {
    OrdersRead read;
    read.plan = m_server.plan().orders();
    return read;
}

Outcome SharedPlan::save(const PlanDocument& plan, const PlanChanges& changes) {
    // The seeded plan goes to the server as one fill, at the start-up's
    // roll. The server keeps the base date; it moves only by the shared
    // roll. A refusal is told once the window shows what the server holds.
    if (m_seeding)
        return {};
    // The server keeps the base date for everybody and moves it only by the
    // shared roll: an order that started before the plan's first day is not
    // taken here (its own base date would shift every row on the server).
    if (changes.baseDate) {
        ServerWriteResult refused;
        refused.outcome = ServerWriteResult::Outcome::Refused;
        refused.message =
            QStringLiteral("Der gemeinsame Plan beginnt am %1; ein Auftrag, der früher begonnen "
                           "hat, kann hier nicht eingetragen werden. Es wurde nichts geändert.")
                .arg(DateText().toText(m_server.baseDate().addDays(1)));
        refuse(refused, true);
        return Outcome::silentFailure();
    }
    if (!(changes.orders || changes.orderInfo || changes.dayWidth))
        return {};
    // What the step changed, and only that, goes to the server as one
    // change: rows, numbers, what is known of orders and the day width.
    const ServerPlan& server = m_server.plan();
    ServerPlan after = changes.orders || changes.orderInfo ? withOrdersOf(server, plan) : server;
    if (changes.dayWidth)
        after.dayWidth = plan.dayWidth();
    PlanChange change = changeBetween(server, after);
    // A restore from the history is recorded as what it is.
    if (m_savingRestore && !change.rows.empty())
        change.kind = ChangeKind::Restore;
    const ServerWriteResult result = m_server.write(change);
    if (result.outcome == ServerWriteResult::Outcome::Reapplied || result.renumbered) {
        // The server's plan, with the numbers it gave, is the window's now.
        followServer();
    } else if (!result.saved()) {
        // A width alone is no step to redo: the field shows the server's.
        const bool widthOnly = change.rows.empty() && change.attributes.empty();
        refuse(result, !widthOnly);
        if (widthOnly)
            return Outcome::silentFailure();
    }
    return {};
}

QString SharedPlan::planName() const {
    return m_server.options().planName;
}

RollDone SharedPlan::roll(const PlanDocument& plan, QDate today) {
    if (!m_server.isOnline()) {
        // Nothing rolls while the server is away (or busy): once it answers.
        m_startWaiting = today;
        followServer();
        return {};
    }
    if (m_seeding) {
        m_seeding = false;
        const ServerWriteResult result = m_server.fillEmptyPlan(serverPlanOf(plan));
        // Another PC seeded it first: its plan is shown.
        if (!result.saved())
            followServer();
    }
    const int days = m_server.rollStartDate(today);
    if (days > 0 && m_server.table().rowCount() == plan.table().rowCount() &&
        m_server.table().colCount() == plan.table().colCount()) {
        PlanSnapshot rolled = m_server.plan().orders();
        rolled.dayWidth = plan.dayWidth();
        rolled.calendar = plan.calendar();
        return {days, std::move(rolled), {}};
    }
    followServer();
    return {};
}

void SharedPlan::finishStartOnServer() {
    if (!m_startWaiting || !m_server.mayWrite())
        return;
    const QDate today = *std::exchange(m_startWaiting, std::nullopt);
    // A plan nobody has written yet (made at this connection) starts with
    // the samples as at a start; a fill by another PC first is kept.
    if (m_server.isNewPlan()) {
        PlanDocument samples;
        (void)seedSampleOrders(samples, today);
        (void)m_server.fillEmptyPlan(serverPlanOf(samples));
    }
    (void)m_server.rollStartDate(today);
}

void SharedPlan::refuse(const ServerWriteResult& result, bool setStepAside) {
    // Told once the command's step is recorded (a message box would run the
    // event loop in the middle of it); the step goes to the redo side. A busy
    // server is a state: the window's state line says so, no box.
    m_stepAside = m_stepAside || (setStepAside && m_window && !m_window->isRestoringStep());
    if (result.outcome == ServerWriteResult::Outcome::Busy)
        m_busyNotice = result.message;
    else
        m_refusals.append(result.message);
    followServer();
}

void SharedPlan::followServer(const QList<int>* rows) {
    // Rows gather until the window follows; anything else (a refused or
    // reapplied write, a roll, a reconnect) compares every row.
    const bool firstChange = !m_followQueued;
    if (rows && (firstChange || m_followRows)) {
        if (!m_followRows)
            m_followRows.emplace();
        for (int row : *rows) {
            if (!m_followRows->contains(row))
                m_followRows->append(row);
        }
    } else {
        m_followRows.reset();
    }
    if (!firstChange)
        return;
    m_followQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_followQueued = false;
        const std::optional<QList<int>> rows = std::exchange(m_followRows, std::nullopt);
        if (!m_window)
            return;
        if (m_stepAside)
            m_window->setLastStepAside();
        m_stepAside = false;
        m_window->followPlan(m_server.plan().orders(), rows ? &*rows : nullptr);
        if (const QString busy = std::exchange(m_busyNotice, {}); !busy.isEmpty() && m_stateLine)
            m_stateLine->showPassing(busy);
        // One change refused by several saves (its rows and its width) is told once.
        QStringList refusals = std::exchange(m_refusals, {});
        refusals.removeDuplicates();
        if (!refusals.isEmpty())
            m_messages.showError(refusals.join(QStringLiteral("\n\n")));
    });
}

bool openServerPlan(ServerPlanStore& server, UserMessages& messages, const PasswordAsking* asking) {
    return asking ? openAskingPassword(server, *asking, messages) : server.open();
}

// Works without a SharedPlan: the line gets its text once and does not follow the server.
// `messages` is held by reference in the click handler, so it has to outlive the window.
void showLocalPlanInstead(PlanScreen& window, const ServerPlanStore& server,
                          const QString& configFolder, UserMessages& messages) {
    QWidget& widget = window.screenWidget();
    auto* line = new ServerStateLine(&widget);
    if (auto* layout = qobject_cast<QBoxLayout*>(widget.layout()))
        layout->insertWidget(0, line);
    line->showState(
        QStringLiteral("Der gemeinsame Plan „%1“ kann nicht geöffnet werden: %2 – "
                       "angezeigt wird der lokale Plan dieses PCs.")
            .arg(server.options().planName, server.lastError().section(u'\n', 0, 0).trimmed()),
        true);
    // With the line as context the connection ends with it, and the line is a child of the window
    // the handler uses.
    QObject::connect(line, &ServerStateLine::otherServerRequested, line,
                     [&widget, configFolder, &messages] {
                         openServerChoiceDialog(&widget, configFolder, messages);
                     });
}

} // namespace korvelund
