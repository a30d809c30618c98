#pragma once

#include <QByteArray>
#include <QString>

namespace korvelund {

struct FileRead;

// What a file looked like when the program last read or wrote it: whether it
// existed, its size, its times, its inode and its bytes. A later look tells
// whether someone else has changed it since. The bytes are the ones the
// program read or wrote, shared, not copied: keeping them costs nothing at a
// save (a hash of a plan with long labels cost more than writing it), and
// comparing them cannot be fooled by a collision.
//
// Equal metadata prove nothing while the file's time lies within one tick of
// the file system's clock of the moment the stamp was taken: an edit of the
// same size in that tick gets the very same times ("racily clean", as git
// calls it). Such a stamp is uncertain, and its bytes decide. A stamp of a
// file just written is always uncertain; one of a file read is so only when
// the file had changed within that tick before it was read.
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0; // the status change time, which no program can set back
    quint64 inode = 0;
    quint64 device = 0;
    qint64 takenNs = 0;       // the moment the look was taken
    qint64 granularityNs = 0; // of the file system's times; -1: not known, the bytes always decide
    QByteArray bytes;

    // The file as it is on disk now.
    static FileStamp of(const QString& path);
    // The file just written with these bytes (no second read).
    static FileStamp written(const QString& path, const QByteArray& content);
    // The file as `read` found it: no second read when the bytes are all of
    // it or all its reader takes, otherwise (cut at an end mark) the file as
    // it is on disk now.
    static FileStamp read(const QString& path, const FileRead& read);

    // True when the file now holds other bytes than when stamped. Equal
    // metadata count as unchanged unless the stamp is uncertain; otherwise
    // the bytes decide, so a file only touched is not taken for an outside
    // edit. Throws UnreadableFileError when they are needed and the file
    // cannot be read: nothing may replace it then.
    bool changedOnDisk(const QString& path) const;
    // Whether equal metadata could still hide an edit: the file's time lies
    // within the file system's granularity of when the stamp was taken, or
    // of `nowNs`.
    bool isUncertain(qint64 nowNs) const;
};

} // namespace korvelund
