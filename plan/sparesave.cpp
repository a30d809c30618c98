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
// never opened; a spare that is not fit to be overwritten loses its name and
// a new one is made.
int openSpare(const QByteArray& spare, mode_t mode) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat named {};
        const bool exists = ::lstat(spare.constData(), &named) == 0;
        if (exists && !S_ISREG(named.st_mode))
            return -1;
        const int fd = ::open(spare.constData(),
                              O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                  (exists ? 0 : O_EXCL),
                              mode);
        if (fd < 0)
            return -1;
        struct stat opened {};
        const bool fit = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                         opened.st_uid == ::geteuid() && opened.st_nlink == 1 &&
                         openedByNobodyElse(fd);
        if (fit)
            return fd;
        ::close(fd);
        // The name is ours; the file under it may be someone's reading or
        // another name's, and stays theirs.
        if (attempt > 0 || ::unlink(spare.constData()) != 0)
            return -1;
    }
    return -1;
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
