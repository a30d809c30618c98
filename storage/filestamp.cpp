#include "filestamp.h"

#include "fileread.h"
#include "planerror.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <ctime>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace korvelund {

namespace {

constexpr qint64 NsPerSecond = 1000000000LL;

qint64 nanoseconds(const timespec& time) {
    return time.tv_sec * NsPerSecond + time.tv_nsec;
}

qint64 clockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

// How far apart two times of the file system may lie and still be one tick
// of its clock. File systems of this kernel take their times from its coarse
// clock; times in whole seconds tell a coarser one (ext3, FAT). A network or
// user-space file system stamps with a clock of its own, maybe another
// machine's: not known (-1).
qint64 granularityOf(const QString& path, qint64 modifiedNs, qint64 changedNs) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return -1;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0xF2F52010: // f2fs
    case 0x794C7630: // overlayfs
    case 0x2FC12FC1: // zfs
    case 0xCA451A4E: // bcachefs
        break;
    default:
        return -1;
    }
    if (modifiedNs % NsPerSecond == 0 && changedNs % NsPerSecond == 0)
        return 2 * NsPerSecond;
    timespec tick{};
    if (::clock_getres(CLOCK_REALTIME_COARSE, &tick) != 0)
        return 2 * NsPerSecond;
    // At least 10 ms: the tick of a kernel at 100 Hz, with room to spare.
    return std::max<qint64>(2 * nanoseconds(tick), 10 * 1000000LL);
}

// The file's metadata now, through a link to the file it names.
FileStamp look(const QString& path) {
    FileStamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = nanoseconds(info.st_mtim);
    stamp.changedNs = nanoseconds(info.st_ctim);
    stamp.inode = info.st_ino;
    stamp.device = info.st_dev;
    return stamp;
}

// The stamp of what a read found: the look at the opened file before its
// first byte was read, so that an edit during the read shows as a change.
FileStamp fromRead(const QString& path, const FileRead& read) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = read.size;
    stamp.modifiedNs = read.modifiedNs;
    stamp.changedNs = read.changedNs;
    stamp.inode = read.inode;
    stamp.device = read.device;
    stamp.takenNs = read.lookedAtNs;
    stamp.granularityNs = granularityOf(path, stamp.modifiedNs, stamp.changedNs);
    stamp.bytes = read.bytes;
    return stamp;
}

bool sameMetadata(const FileStamp& a, const FileStamp& b) {
    return a.size == b.size && a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs &&
           a.inode == b.inode && a.device == b.device;
}

} // namespace

bool FileStamp::isUncertain(qint64 nowNs) const {
    if (granularityNs < 0)
        return true;
    // The status change time needs no such care: no program can set it, so
    // an edit after the look leaves it, or the modification time, changed
    // unless both fall in the tick of the modification time.
    return modifiedNs > takenNs - granularityNs || modifiedNs > nowNs - granularityNs;
}

FileStamp FileStamp::of(const QString& path) {
    const FileRead found = readFile(path);
    if (found.isRead())
        return fromRead(path, found);
    return look(path); // there, but not readable: no bytes known, always uncertain
}

FileStamp FileStamp::written(const QString& path, const QByteArray& content) {
    FileStamp stamp = look(path);
    stamp.bytes = content;
    // The moment of the write, on the file system's own clock: an edit within
    // its tick would look the same, so the stamp stays uncertain.
    stamp.takenNs = stamp.modifiedNs;
    stamp.granularityNs = granularityOf(path, stamp.modifiedNs, stamp.changedNs);
    return stamp;
}

FileStamp FileStamp::read(const QString& path, const FileRead& read) {
    // All of it, or as much as its reader takes (a file that large is moved
    // aside before anything is written): no second read.
    if (read.isRead() && (read.bytes.size() == read.size || read.endMarkAt < 0))
        return fromRead(path, read);
    return of(path); // cut at an end mark: the rest is wanted too
}

bool FileStamp::changedOnDisk(const QString& path) const {
    const FileStamp now = look(path);
    if (now.exists != exists)
        return now.exists; // a file that appeared holds something of someone else's
    if (!exists)
        return false;
    if (sameMetadata(now, *this) && !isUncertain(clockNow()))
        return false;
    const FileRead found = readFile(path);
    if (found.isRead())
        return found.bytes != bytes;
    if (found.status == FileRead::Status::NotRegular)
        return true; // something else in its place
    // Not known either way: nothing may be written over it before it is.
    throw UnreadableFileError(
        QStringLiteral("Die Datei %1 konnte nicht gelesen werden, um zu prüfen, ob sie außerhalb "
                       "von Korvelund geändert wurde: %2")
            .arg(QDir::toNativeSeparators(path), found.reason));
}

} // namespace korvelund
