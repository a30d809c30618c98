/*
 * Provides the parts that the program loads on demand, largely by passing each call to a free
 * function or dialog that does the work. Opening a server plan yields a session that owns the
 * server's store and, if opening succeeded, the shared plan on top of it. The history window reads
 * from the server or from the local store, depending on what the plan store currently persists to.
 */
#include "moduleparts.h"

#include "commandrunner.h"
#include "historywindow.h"
#include "passwordstore.h"
#include "planhistory.h"
#include "planprinting.h"
#include "planstore.h"
#include "serverchoice.h"
#include "serverchoicedialog.h"
#include "serverpassword.h"
#include "serverplanstore.h"
#include "sharedplan.h"
#include "usermessages.h"

namespace korvelund {

namespace {

// The server's store, the password kept for it and, once it could be read,
// the plan following the server.
class SharedPlanSession : public ServerPlanSession {
public:
    // Tries to open the plan once, here. On failure m_shared stays null, which is how
    // persistence() and attach() later tell the two cases apart.
    SharedPlanSession(const ServerChoice& choice, const QString& configFolder, bool importFiles,
                      UserMessages& messages) {
        ServerOptions options;
        options.connection = choice.connection;
        options.planName = choice.planName;
        options.offlineFolder = offlineCopyFolder(configFolder, choice);
        m_server = std::make_unique<ServerPlanStore>(options);
        const PasswordAsking asking{m_passwords, [](const auto& login, const QString& why) {
                                        // No window is passed to the session at this point, so the
                                        // password dialog has no parent.
                                        return askPasswordInDialog(nullptr, login, why);
                                    }};
        if (korvelund::openServerPlan(*m_server, configFolder, importFiles, messages, &asking))
            m_shared = std::make_unique<SharedPlan>(*m_server, messages);
    }

    // Null when the plan could not be opened. The session keeps ownership, so it must outlive any
    // use of the pointer.
    PlanPersistence* persistence() override { return m_shared.get(); }
    QString lastError() const override { return m_server->lastError(); }

    void attach(PlanScreen& window, const QString& configFolder, UserMessages& messages) override {
        if (m_shared)
            m_shared->attach(window, configFolder);
        else
            showLocalPlanInstead(window, *m_server, configFolder, messages);
    }

private:
    PasswordStore m_passwords;
    // Declared before m_shared, which refers to it: members are destroyed in reverse order, so the
    // shared plan goes first.
    std::unique_ptr<ServerPlanStore> m_server;
    std::unique_ptr<SharedPlan> m_shared;
};

} // namespace

int ModuleParts::runCommandLine(const CommandLine& command, int& argc, char** argv) {
    // The namespace is needed: the bare name would find this method again and recurse without end.
    // The same holds for printPlan() below.
    return korvelund::runCommandLine(command, argc, argv);
}

std::unique_ptr<ServerPlanSession> ModuleParts::openServerPlan(const ServerChoice& choice,
                                                               const QString& configFolder,
                                                               bool importFiles,
                                                               UserMessages& messages) {
    // The result is not null even when opening failed; callers learn that from persistence() and
    // lastError().
    return std::make_unique<SharedPlanSession>(choice, configFolder, importFiles, messages);
}

void ModuleParts::printPlan(QWidget& window, const PlanStore& store, UserMessages& messages,
                            const WorkCalendar* calendar) {
    korvelund::printPlan(window, store, messages, calendar);
}

void ModuleParts::openHistory(QWidget& window, const PlanStore& store, PlanHistory& history,
                              UserMessages& messages) {
    // A restore is one step of the window's history; the fields then show
    // the plan as after an undo.
    const auto run = [&history, &messages](PlanCommand& command) {
        // The message comes first, then the refresh, which follows whatever the outcome was.
        messages.show(history.run(command));
        Q_EMIT history.restored();
    };
    HistoryWindow* historyWindow = nullptr;
    // The pointer form of dynamic_cast gives null for any other persistence, which selects the
    // local store's history.
    if (const auto* shared = dynamic_cast<const SharedPlan*>(&store.persistence()))
        historyWindow = new HistoryWindow(shared->server(), run, messages, &window);
    else
        historyWindow = new HistoryWindow(store, run, messages, &window);
    historyWindow->setWindowModality(Qt::WindowModal);
    // open() returns at once, so `history` and `messages`, captured by reference in `run`, must
    // live as long as the history window can call it.
    historyWindow->open();
}

void ModuleParts::openServerChoice(QWidget& window, const QString& configFolder,
                                   UserMessages& messages) {
    openServerChoiceDialog(&window, configFolder, messages);
}

} // namespace korvelund
