#include "planlock.h"

#include "filesafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvelund {

namespace {

// What the file says for people and for earlier versions, which read a lock
// file as "process id, program name, host name", one per line.
QByteArray lockContent() {
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QByteArray::number(::getpid()) + '\n' +
           QFile::encodeName(program.isEmpty() ? QStringLiteral("korvelund")
                                               : QFileInfo(program).fileName()) +
           '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

PlanLock::PlanLock(const QString& configFolder)
    : m_folder(configFolder) {}

PlanLock::~PlanLock() {
    release();
}

void PlanLock::release() {
    if (m_fd < 0)
        return;
    // Removed while still held, so that nobody can lock the name in between.
    ::unlink(QFile::encodeName(QDir(m_folder).filePath(fileName())).constData());
    ::close(m_fd);
    m_fd = -1;
}

PlanLock::Outcome PlanLock::tryTake() {
    if (m_fd >= 0)
        return Outcome::Taken;
    if (!makeFolders(m_folder))
        return Outcome::Unavailable;
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(fileName()));
    // A lock file that is removed between our open and our lock belongs to
    // nobody any more: try again on the file that is there now.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Never through a link, never blocking on a FIFO.
        const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | flags, newFileMode(m_folder));
        if (fd < 0 && errno == EACCES)
            fd = ::open(path.constData(), O_RDONLY | flags); // another user's lock file
        if (fd < 0)
            return Outcome::Unavailable;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return Outcome::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
        }
        struct stat named {};
        if (::stat(path.constData(), &named) != 0 || named.st_ino != opened.st_ino ||
            named.st_dev != opened.st_dev) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        // Only a note: the lock is the kernel's, whether this is written or not.
        const QByteArray content = lockContent();
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written =
                ::write(fd, content.constData(), static_cast<size_t>(content.size()));
        }
        return Outcome::Taken;
    }
    return Outcome::Unavailable;
}

} // namespace korvelund
