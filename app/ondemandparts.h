#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace korvelund {

struct CommandLine;
class PlanHistory;
class PlanPersistence;
class PlanScreen;
class PlanStore;
struct ServerChoice;
class UserMessages;
class WorkCalendar;

// A plan on a server opened for the window (the server's store, the password
// kept for it, and the plan following the server once the window is there).
class ServerPlanSession {
public:
    virtual ~ServerPlanSession() = default;
    // Where the window's store keeps the plan; null when neither the server
    // nor a copy of its plan could be read (then lastError() says why).
    virtual PlanPersistence* persistence() = 0;
    virtual QString lastError() const = 0;
    // With the window made: it follows the server's plan, or, when that could
    // not be opened, shows the local plan and says why in its state line.
    virtual void attach(PlanScreen& window, const QString& configFolder,
                        UserMessages& messages) = 0;
};

// What most starts never need: the plan on a server (and its password store),
// printing, the history window, the server choice and the command line's
// work without a window. They live in a module of their own, loaded at their
// first use, so that a start on the local plan loads neither Qt's SQL nor its
// printing libraries.
class OnDemandParts {
public:
    virtual ~OnDemandParts() = default;

    // --export, --history or --import-csv; returns the exit code.
    virtual int runCommandLine(const CommandLine& command, int& argc, char** argv) = 0;
    virtual std::unique_ptr<ServerPlanSession> openServerPlan(const ServerChoice& choice,
                                                              const QString& configFolder,
                                                              bool importFiles,
                                                              UserMessages& messages) = 0;
    // "Drucken…": the print preview of the plan, shading the days of `calendar`.
    virtual void printPlan(QWidget& window, const PlanStore& store, UserMessages& messages,
                           const WorkCalendar* calendar) = 0;
    // "Verlauf…": the server's record for a shared plan, else the daily copies.
    virtual void openHistory(QWidget& window, const PlanStore& store, PlanHistory& history,
                             UserMessages& messages) = 0;
    // "Gemeinsamer Plan…".
    virtual void openServerChoice(QWidget& window, const QString& configFolder,
                                  UserMessages& messages) = 0;
};

// The parts, loaded once on the first call: from the program itself when
// they are linked into it, else from the module beside the program or in the
// installed library folder. Null when the module cannot be loaded; `failure`
// then holds the German reason.
OnDemandParts* onDemandParts(QString* failure = nullptr);

// Makes `parts` the ones onDemandParts() returns (a program that links them).
void useLinkedOnDemandParts(OnDemandParts* parts);

} // namespace korvelund
