#include "filestamp.h"

#include "fileread.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace korvelund {

namespace {

FileStamp statOnly(const QString& path) {
    FileStamp stamp;
    const QFileInfo info(path);
    if (!info.isFile())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    return stamp;
}

} // namespace

FileStamp FileStamp::of(const QString& path) {
    FileStamp stamp = statOnly(path);
    if (!stamp.exists)
        return stamp;
    const FileRead read = readFile(path);
    if (read.isRead())
        stamp.bytes = read.bytes;
    return stamp;
}

FileStamp FileStamp::written(const QString& path, const QByteArray& content) {
    FileStamp stamp = statOnly(path);
    stamp.bytes = content;
    return stamp;
}

FileStamp FileStamp::read(const QString& path, const QByteArray& content) {
    FileStamp stamp = statOnly(path);
    if (!stamp.exists || stamp.size != content.size())
        return of(path);
    stamp.bytes = content;
    return stamp;
}

bool FileStamp::changedOnDisk(const QString& path) const {
    const FileStamp now = statOnly(path);
    if (now.exists != exists)
        return now.exists; // a file that appeared holds something of someone else's
    if (!exists)
        return false;
    if (now.size == size && now.modifiedMs == modifiedMs)
        return false;
    return of(path).bytes != bytes;
}

} // namespace korvelund
