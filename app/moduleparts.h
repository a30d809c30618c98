#pragma once

#include "ondemandparts.h"

namespace korvelund {

// The parts loaded on demand (see OnDemandParts), as the module
// (app/moduleentry.cpp) and the programs that link them provide them.
class ModuleParts : public OnDemandParts {
public:
    int runCommandLine(const CommandLine& command, int& argc, char** argv) override;
    std::unique_ptr<ServerPlanSession> openServerPlan(const ServerChoice& choice,
                                                      const QString& configFolder, bool importFiles,
                                                      UserMessages& messages) override;
    void printPlan(QWidget& window, const PlanStore& store, UserMessages& messages,
                   const WorkCalendar* calendar) override;
    void openHistory(QWidget& window, const PlanStore& store, PlanHistory& history,
                     UserMessages& messages) override;
    void openServerChoice(QWidget& window, const QString& configFolder,
                          UserMessages& messages) override;
};

} // namespace korvelund
