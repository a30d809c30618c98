#include "sharedplan.h"

#include "planscreen.h"
#include "planstore.h"
#include "serverplanstore.h"
#include "usermessages.h"

#include <QDir>
#include <QTimer>
#include <QWidget>

namespace korvelund {

SharedPlan::SharedPlan(ServerPlanStore& server, UserMessages& messages, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_messages(messages)
    , m_calendar(server)
    , m_seeding(server.isNewPlan()) {
    connect(&m_server, &ServerPlanStore::planChanged, this, [this] { followServer(); });
    connect(&m_server, &ServerPlanStore::connectionLost, this, [this] { showConnection(); });
    connect(&m_server, &ServerPlanStore::reconnected, this, [this](const QString& notice) {
        showConnection();
        followServer();
        m_messages.showInformation(notice);
    });
}

void SharedPlan::attach(PlanScreen& window) {
    m_window = &window;
    showConnection();
}

void SharedPlan::showConnection() {
    if (!m_window)
        return;
    QString title =
        QStringLiteral("Korvelund – Plan „%1“ auf dem Server").arg(m_server.options().planName);
    if (!m_server.isOnline())
        title += QStringLiteral(" – keine Verbindung, nur lesen (zuletzt gesehener Stand)");
    else if (!m_server.mayWrite())
        title += QStringLiteral(" – nur lesen – keine Schreibrechte");
    m_window->screenWidget().setWindowTitle(title);
    m_window->setEditingEnabled(m_server.mayWrite());
}

PlanPersistence::Settings SharedPlan::readSettings() {
    return {m_server.baseDate(), m_server.dayWidth()};
}

bool SharedPlan::hasOrders() const {
    return !m_seeding;
}

PlanPersistence::Orders SharedPlan::loadOrders() {
    return {m_server.table(), m_server.baseDate()};
}

void SharedPlan::saveOrders(const PlanTable& table) {
    if (m_seeding)
        return;
    const ServerWriteResult result = m_server.writeTable(table);
    if (result.outcome == ServerWriteResult::Outcome::Reapplied)
        followServer();
    else if (!result.saved())
        refuse(result, true);
}

bool SharedPlan::storeBaseDate(QDate) {
    // The server keeps the base date; it moves only by the shared roll. The
    // seeding's own base date goes along with the seeded plan.
    return true;
}

bool SharedPlan::storeCellWidth(int width) {
    if (m_seeding)
        return true;
    const ServerWriteResult result = m_server.writeDayWidth(width);
    if (!result.saved())
        refuse(result, false);
    return result.saved();
}

QString SharedPlan::planName() const {
    return m_server.options().planName;
}

PlanPersistence::Roll SharedPlan::rollStartDate(const PlanStore& store, QDate today) {
    if (m_seeding) {
        m_seeding = false;
        const ServerWriteResult result = m_server.fillEmptyPlan(serverPlanOf(store));
        // Another PC seeded it first: its plan is shown.
        if (!result.saved())
            followServer();
    }
    const int days = m_server.rollStartDate(today);
    if (days > 0 && m_server.table().rowCount() == store.table().rowCount() &&
        m_server.table().colCount() == store.table().colCount())
        return {days, {m_server.table(), m_server.baseDate()}};
    followServer();
    return {};
}

void SharedPlan::refuse(const ServerWriteResult& result, bool setStepAside) {
    // Told once the command's step is recorded (a message box would run the
    // event loop in the middle of it); the step goes to the redo side.
    m_stepAside = m_stepAside || (setStepAside && m_window && !m_window->isRestoringStep());
    m_refusals.append(result.message);
    followServer();
}

void SharedPlan::followServer() {
    if (m_followQueued)
        return;
    m_followQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_followQueued = false;
        if (!m_window)
            return;
        if (m_stepAside)
            m_window->setLastStepAside();
        m_stepAside = false;
        m_window->followPlan(m_server.table(), m_server.baseDate(), m_server.dayWidth());
        const QStringList refusals = std::exchange(m_refusals, {});
        if (!refusals.isEmpty())
            m_messages.showError(refusals.join(QStringLiteral("\n\n")));
    });
}

bool openServerPlan(ServerPlanStore& server, const QString& configFolder, bool importFiles,
                    UserMessages& messages) {
    if (!server.open()) {
        messages.showError(QStringLiteral("Der Plan „%1“ kann nicht geöffnet werden: %2")
                               .arg(server.options().planName, server.lastError()));
        return false;
    }
    if (!importFiles)
        return true;
    if (!server.isOnline()) {
        messages.showError(QStringLiteral("Ohne Verbindung zum Server kann nichts eingelesen "
                                          "werden: %1")
                               .arg(server.lastError()));
        return true;
    }
    PlanStore local(configFolder);
    local.setReadOnly(true);
    messages.show(local.readSettings());
    if (!local.ordersFileExists()) {
        messages.showError(QStringLiteral("Im Ordner %1 liegt keine Auftragsdatei ORDERS.TXT; "
                                          "eingelesen wurde nichts.")
                               .arg(QDir::toNativeSeparators(configFolder)));
        return true;
    }
    // What could not be read, or is no plan, was told; none of it goes to the server.
    const LoadResult load = local.loadOrders();
    messages.show(load.outcome);
    if (!load.readable)
        return true;
    const ServerWriteResult result = server.fillEmptyPlan(serverPlanOf(local));
    if (!result.saved())
        messages.showError(result.message);
    return true;
}

} // namespace korvelund
