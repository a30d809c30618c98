#pragma once

#include <QString>

namespace korvelund {

// One writer per plan: the kernel's lock on a file in the configuration
// folder. The kernel drops it with the process however that ends, so a lock
// that no living process holds never blocks, whatever the file holds.
class PlanLock {
public:
    enum class Outcome {
        Taken,         // this instance may write
        HeldElsewhere, // another running instance writes the plan
        Unavailable,   // the folder cannot hold a lock (the saves will say why)
    };

    explicit PlanLock(const QString& configFolder);
    ~PlanLock();
    PlanLock(const PlanLock&) = delete;
    PlanLock& operator=(const PlanLock&) = delete;

    Outcome tryTake();

    static QString fileName() { return QStringLiteral("KORVELUND.LOCK"); }
    // What the user is told when another window holds the plan.
    static QString heldElsewhereText() {
        return QStringLiteral("Der Plan ist bereits in einem anderen Fenster geöffnet.");
    }

private:
    void release();

    QString m_folder;
    int m_fd = -1;
};

} // namespace korvelund
