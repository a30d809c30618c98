#include "importcommand.h"

#include "commandline.h"
#include "configfolder.h"
#include "exportcommand.h"
#include "importorderscommand.h"
#include "ordercsvreader.h"
#include "planlock.h"
#include "planmodel.h"
#include "planpersistence.h"
#include "planstore.h"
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
        , m_baseDate(server.baseDate()) {}

    Settings readSettings() override { return {m_server.baseDate(), m_server.dayWidth()}; }
    bool hasOrders() const override { return !m_server.isNewPlan(); }
    Orders loadOrders() override { return {m_server.table(), m_server.baseDate()}; }
    void saveOrders(const PlanTable& table) override {
        m_written = m_server.isNewPlan()
                        ? m_server.fillEmptyPlan({table, m_baseDate, m_server.dayWidth(), 0, {}})
                        : m_server.writeTable(table);
    }
    bool storeBaseDate(QDate date) override {
        m_baseDate = date;
        return true;
    }
    bool storeCellWidth(int) override { return true; }
    bool keepsBaseDate() const override { return true; }
    Roll rollStartDate(const PlanStore&, QDate) override { return {}; }
    QString planName() const override { return m_server.options().planName; }

    const std::optional<ServerWriteResult>& written() const { return m_written; }

private:
    ServerPlanStore& m_server;
    QDate m_baseDate;
    std::optional<ServerWriteResult> m_written;
};

// Reads the file against the plan's free rows and adds its orders through
// the model, the way the window's import does. Returns what was added. A
// fresh plan (no ORDERS.TXT yet) first gets the base date its orders need.
std::optional<Refusal> importInto(PlanModel& model, PlanStore& store, const QString& path,
                                  bool freshPlan, QString* report) {
    const OrderCsvReading reading = readOrderCsvFile(path, freeRowCount(store.table()));
    if (!reading.ok())
        return Refusal{ExitImportRefused,
                       reading.faults + QStringList{QStringLiteral("Eingelesen wurde nichts.")}};
    if (freshPlan) {
        const QDate base = freshPlanBaseDate(reading.orders, store.timeline().today());
        const Outcome stored = store.storeBaseDate(base);
        if (!stored.succeeded())
            return Refusal{ExitPlanUnwritable, stored.errors() + QStringList{QStringLiteral(
                                                                     "Eingelesen wurde nichts.")}};
        model.setBaseDate(base);
    }
    ImportOrdersCommand import(reading.orders);
    const Outcome saved = import.perform(model, store);
    if (!saved.succeeded())
        return Refusal{ExitPlanUnwritable,
                       saved.errors() + QStringList{QStringLiteral("Eingelesen wurde nichts.")}};
    *report = import.report(store);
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
    PlanModel model(store);
    Outcome loaded = model.readSettings();
    if (!freshPlan)
        loaded += model.loadOrders();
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
    return importInto(model, store, path, freshPlan, report);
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
    PlanModel model(store);
    (void)model.readSettings();
    (void)model.loadOrders();
    if (std::optional<Refusal> refused = importInto(model, store, path, server.isNewPlan(), report))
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
