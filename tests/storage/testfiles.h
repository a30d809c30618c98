#pragma once

#include "configfolder.h"
#include "sparesave.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>

namespace korvelund::test {

// The file's bytes; an empty array when it cannot be read.
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Sets the file's modification time `seconds` back from now, as a file last
// saved that long ago has it: a look at it then is certain, and the program
// reads it no second time to tell an outside edit (which a save right after
// its write must, since an edit in the same tick of the clock would look the
// same).
inline bool ageFile(const QString& path, int seconds = 60) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec times[2] = {{0, UTIME_OMIT}, {now.tv_sec - seconds, now.tv_nsec}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Everything in the folder: FIFOs, devices and links to nothing too.
inline QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The folder's entries but the orders file's spare, which a save keeps there
// for the next one.
inline QStringList entriesBesideSpare(const QString& folder) {
    QStringList entries = entriesOf(folder);
    entries.removeAll(QFileInfo(spareFilePath(ordersFilePath(folder))).fileName());
    return entries;
}

// Permission bits without any write bit; root writes anyway, so the code
// checks the bits themselves.
inline bool makeReadOnly(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace korvelund::test
