#include "serverchoice.h"

#include "connectionstring.h"
#include "filesafety.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

namespace korvelund {

namespace {

const QString ConnectionKey = QStringLiteral("Server/Verbindung");
const QString PlanKey = QStringLiteral("Server/Plan");

} // namespace

QString serverChoicePath(const QString& configFolder) {
    return QDir(configFolder).filePath(QStringLiteral("SERVER.INI"));
}

ServerChoice readServerChoice(const QString& configFolder) {
    ServerChoice choice;
    if (!QFile::exists(serverChoicePath(configFolder)))
        return choice;
    const QSettings file(serverChoicePath(configFolder), QSettings::IniFormat);
    choice.connection = withoutSecrets(file.value(ConnectionKey).toString());
    const QString plan = file.value(PlanKey).toString().trimmed();
    if (!plan.isEmpty())
        choice.planName = plan;
    return choice;
}

QString storeServerChoice(const QString& configFolder, const ServerChoice& choice) {
    const QString path = serverChoicePath(configFolder);
    if (!choice.isSet()) {
        if (QFile::exists(path) && !QFile::remove(path))
            return QStringLiteral("%1 konnte nicht gelöscht werden.")
                .arg(QDir::toNativeSeparators(path));
        return {};
    }
    makeFolders(configFolder);
    {
        QSettings file(path, QSettings::IniFormat);
        file.clear();
        file.setValue(ConnectionKey, withoutSecrets(choice.connection));
        file.setValue(PlanKey, choice.planName);
        file.sync();
        if (file.status() != QSettings::NoError)
            return QStringLiteral("%1 konnte nicht geschrieben werden.")
                .arg(QDir::toNativeSeparators(path));
    }
    // It names the server and the user: for its owner only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

QString offlineCopyFolder(const QString& configFolder, const ServerChoice& choice) {
    const QByteArray key = (withoutSecrets(choice.connection) + u'\n' + choice.planName).toUtf8();
    const QString id = QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(12));
    return QDir(configFolder).filePath(QStringLiteral("SERVER-KOPIE-") + id);
}

} // namespace korvelund
