#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace korvelund {

// A file of the plan's folder as read: only a regular file is ever opened,
// without blocking (a FIFO or a device in its place is named, not read), and
// every read is checked.
struct FileRead {
    enum class Status {
        Missing,    // nothing at the path (a link to nothing is no file either)
        Read,       // `bytes` hold the file, or its first `maxBytes` + 1
        NotRegular, // a folder, FIFO, device or socket: `reason` names it
        Failed,     // it could not be opened or read: `reason` is the system's
    };
    Status status = Status::Missing;
    QByteArray bytes;
    qint64 size = 0; // the file's size in bytes
    // What the opened file looked like before its first byte was read, and
    // when that look was taken (the system's clock, read just before it):
    // what FileStamp keeps of a read.
    qint64 modifiedNs = 0; // modification time
    qint64 changedNs = 0;  // status change time (no program can set it back)
    quint64 inode = 0;
    quint64 device = 0;
    qint64 lookedAtNs = 0;
    bool opened = false;  // Failed: the file was opened, a read failed
    bool viaLink = false; // the path is a symbolic link
    QString linkTarget;   // where the link points, when it is one
    QString reason;
    // With an end mark asked for: where the first one stands (-1: none);
    // `bytes` end with it, and whether anything but more end marks follows
    // it is all that was read further.
    qint64 endMarkAt = -1;
    bool textAfterEndMark = false;

    bool isRead() const { return status == Status::Read; }
    // "Missing" only when nothing at all is at the path, not even a link.
    bool exists() const { return status != Status::Missing || viaLink; }
};

// Reads the file at `path`, at most `maxBytes` + 1 bytes of it (the caller
// tells a file over its limit that way). An `endMark` byte (0 to 255) ends
// the text: see FileRead::endMarkAt.
FileRead readFile(const QString& path, qint64 maxBytes = 64LL * 1024 * 1024, int endMark = -1);

// A file the user chose to import, read whole if it has at most `maxBytes`;
// else nothing, and `why` says so for a message: "Die Datei /tmp/a.csv ist
// nicht lesbar: sie existiert nicht."
std::optional<QByteArray> readChosenFile(const QString& path, qint64 maxBytes, QString* why);

// Opens the file at `path` for reading as readFile does: only a regular
// file, without blocking, looked at before and after it is opened. Returns
// the descriptor (the caller closes it; `result` holds the look, status
// still Missing) or -1 (`result` says what was found instead).
int openRegularFile(const QString& path, FileRead& result);

// Why a thing that is no regular file is not read, in German, for a message:
// "es ist eine FIFO (benannte Pipe), keine gewöhnliche Datei".
QString fileKindText(unsigned mode);

} // namespace korvelund
