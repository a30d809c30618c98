#pragma once

#include <QByteArray>
#include <QString>

namespace korvelund {

// What a file looked like when the program last read or wrote it: whether it
// existed, its size, its modification time and its bytes. A later look tells
// whether someone else has changed it since. The bytes are the ones the
// program read or wrote, shared, not copied: keeping them costs nothing at a
// save (a hash of a plan with long labels cost more than writing it), and
// comparing them cannot be fooled by a collision.
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedMs = 0;
    QByteArray bytes;

    // The file as it is on disk now.
    static FileStamp of(const QString& path);
    // The file just written with these bytes (no second read).
    static FileStamp written(const QString& path, const QByteArray& content);
    // The file just read as these bytes: no second read when they are all of
    // it, otherwise (a read cut short) the file as it is on disk now.
    static FileStamp read(const QString& path, const QByteArray& content);

    // True when the file now holds other bytes than when stamped. Equal size
    // and time count as unchanged; otherwise the bytes decide, so a file only
    // touched is not taken for an outside edit.
    bool changedOnDisk(const QString& path) const;
};

} // namespace korvelund
