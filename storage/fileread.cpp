/*
 * Turns a path into bytes plus a record of what was found there, so that callers get a status and
 * a German reason instead of an exception. readChosenFile calls readFile, which has
 * openRegularFile check and open the path and then readOpened fill the buffer from the descriptor.
 * One FileRead passes through these steps: the size noted at opening sizes the buffer, and the
 * status stays Missing until a step sets another. Failures carry the system's error text or, for
 * things that are no files, that of fileKindText.
 */
#include "fileread.h"

#include "filesafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvelund {

// Expects the st_mode of something already known not to be a regular file; a regular file's mode
// would fall through to "etwas Unbekanntes".
QString fileKindText(unsigned mode) {
    const auto kind = [mode] {
        if (S_ISDIR(mode))
            return QStringLiteral("ein Ordner");
        if (S_ISFIFO(mode))
            return QStringLiteral("eine FIFO (benannte Pipe)");
        if (S_ISCHR(mode) || S_ISBLK(mode))
            return QStringLiteral("ein Gerät");
        if (S_ISSOCK(mode))
            return QStringLiteral("ein Socket");
        return QStringLiteral("etwas Unbekanntes");
    };
    return QStringLiteral("es ist %1, keine gewöhnliche Datei").arg(kind());
}

namespace {

// Reads to the end (a file's size may be told wrong, as in /proc), but never
// more than one byte over the limit; after an end mark only as far as the
// first byte that is not one. Returns the failing read's errno.
int readOpened(int fd, qint64 maxBytes, int endMark, FileRead& result) {
    QByteArray& bytes = result.bytes;
    const qint64 limit = maxBytes + 1;
    qint64 got = 0;
    // One byte more than the told size leaves room for the read that finds the end. A file of
    // 10000 bytes gets 10001: the first read can fill 10000, the next returns 0, and the buffer
    // need not grow.
    bytes.resize(
        static_cast<qsizetype>(std::min<qint64>(std::max<qint64>(result.size + 1, 4096), limit)));
    char tail[4096];
    for (;;) {
        const bool afterMark = result.endMarkAt >= 0;
        // The limit counts kept bytes only. Past an end mark the data goes to `tail` and is
        // dropped, so reading goes on there until other text or the end of the file.
        if (!afterMark && got == limit)
            break;
        // Keeps the room above zero: a read into no room would return 0 and pass for the end of
        // the file.
        if (!afterMark && got == bytes.size())
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(limit, got * 2)));
        char* into = afterMark ? tail : bytes.data() + got;
        const size_t room = afterMark ? sizeof tail : static_cast<size_t>(bytes.size() - got);
        const ssize_t n = ::read(fd, into, room);
        if (n < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            // Cuts off the unfilled rest of the buffer, so that `bytes` hold only what was really
            // read before the failure.
            bytes.truncate(static_cast<qsizetype>(afterMark ? result.endMarkAt + 1 : got));
            return error;
        }
        if (n == 0)
            break;
        if (afterMark) {
            if (std::any_of(tail, tail + n,
                            [&](char c) { return static_cast<unsigned char>(c) != endMark; })) {
                result.textAfterEndMark = true;
                break;
            }
            continue;
        }
        const char* mark =
            endMark < 0
                ? nullptr
                : static_cast<const char*>(std::memchr(into, endMark, static_cast<size_t>(n)));
        if (mark) {
            // `mark` points into this chunk, `at` counts from the start of the file: with 4096
            // bytes got before and the mark 10 into the chunk, it is 4106, and 4107 bytes are
            // kept.
            const qint64 at = got + (mark - into);
            result.endMarkAt = at;
            const char* rest = mark + 1;
            const char* end = into + n;
            result.textAfterEndMark = std::any_of(
                rest, end, [&](char c) { return static_cast<unsigned char>(c) != endMark; });
            got = at + 1;
            if (result.textAfterEndMark)
                break;
            // The chunk may end at the mark or in a run of marks, so only further reads can tell
            // whether text follows.
            continue;
        }
        got += n;
    }
    bytes.truncate(static_cast<qsizetype>(result.endMarkAt >= 0 ? result.endMarkAt + 1 : got));
    return 0;
}

} // namespace

