/*
 * Gives tests direct access to files and folders, beside the program's own reading and writing:
 * raw bytes, folder listings, permissions, inodes and a file system filled to the brim. The plan's
 * two files are written through the program's own writers and path functions, so their names and
 * places follow the program.
 */
#include "testfiles.h"

#include "configfolder.h"
#include "ordersfile.h"
#include "settingsfile.h"
#include "sparesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace korvelund::test {

// An empty file and an unreadable one give the same result.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool appendBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

// System brings in FIFOs and dangling links, Hidden the dot files; sorting by name gives a fixed
// order to compare with.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList entriesBesideSpare(const QString& folder) {
    QStringList entries = entriesOf(folder);
    entries.removeAll(QFileInfo(spareFilePath(ordersFilePath(folder))).fileName());
    return entries;
}

QStringList keptCopiesOf(const QString& folder, const QString& fileName) {
    return QDir(folder).entryList({fileName + QStringLiteral(".bak-*")}, QDir::Files, QDir::Name);
}

bool makeReadOnly(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// The mask leaves at most 07777, so no real mode can equal NoMode.
unsigned modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : NoMode;
}

// A file replaced by renaming another over it shows that other file's inode; one rewritten in
// place keeps its own.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

void writePlanFiles(const QString& folder, const PlanTable& table, const QString& baseDateText,
                    std::optional<int> cellWidth) {
    QDir().mkpath(folder);
    writeOrdersFile(table, ordersFilePath(folder));
    // Without this, keys of an earlier settings file could outlive the call, such as a cell width
    // when none is given now.
    QFile::remove(settingsFilePath(folder));
    SettingsFile settings(settingsFilePath(folder));
    settings.writeString(QStringLiteral("StartDateSTR"), QStringLiteral("Value"), baseDateText);
    if (cellWidth)
        settings.writeInteger(QStringLiteral("GridCellSize"), QStringLiteral("Value"), *cellWidth);
}

bool fillFileSystem(const QString& path) {
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    // QFile buffers its writes, so the flush after each block is what brings a full disk to light.
    // The filler stays behind and keeps the space taken until it is removed.
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    return true;
}

// Only builds the path; the folder itself comes into being with writePlanFiles().
QString TemporaryConfigHome::planFolder() const {
    return m_dir.filePath(QStringLiteral("korvelund"));
}

QString TemporaryConfigHome::ordersPath() const {
    return ordersFilePath(planFolder());
}

QString TemporaryConfigHome::settingsPath() const {
    return settingsFilePath(planFolder());
}

} // namespace korvelund::test
