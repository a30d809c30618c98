#include "importcommand.h"

#include "commandline.h"
#include "configfolder.h"
#include "exportcommand.h"
#include "importorderscommand.h"
#include "ordercsvreader.h"
#include "planhistory.h"
#include "planlock.h"
#include "planpersistence.h"
#include "planstore.h"
#include "servercalendar.h"
#include "serverchoice.h"
#include "serverplanstore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <optional>

namespace korvelund {

namespace {

constexpr int ExitPlanUnreadable = 2;
constexpr int ExitPlanUnwritable = 3;

// Why the import stops, told in lines on stderr, with its exit code.
struct Refusal {
    int exitCode;
    QStringList lines;
};

void tell(const QStringList& lines) {
    QTextStream err(stderr);
    for (const QString& line : lines)
        err << "korvelund: " << oneLine(line) << '\n';
}

QStringList linesOf(const Outcome& outcome, bool errors) {
    return errors ? outcome.errors() : outcome.notices();
}

// The server plan as the store's place to keep the plan: the import's rows
// go to the server in one transaction, and its answer is kept for the caller.
// A plan never written yet is filled as a whole, on the base date set for it.
class ServerImportTarget : public PlanPersistence {
public:
    explicit ServerImportTarget(ServerPlanStore& server)
        : m_server(server)
        , m_calendar(server)
        , m_baseDate(server.baseDate()) {}

    SettingsRead readSettings() override {
        SettingsRead read;
        read.baseDate = m_server.baseDate();
        read.dayWidth = m_server.dayWidth();
        return read;
    }
    bool hasOrders() const override { return !m_server.isNewPlan(); }
    OrdersRead loadOrders(const PlanTable&) override {
        OrdersRead read;
        read.plan.table = m_server.table();
        read.plan.baseDate = m_server.baseDate();
        return read;
    }
    Outcome save(const PlanDocument& plan, const PlanChanges& changes) override {
        if (changes.baseDate)
            m_baseDate = plan.baseDate();
        if (changes.orders)
            m_written =
                m_server.isNewPlan()
                    ? m_server.fillEmptyPlan({plan.table(), m_baseDate, m_server.dayWidth(), 0, {}})
                    : m_server.writeTable(plan.table());
        return {};
    }
    RollDone roll(const PlanDocument&, QDate) override { return {}; }
    bool isReadOnly() const override { return false; }
    bool keepsBaseDate() const override { return true; }
    QString planName() const override { return m_server.options().planName; }
    CalendarStore& calendarStore() override { return m_calendar; }