int openRegularFile(const QString& path, FileRead& result) {
    result = FileRead();
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    // lstat looks at the link itself, which stat below would follow; only so can a link to nothing
    // be told from an empty place.
    if (::lstat(name.constData(), &link) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return -1; // nothing there (or a file where its folder should be)
        result.status = FileRead::Status::Failed;
        result.reason = systemErrorText(errno);
        return -1;
    }
    if (S_ISLNK(link.st_mode)) {
        result.viaLink = true;
        result.linkTarget = QFileInfo(path).symLinkTarget();
    }
    // Looked at before it is opened: opening a device may already do something.
    struct stat target {};
    if (::stat(name.constData(), &target) != 0) {
        // The status stays Missing, but `viaLink` is already set for a link, so exists() still
        // answers true.
        if (errno == ENOENT)
            return -1; // a link to nothing
        result.status = FileRead::Status::Failed;
        result.reason = systemErrorText(errno);
        return -1;
    }
    if (!S_ISREG(target.st_mode)) {
        result.status = FileRead::Status::NotRegular;
        // The system's own words where it has some.
        result.reason =
            S_ISDIR(target.st_mode) ? systemErrorText(EISDIR) : fileKindText(target.st_mode);
        return -1;
    }
    // O_NONBLOCK keeps the open from waiting for a writer if a FIFO has taken the file's place
    // since the look; O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.status = FileRead::Status::Failed;
        result.reason = systemErrorText(errno);
        return -1;
    }
    // What was opened may have been swapped in after the look above.
    struct stat opened {};
    timespec clock{};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    // Taken before fstat, so that the noted time is not later than the look it belongs to.
    result.lookedAtNs = clock.tv_sec * 1000000000LL + clock.tv_nsec;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const int error = errno;
        ::close(fd);
        result.status = error ? FileRead::Status::Failed : FileRead::Status::NotRegular;
        result.reason = error ? systemErrorText(error) : fileKindText(opened.st_mode);
        return -1;
    }
    // These come from the descriptor, not from the earlier stat, so they describe the very file
    // whose bytes will be read.
    result.size = opened.st_size;
    result.modifiedNs = opened.st_mtim.tv_sec * 1000000000LL + opened.st_mtim.tv_nsec;
    result.changedNs = opened.st_ctim.tv_sec * 1000000000LL + opened.st_ctim.tv_nsec;
    result.inode = opened.st_ino;
    result.device = opened.st_dev;
    result.opened = true;
    return fd;
}

FileRead readFile(const QString& path, qint64 maxBytes, int endMark) {
    FileRead result;
    const int fd = openRegularFile(path, result);
    if (fd < 0)
        return result;
    // On failure the bytes read so far stay in the result; callers must check the status before
    // they use them.
    if (const int error = readOpened(fd, maxBytes, endMark, result)) {
        ::close(fd);
        result.status = FileRead::Status::Failed;
        result.reason = systemErrorText(error);
        return result;
    }
    ::close(fd);
    // A file told as 0 bytes that yields 300 gets size 300. With an end mark `bytes` may be
    // shorter than the file, and then the told size stands.
    result.size = std::max<qint64>(result.size, result.bytes.size());
    result.status = FileRead::Status::Read;
    return result;
}

// `why` must not be null, and is written only when nothing is returned.
std::optional<QByteArray> readChosenFile(const QString& path, qint64 maxBytes, QString* why) {
    const FileRead file = readFile(path, maxBytes);
    QString reason;
    switch (file.status) {
    case FileRead::Status::Read:
        // readFile stops one byte over the limit: with 1048576 allowed, a larger file arrives as
        // 1048577 bytes and is refused, while one of exactly 1048576 passes.
        if (file.bytes.size() <= maxBytes)
            return file.bytes;
        reason = QStringLiteral("sie ist größer als %1 MB").arg(maxBytes / (1024 * 1024));
        break;
    case FileRead::Status::Missing:
        reason = QStringLiteral("sie existiert nicht");
        break;
    case FileRead::Status::NotRegular:
    case FileRead::Status::Failed:
        reason = file.reason;
        break;
    }
    *why = QStringLiteral("Die Datei %1 ist nicht lesbar: %2.")
               .arg(QDir::toNativeSeparators(path), reason);
    return std::nullopt;
}

} // namespace korvelund
