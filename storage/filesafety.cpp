#include "filesafety.h"

#include "fileread.h"
#include "planerror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvelund {

void failToWrite(const QString& path, const QString& reason) {
    throw FileError(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
                        .arg(QDir::toNativeSeparators(path), reason));
}

int writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}

int syncFolderOf(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

namespace {

// The process id in a name of our temporaries, NAME.korvelund-PID-XXXXXX
// (XXXXXX six letters or digits); -1 for any other name.
qint64 temporaryOwner(const QString& name) {
    static const QString marker = QStringLiteral(".korvelund-");
    const qsizetype size = name.size();
    if (size < 8)
        return -1;
    const auto isAlphanumeric = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    };
    for (qsizetype i = size - 6; i < size; ++i) {
        if (!isAlphanumeric(name[i]))
            return -1;
    }
    if (name[size - 7] != u'-')
        return -1;
    qsizetype digits = size - 7;
    while (digits > 0 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9')
        --digits;
    // At least one digit, and at least one letter of the name before the marker.
    if (digits == size - 7 || digits <= marker.size() ||
        !QStringView(name).first(digits).endsWith(marker))
        return -1;
    // Digits past any process id read as 0: no process of ours.
    return QStringView(name).sliced(digits, size - 7 - digits).toLongLong();
}

} // namespace

bool makeFolders(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    struct stat info {};
    if (::stat(QFile::encodeName(absolute).constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    if (errno != ENOENT)
        return false;
    const QString parent = QFileInfo(absolute).path();
    if (parent != absolute && !makeFolders(parent))
        return false;
    if (::mkdir(QFile::encodeName(absolute).constData(), 0700) == 0 || errno == EEXIST)
        return true;
    return false;
}

unsigned newFileMode(const QString& folder) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && (info.st_mode & 077) == 0)
        return 0600;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

QString openErrorText(const QFile& file) {
    if (QFileInfo(file.fileName()).isDir())
        return systemErrorText(EISDIR);
    return fileErrorText(file);
}

void checkReplaceable(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        failToWrite(path, systemErrorText(EISDIR));
    struct stat found {};
    if (::stat(QFile::encodeName(path).constData(), &found) == 0 && !S_ISREG(found.st_mode))
        failToWrite(path, fileKindText(found.st_mode));
    // The save replaces the file by renaming, which would override a write
    // protection that the user set on purpose (and root ignores it anyway).
    if (info.isFile() && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        failToWrite(path, QStringLiteral("Die Datei ist schreibgeschützt."));
}

void writeFileAtomically(const QString& givenPath, const QByteArray& content) {
    // A link stays a link: the file it points to is replaced. A link to
    // nothing is left alone (a share that is not there, say): no new file
    // appears somewhere else.
    const QFileInfo given(givenPath);
    QString path = givenPath;
    if (given.isSymLink()) {
        if (!given.exists())
            failToWrite(givenPath,
                        QStringLiteral("sie ist ein Verweis auf %1, und das gibt es nicht")
                            .arg(QDir::toNativeSeparators(given.symLinkTarget())));
        path = given.canonicalFilePath();
    }
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    errno = 0;
    if (!makeFolders(folder)) {
        const int error = errno;
        failToWrite(path, QStringLiteral("Der Ordner %1 konnte nicht angelegt werden%2")
                              .arg(QDir::toNativeSeparators(folder),
                                   error ? QStringLiteral(": ") + systemErrorText(error)
                                         : QStringLiteral(".")));
    }
    checkReplaceable(path);

    // The process id in the name lets a later start tell our stale temporaries
    // from a file that is still being written, or one that is not ours.
    QByteArray temporary = QFile::encodeName(info.absoluteFilePath()) + ".korvelund-" +
                           QByteArray::number(::getpid()) + "-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        failToWrite(path, systemErrorText(errno));
    const auto discard = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        failToWrite(path, systemErrorText(error));
    };
    // Keep the mode of the file it replaces, or the one for a new file.
    struct stat old {};
    mode_t mode = static_cast<mode_t>(newFileMode(folder));
    if (::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 07777;
    if (::fchmod(fd, mode) != 0)
        discard(errno);
    if (const int error = writeAll(fd, content.constData(), content.size()))
        discard(error);
    if (::fsync(fd) != 0)
        discard(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        failToWrite(path, systemErrorText(error));
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        failToWrite(path, systemErrorText(error));
    }
    syncFolder(folder, path);
}

void syncFolder(const QString& folder, const QString& changedPath) {
    if (const int error = syncFolderOf(folder))
        throw NotDurableError(
            QStringLiteral("Die Datei %1 wurde geschrieben, aber ihr Ordner ließ sich nicht auf "
                           "den Datenträger bringen; nach einem Stromausfall könnte die Änderung "
                           "fehlen: %2")
                .arg(QDir::toNativeSeparators(changedPath), systemErrorText(error)));
}

int removeStaleTemporaries(const QString& folder) {
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const qint64 owner = temporaryOwner(name);
        if (owner < 0)
            continue;
        const pid_t pid = static_cast<pid_t>(owner);
        // A writer that still runs owns its temporary.
        if (pid == ::getpid() || (pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM)))
            continue;
        if (QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

} // namespace korvelund
