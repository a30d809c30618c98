#include "configfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvelund {

QString programName() {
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
