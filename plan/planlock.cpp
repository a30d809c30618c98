#include "planlock.h"

#include <QDir>

namespace korvelund {

PlanLock::PlanLock(const QString& configFolder)
    : m_folder(configFolder)
    , m_file(QDir(configFolder).filePath(fileName())) {
    // A plan stays open for hours: only a dead owner makes the lock stale.
    m_file.setStaleLockTime(0);
}

PlanLock::Outcome PlanLock::tryTake() {
    if (!QDir().mkpath(m_folder))
        return Outcome::Unavailable;
    if (m_file.tryLock(0))
        return Outcome::Taken;
    return m_file.error() == QLockFile::LockFailedError ? Outcome::HeldElsewhere
                                                        : Outcome::Unavailable;
}

} // namespace korvelund
