#include "keepaside.h"

#include "fileread.h"
#include "filesafety.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace korvelund {

namespace {

constexpr size_t ChunkBytes = 65536;

KeptAside notKept(const QString& reason) {
    KeptAside kept;
    kept.error = reason;
    return kept;
}

QString stampedStem(const QString& path) {
    return path + QStringLiteral(".bak-") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// Gives the first free one of STEM, STEM-2, STEM-3, … to `take`, which
// returns 0 when it took the name, EEXIST when the name is taken, else the
// errno that stops it. Returns the name taken, or an empty text with `error`.
QString takeFreeName(const QString& stem, const std::function<int(const QByteArray&)>& take,
                     int* error) {
    QString target = stem;
    for (int n = 2;; ++n) {
        const int result = take(QFile::encodeName(target));
        if (result == 0)
            return target;
        if (result != EEXIST) {
            *error = result;
            return {};
        }
        target = stem + QStringLiteral("-%1").arg(n);
    }
}

// Reads up to `size` bytes, short reads and EINTR gone on with; returns the
// bytes read or -1.
ssize_t readFully(int fd, char* into, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Whether the two open files hold the same bytes, read from where they stand.
bool sameBytes(int a, int b) {
    std::unique_ptr<char[]> left(new char[ChunkBytes]);
    std::unique_ptr<char[]> right(new char[ChunkBytes]);
    for (;;) {
        const ssize_t got = readFully(a, left.get(), ChunkBytes);
        if (got < 0 || readFully(b, right.get(), ChunkBytes) != got)
            return false;
        if (got == 0)
            return true;
        if (std::memcmp(left.get(), right.get(), static_cast<size_t>(got)) != 0)
            return false;
    }
}

// A copy kept beside `path` earlier that holds what the open file holds.
QString earlierCopy(const QString& path, int file, qint64 size) {
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList({info.fileName() + QStringLiteral(".bak-*")},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString candidate = folder.filePath(name);
        FileRead look;
        const int fd = openRegularFile(candidate, look);
        if (fd < 0)
            continue;
        const auto closing = qScopeGuard([fd] { ::close(fd); });
        if (look.size != size || ::lseek(file, 0, SEEK_SET) != 0)
            continue;
        if (sameBytes(file, fd))
            return candidate;
    }
    return {};
}

// Copies the open file into a new file of ours beside `path`; the copy is
// whole and synced before it gets its name, and the name is never one that
// is taken.
KeptAside copyOpened(const QString& path, int from) {
    const QString folder = QFileInfo(path).absolutePath();
    QByteArray temporary =
        QFile::encodeName(path) + ".korvelund-" + QByteArray::number(::getpid()) + "-XXXXXX";
    const int to = ::mkstemp(temporary.data());
    if (to < 0)
        return notKept(systemErrorText(errno));
    int error = ::fchmod(to, static_cast<mode_t>(newFileMode(folder))) != 0 ? errno : 0;
    if (!error && ::lseek(from, 0, SEEK_SET) != 0)
        error = errno;
    std::unique_ptr<char[]> buffer(new char[ChunkBytes]);
    while (!error) {
        const ssize_t got = readFully(from, buffer.get(), ChunkBytes);
        if (got < 0)
            error = errno;
        else if (got == 0)
            break;
        else
            error = writeAll(to, buffer.get(), got);
    }
    if (!error && ::fsync(to) != 0)
        error = errno;
    if (::close(to) != 0 && !error)
        error = errno;
    QString target;
    if (!error) {
        target = takeFreeName(
            stampedStem(path),
            [&](const QByteArray& name) {
                // A hard link takes the name only when it is free.
                if (::link(temporary.constData(), name.constData()) == 0)
                    return 0;
                if (errno == EEXIST)
                    return EEXIST;
                // A file system without hard links: a rename onto a name seen free.
                if (QFileInfo::exists(QFile::decodeName(name)))
                    return EEXIST;
                return ::rename(temporary.constData(), name.constData()) == 0 ? 0 : errno;
            },
            &error);
    }
    ::unlink(temporary.constData());
    // Kept only when the copy will still be there after a power cut; a copy
    // that might not be is no copy to rely on.
    if (!error) {
        error = syncFolderOf(folder);
        if (error)
            ::unlink(QFile::encodeName(target).constData());
    }
    if (error)
        return notKept(systemErrorText(error));
    KeptAside kept;
    kept.path = target;
    return kept;
}

} // namespace

KeptAside moveAside(const QString& path) {
    const QByteArray source = QFile::encodeName(path);
    int error = 0;
    const QString target = takeFreeName(
        stampedStem(path),
        [&](const QByteArray& name) {
            if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(),
                            RENAME_NOREPLACE) == 0)
                return 0;
            if (errno != EINVAL && errno != ENOSYS)
                return errno;
            // A file system that cannot refuse to replace: a name seen free.
            if (QFileInfo::exists(QFile::decodeName(name)))
                return EEXIST;
            return ::rename(source.constData(), name.constData()) == 0 ? 0 : errno;
        },
        &error);
    if (target.isEmpty())
        return notKept(systemErrorText(error));
    // The rename is done; a folder that cannot be synced only risks it after a power cut.
    syncFolderOf(QFileInfo(path).absolutePath());
    KeptAside kept;
    kept.path = target;
    kept.moved = true;
    return kept;
}

bool moveBack(const KeptAside& kept, const QString& path) {
    if (!kept.moved || kept.path.isEmpty())
        return false;
    if (::renameat2(AT_FDCWD, QFile::encodeName(kept.path).constData(), AT_FDCWD,
                    QFile::encodeName(path).constData(), RENAME_NOREPLACE) != 0)
        return false;
    syncFolderOf(QFileInfo(path).absolutePath());
    return true;
}

KeptAside keepAside(const QString& path, qint64 limit) {
    FileRead look;
    const int fd = openRegularFile(path, look);
    if (fd < 0)
        return notKept(look.status == FileRead::Status::Missing ? systemErrorText(ENOENT)
                                                                : look.reason);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    if (look.size > limit) {
        if (look.viaLink)
            return notKept(QStringLiteral("sie ist ein Verweis auf %1, und die Datei dort ist "
                                          "zu groß für eine Kopie")
                               .arg(QDir::toNativeSeparators(look.linkTarget)));
        return moveAside(path);
    }
    const QString earlier = earlierCopy(path, fd, look.size);
    if (!earlier.isEmpty()) {
        KeptAside kept;
        kept.path = earlier;
        kept.earlier = true;
        return kept;
    }
    return copyOpened(path, fd);
}

} // namespace korvelund
