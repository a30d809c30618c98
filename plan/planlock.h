#pragma once

#include <QLockFile>
#include <QString>

namespace korvelund {

// One writer per plan: a lock file in the configuration folder. A lock left
// by a killed instance (its process is gone) is taken over silently.
class PlanLock {
public:
    enum class Outcome {
        Taken,         // this instance may write
        HeldElsewhere, // another running instance writes the plan
        Unavailable,   // the folder cannot hold a lock (the saves will say why)
    };

    explicit PlanLock(const QString& configFolder);
    Outcome tryTake();

    static QString fileName() { return QStringLiteral("KORVELUND.LOCK"); }

private:
    QString m_folder;
    QLockFile m_file;
};

} // namespace korvelund