    const std::optional<ServerWriteResult>& written() const { return m_written; }

private:
    ServerPlanStore& m_server;
    ServerCalendar m_calendar;
    QDate m_baseDate;
    std::optional<ServerWriteResult> m_written;
};

// Reads the file against the plan's free rows and adds its orders as one
// step, the way the window's import does. Returns what was added. A fresh
// plan (no ORDERS.TXT yet) first gets the base date its orders need.
std::optional<Refusal> importInto(PlanStore& store, const QString& path, bool freshPlan,
                                  QString* report) {
    const OrderCsvReading reading =
        readOrderCsvFile(path, freeRowCount(store.table()), planOrderNumbers(store.document()));
    if (!reading.ok())
        return Refusal{ExitImportRefused,
                       reading.faults + QStringList{QStringLiteral("Eingelesen wurde nichts.")}};
    if (freshPlan) {
        const QDate base = freshPlanBaseDate(reading.orders, store.timeline().today());
        store.document().setBaseDate(base);
        store.document().markUnsaved({.baseDate = true});
        const Outcome stored = store.save();
        if (!stored.succeeded())
            return Refusal{ExitPlanUnwritable, stored.errors() + QStringList{QStringLiteral(
                                                                     "Eingelesen wurde nichts.")}};
    }
    ImportOrdersCommand import(reading.orders, {reading.hasProgress, reading.hasDueDate});
    PlanHistory history(store);
    const Outcome saved = history.run(import);
    if (!saved.succeeded())
        return Refusal{ExitPlanUnwritable,
                       saved.errors() + QStringList{QStringLiteral("Eingelesen wurde nichts.")}};
    *report = import.report(store.document());
    tell(saved.notices());
    return std::nullopt;
}

std::optional<Refusal> importIntoFolder(const QString& path, const QString& folder,
                                        QString* report) {
    // One writer per plan: nothing is read for writing while a window holds it.
    PlanLock lock(folder);
    if (lock.tryTake() == PlanLock::Outcome::HeldElsewhere)
        return Refusal{ExitPlanInUse,
                       {PlanLock::heldElsewhereText() +
                        QStringLiteral(" Eingelesen wurde nichts; bitte dort einlesen oder das "
                                       "Fenster schließen.")}};
    PlanStore store(folder);
    // Without ORDERS.TXT the plan starts with the file's orders (no samples).
    const bool freshPlan = !store.ordersFileExists();
    Outcome loaded = store.readSettings();
    if (!freshPlan)
        loaded += store.loadOrders().outcome;
    // A plan the store will not write (unreadable, no plan, a link to
    // something else) takes no import.
    if (store.isReadOnly())
        return Refusal{ExitPlanUnreadable,
                       linesOf(loaded, true) + linesOf(loaded, false) +
                           QStringList{QStringLiteral("Eingelesen wurde nichts.")}};
    QStringList warnings = linesOf(loaded, true) + linesOf(loaded, false);
    for (QString& warning : warnings)
        warning.prepend(QStringLiteral("Warnung: "));
    tell(warnings);
    return importInto(store, path, freshPlan, report);
}

std::optional<Refusal> importIntoServer(const QString& path, const QString& folder,
                                        const ServerChoice& choice, QString* report) {
    ServerOptions options;
    options.connection = choice.connection;
    options.planName = choice.planName;
    options.offlineFolder = offlineCopyFolder(folder, choice);
    ServerPlanStore server(options);
    if (!server.open())
        return Refusal{ExitPlanUnreadable,
                       {QStringLiteral("Der Plan „%1“ auf dem Server ist nicht lesbar: %2")
                            .arg(choice.planName, server.lastError())}};
    if (!server.isOnline())
        return Refusal{ExitPlanUnwritable,
                       {QStringLiteral("Ohne Verbindung zum Server kann nichts eingelesen "
                                       "werden: %1")
                            .arg(server.lastError())}};
    if (!server.mayWrite())
        return Refusal{ExitPlanUnwritable,
                       {QStringLiteral("Der Plan „%1“ darf auf dem Server nur gelesen werden; "
                                       "eingelesen wurde nichts.")
                            .arg(choice.planName)}};
    ServerImportTarget target(server);
    PlanStore store(folder);
    store.setPersistence(&target);
    (void)store.readSettings();
    (void)store.loadOrders();
    if (std::optional<Refusal> refused = importInto(store, path, server.isNewPlan(), report))
        return refused;
    if (target.written() && !target.written()->saved())
        return Refusal{ExitPlanUnwritable,
                       {target.written()->message, QStringLiteral("Eingelesen wurde nichts.")}};
    return std::nullopt;
}

} // namespace

int runImportCommand(const CommandLine& command, int& argc, char** argv) {
    keepQtNotesOffStderr();
    const QCoreApplication app(argc, argv);
    const QString folder = command.configDir.isEmpty() ? configFolderPath() : command.configDir;
    QString report;
    std::optional<Refusal> refused;
    try {
        const ServerChoice choice = chosenServer(command, folder);
        refused = choice.isSet() ? importIntoServer(command.importPath, folder, choice, &report)
                                 : importIntoFolder(command.importPath, folder, &report);
    } catch (const std::exception& error) {
        refused = Refusal{ExitPlanUnreadable, {QString::fromUtf8(error.what())}};
    }
    if (refused) {
        tell(refused->lines);
        return refused->exitCode;
    }
    QTextStream(stdout) << report << '\n';
    return ExitSuccess;
}

} // namespace korvelund
