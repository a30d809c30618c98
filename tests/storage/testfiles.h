#pragma once

#include "configfolder.h"
#include "sparesave.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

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
