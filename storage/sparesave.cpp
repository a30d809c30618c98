#include "sparesave.h"

#include "filesafety.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvelund {

namespace {

// True when no other open file refers to the spare: a write lease is granted
// only then. It is let go at once; nobody opens the spare by the plan's name.
bool openedByNobodyElse(int fd) {
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0)
        return false;
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return true;
}

// Opens the spare for writing, or returns -1 when there is none to write into.
// Anything but a regular file under that name (a link, a pipe, a device) is
// never opened; a spare that is not fit to be written into loses its name (the
// file stays whole for whoever holds it) and a new one is made.
int openSpare(const QByteArray& spare, mode_t mode) {
    struct stat named {};
    if (::lstat(spare.constData(), &named) == 0) {
        if (!S_ISREG(named.st_mode))
            return -1;
        const int fd =
            ::open(spare.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat opened {};
            if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                opened.st_uid == ::geteuid() && opened.st_nlink == 1 && openedByNobodyElse(fd))
                return fd;
            ::close(fd);
        }
        if (::unlink(spare.constData()) != 0)
            return -1;
    } else if (errno != ENOENT) {
        return -1;
    }
    // A new spare: nobody else has it open yet, also where the file system
    // grants no leases.
    return ::open(spare.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

} // namespace

QString spareFilePath(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".korvelund-spare");
}

void writeFileThroughSpare(const QString& path, const QByteArray& content) {
    const QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    struct stat current {};
    if (::lstat(target.constData(), &current) != 0 || !S_ISREG(current.st_mode))
        return writeFileAtomically(path, content);
    checkReplaceable(path);

    const QByteArray spare = QFile::encodeName(spareFilePath(path));
    const mode_t mode = current.st_mode & 07777;
    const int fd = openSpare(spare, mode);
    if (fd < 0)
        return writeFileAtomically(path, content);
    int error = ::fchmod(fd, mode) != 0 ? errno : 0;
    if (!error)
        error = writeAll(fd, content.constData(), content.size());
    if (!error && ::ftruncate(fd, content.size()) != 0)
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    // A spare left half written is only ever written over.
    if (error)
        failToWrite(path, systemErrorText(error));

    if (::renameat2(AT_FDCWD, spare.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) !=
        0) {
        // A file system that cannot swap takes the whole spare by a rename.
        const bool noSwap = errno == EINVAL || errno == ENOSYS || errno == ENOTSUP;
        if (!noSwap || ::rename(spare.constData(), target.constData()) != 0)
            failToWrite(path, systemErrorText(errno));
    }
    syncFolder(QFileInfo(path).absolutePath(), path);
}

} // namespace korvelund
