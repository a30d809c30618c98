#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <sys/types.h>

namespace korvelund {
class PlanTable;
}

namespace korvelund::test {

// The file's bytes; an empty array when it cannot be read.
QByteArray readBytes(const QString& path);
// The file made to hold exactly `bytes`; false when that failed.
bool writeBytes(const QString& path, const QByteArray& bytes);
bool appendBytes(const QString& path, const QByteArray& bytes);

// Everything in the folder: FIFOs, devices and links to nothing too.
QStringList entriesOf(const QString& folder);
// The folder's entries but the orders file's spare, which a save keeps there
// for the next one.
QStringList entriesBesideSpare(const QString& folder);
// The copies of `fileName` kept aside in the folder ("<fileName>.bak-…").
QStringList keptCopiesOf(const QString& folder, const QString& fileName);

// Permission bits without any write bit; root writes anyway, so the code
// checks the bits themselves.
bool makeReadOnly(const QString& path);
// The permission bits (mode & 07777, links followed); NoMode when there is
// no such file.
constexpr unsigned NoMode = ~0u;
unsigned modeOf(const QString& path);
// The entry's own inode (a link is not followed); 0 when there is none.
ino_t inodeOf(const QString& path);
bool makeFifo(const QString& path);
// Writes the file `path` until its file system takes no more; false when
// it could not be made.
bool fillFileSystem(const QString& path);

// The plan's two files in `folder` as the program writes them: `table` in
// ORDERS.TXT; a new INIFILE.INI with the base date as `baseDateText` and,
// when given, the day width.
void writePlanFiles(const QString& folder, const PlanTable& table, const QString& baseDateText,
                    std::optional<int> cellWidth = std::nullopt);

// A configuration home of its own (for XDG_CONFIG_HOME) with the plan's
// folder in it where the program looks for it: "<home>/korvelund", holding
// ORDERS.TXT and INIFILE.INI once written. Removed with the object.
class TemporaryConfigHome {
public:
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // A file or folder beside the plan's folder.
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString planFolder() const;
    QString ordersPath() const;
    QString settingsPath() const;

private:
    QTemporaryDir m_dir;
};

} // namespace korvelund::test
