#include "importcommand.h"

#include "calendarimport.h"
#include "commandline.h"
#include "configfolder.h"
#include "datetext.h"
#include "exportcommand.h"
#include "importcalendarcommand.h"
#include "importorderscommand.h"
#include "ordercalendarreader.h"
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

#include <functional>
#include <memory>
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
        read.plan = m_server.plan().orders();
        return read;
    }
    Outcome save(const PlanDocument& plan, const PlanChanges& changes) override {
        // The server keeps an existing plan's base date for everybody: an
        // order that began before its first day is not taken.
        if (changes.baseDate && !m_server.isNewPlan()) {
            ServerWriteResult refused;
            refused.outcome = ServerWriteResult::Outcome::Refused;
            refused.message = QStringLiteral("Der gemeinsame Plan beginnt am %1; ein Auftrag, "
                                             "der früher begonnen hat, kann hier nicht "
                                             "eingetragen werden.")
                                  .arg(DateText().toText(m_server.baseDate().addDays(1)));
            m_written = refused;
            return {};
        }
        if (changes.baseDate)
            m_baseDate = plan.baseDate();
        if (!changes.orders && !changes.orderInfo)
            return {};
        ServerPlan after = withOrdersOf(m_server.plan(), plan);
        if (m_server.isNewPlan()) {
            after.baseDate = m_baseDate;
            m_written = m_server.fillEmptyPlan(after);
        } else {
            m_written = m_server.writeChanges(after);
        }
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

// A file's orders read against the plan, ready to run as one step: the
// command, and what it tells once done; or the faults that refuse the file.
struct ImportStep {
    QStringList faults;
    QList<PlanOrder> newOrders; // what a fresh plan's base date is set for
    std::unique_ptr<PlanCommand> command;
    std::function<QString(const PlanDocument&)> report;
};

// A spreadsheet: a line with a number of the plan changes that order, every
// other one is a new order.
ImportStep spreadsheetStep(const QString& path, const PlanStore& store) {
    OrderCsvReading reading =
        readOrderCsvFile(path, freeRowCount(store.table()), planOrderNumbers(store.document()));
    ImportStep step;
    step.faults = reading.faults;
    step.newOrders = reading.orders;
    auto command = std::make_unique<ImportOrdersCommand>(
        std::move(reading.orders),
        ImportColumns{reading.hasPredecessors, reading.hasProgress, reading.hasDueDate});
    step.report = [import = command.get()](const PlanDocument& plan) {
        return import->report(plan);
    };
    step.command = std::move(command);
    return step;
}

// A calendar: an event Korvelund wrote for an order of this plan changes it,
// every other one is a new order.
ImportStep calendarStep(const QString& path, const PlanStore& store) {
    ImportStep step;
    const OrderCalendarReading reading = readOrderCalendarFile(path);
    if (!reading.ok()) {
        step.faults = reading.faults;
        return step;
    }
    CalendarImport import =
        matchCalendarEvents(reading.events, store.table(), store.baseDate(),
                            store.document().dates(), store.persistence().planName());
    step.faults = import.faults;
    step.newOrders = import.added;
    auto command =
        std::make_unique<ImportCalendarCommand>(std::move(import.added), std::move(import.updated));
    step.report = [command = command.get()](const PlanDocument& plan) {
        return command->report(plan);
    };
    step.command = std::move(command);
    return step;
}

using StepReader = ImportStep (*)(const QString&, const PlanStore&);

// Reads the file against the plan and runs its orders as one step, the way
// the window's import does. Returns what was read. A fresh plan (no
// ORDERS.TXT yet) first gets the base date its orders need.
std::optional<Refusal> importInto(PlanStore& store, const QString& path, StepReader readStep,
                                  bool freshPlan, QString* report) {
    ImportStep step = readStep(path, store);
    if (!step.faults.isEmpty())
        return Refusal{ExitImportRefused,
                       step.faults + QStringList{QStringLiteral("Eingelesen wurde nichts.")}};
    if (freshPlan) {
        const QDate base = freshPlanBaseDate(step.newOrders, store.timeline().today());
        store.document().setBaseDate(base);
        store.document().markUnsaved({.baseDate = true});
        const Outcome stored = store.save();
        if (!stored.succeeded())
            return Refusal{ExitPlanUnwritable, stored.errors() + QStringList{QStringLiteral(
                                                                     "Eingelesen wurde nichts.")}};
    }
    PlanHistory history(store);
    const Outcome saved = history.run(*step.command);
    if (!saved.succeeded())
        return Refusal{ExitPlanUnwritable,
                       saved.errors() + QStringList{QStringLiteral("Eingelesen wurde nichts.")}};
    *report = step.report(store.document());
    tell(saved.notices());
    return std::nullopt;
}

std::optional<Refusal> importIntoFolder(const QString& path, StepReader readStep,
                                        const QString& folder, QString* report) {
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
    return importInto(store, path, readStep, freshPlan, report);
}

std::optional<Refusal> importIntoServer(const QString& path, StepReader readStep,
                                        const QString& folder, const ServerChoice& choice,
                                        QString* report) {
    ServerOptions options;
    options.connection = choice.connection;
    options.planName = choice.planName;
    options.offlineFolder = offlineCopyFolder(folder, choice);
    // A plan the server does not hold is made only for a file that is taken.
    options.createsMissingPlan = false;
    auto server = std::make_unique<ServerPlanStore>(options);
    bool opened = server->open();
    if (server->lastFailure() == ServerFailure::NoSuchPlan && server->hasWriteRights()) {
        // Read against a blank plan, as the one made for it will be.
        const PlanStore blank(folder);
        const QStringList faults = readStep(path, blank).faults;
        if (!faults.isEmpty())
            return Refusal{ExitImportRefused,
                           faults + QStringList{QStringLiteral("Eingelesen wurde nichts.")}};
        options.createsMissingPlan = true;
        server = std::make_unique<ServerPlanStore>(options);
        opened = server->open();
    }
    if (!opened)
        return Refusal{ExitPlanUnreadable,
                       {QStringLiteral("Der Plan „%1“ auf dem Server ist nicht lesbar: %2")
                            .arg(choice.planName, server->lastError())}};
    if (!server->isOnline())
        return Refusal{ExitPlanUnwritable,
                       {QStringLiteral("Ohne Verbindung zum Server kann nichts eingelesen "
                                       "werden: %1")
                            .arg(server->lastError())}};
    if (!server->mayWrite())
        return Refusal{ExitPlanUnwritable,
                       {QStringLiteral("Der Plan „%1“ darf auf dem Server nur gelesen werden; "
                                       "eingelesen wurde nichts.")
                            .arg(choice.planName)}};
    ServerImportTarget target(*server);
    PlanStore store(folder);
    store.setPersistence(&target);
    (void)store.readSettings();
    (void)store.loadOrders();
    if (std::optional<Refusal> refused =
            importInto(store, path, readStep, server->isNewPlan(), report))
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
        const StepReader readStep =
            command.mode == CommandLine::Mode::ImportIcs ? calendarStep : spreadsheetStep;
        // Which plan the orders are for is not known: none gets them.
        if (!choice.problem.isEmpty())
            refused = Refusal{ExitPlanUnreadable, {choice.problem}};
        else
            refused = choice.isSet()
                          ? importIntoServer(command.importPath, readStep, folder, choice, &report)
                          : importIntoFolder(command.importPath, readStep, folder, &report);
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
