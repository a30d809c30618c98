/*
 * Keeps one folder per kind of file as key=folder lines in a small text file. Nothing is held in
 * memory: both the lookup and the remembering read the file anew. Remembering puts the new folder
 * into the map just read and writes the whole file from it, so lines outside the section are
 * dropped then.
 */
#include "dialogfolders.h"

#include "filesafety.h"
#include "planerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>

namespace korvelund {

namespace {

const QByteArray Section = "[Ordner]";

// The key=folder lines of the file's one section; keys upper case.
QMap<QByteArray, QString> readFolders(const QString& path) {
    QMap<QByteArray, QString> folders;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return folders;
    bool inSection = false;
    // Reads at most 64 KiB; the trim also takes off the '\r' of Windows line ends.
    for (QByteArray line : file.read(64 * 1024).split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inSection = line == Section;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Only the first '=' splits, so "PDF=/a=b" gives the key PDF and the folder "/a=b". A line
        // without a key is skipped.
        if (inSection && equals > 0)
            folders.insert(line.left(equals).trimmed().toUpper(),
                           QString::fromUtf8(line.mid(equals + 1).trimmed()));
    }
    return folders;
}

QString defaultFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

DialogFolders::DialogFolders(QString configFolder)
    : m_path(QDir(configFolder).filePath(fileName())) {}

QString DialogFolders::folderFor(const QString& kind) const {
    const QString folder = readFolders(m_path).value(kind.toUpper().toUtf8());
    // A remembered folder that has since been removed counts as none.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : defaultFolder();
}

void DialogFolders::remember(const QString& kind, const QString& path) const {
    if (path.isEmpty())
        return;
    QMap<QByteArray, QString> folders = readFolders(m_path);
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray key = kind.toUpper().toUtf8();
    // The same folder again costs no write.
    if (folders.value(key) == folder)
        return;
    folders.insert(key, folder);
    QByteArray content = Section + '\n';
    for (auto it = folders.cbegin(); it != folders.cend(); ++it)
        content += it.key() + '=' + it.value().toUtf8() + '\n';
    try {
        writeFileAtomically(m_path, content);
    } catch (const PlanError&) {
        // Only the next dialog's start folder is lost.
    }
}

} // namespace korvelund
