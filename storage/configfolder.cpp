/*
 * Works out where the plan's files live and explains why that folder may be unusable. The folder
 * path is built from the environment and the executable's name, and the file paths are then formed
 * from whatever folder the caller passes in. Nothing here creates or changes a file.
 */
#include "configfolder.h"

#include "systemerrortext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace korvelund {

QString programName() {
    // Cuts at the last dot only. A renamed executable therefore gets a configuration folder of its
    // own.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString configFolderPath() {
    // The XDG rules say a relative XDG_CONFIG_HOME is invalid and is to be
    // ignored: it would put the plan wherever the program was started from.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isRelativePath(xdg))
        return QDir::homePath() + QStringLiteral("/.config/") + programName();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           programName();
}

// Climbs from the folder to the nearest path that exists: with a file at /a/b, asking for /a/b/c
// fails with ENOTDIR, then finds /a/b and returns it.
QString fileInPlaceOfFolder(const QString& folder) {
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    for (;;) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            return S_ISDIR(info.st_mode) ? QString() : path;
        // Other errors, such as a denied search, do not show what is there, so no file is named.
        if (errno != ENOENT && errno != ENOTDIR)
            return {};
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return {};
        path = parent;
    }
}

QString fileInPlaceOfFolderText(const QString& folder) {
    const QString file = fileInPlaceOfFolder(folder);
    if (file.isEmpty())
        return {};
    return QStringLiteral("%1 (%2 ist eine Datei)")
        .arg(systemErrorText(ENOTDIR), QDir::toNativeSeparators(file));
}

static QString inFolder(const QString& folder, const QString& name) {
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path + u'/' + name;
}

QString ordersFilePath(const QString& configFolder) {
    return inFolder(configFolder, QStringLiteral("ORDERS.TXT"));
}

QString settingsFilePath(const QString& configFolder) {
    return inFolder(configFolder, QStringLiteral("INIFILE.INI"));
}

} // namespace korvelund
