#pragma once

#include "connectionstring.h"

#include <QString>

namespace korvelund {

// Which shared plan on a server the program uses instead of the files, as
// remembered in SERVER.INI beside INIFILE.INI: the connection string and the
// plan's name, never a password.
struct ServerChoice {
    QString connection; // empty: the local files
    QString planName = QStringLiteral("Plan");

    bool isSet() const { return !connection.trimmed().isEmpty(); }
};

QString serverChoicePath(const QString& configFolder);
// The remembered choice; an unset one when there is no SERVER.INI.
ServerChoice readServerChoice(const QString& configFolder);
// Writes SERVER.INI, or removes it for an unset choice. Returns an empty text
// or the German reason it failed.
QString storeServerChoice(const QString& configFolder, const ServerChoice& choice);
// The folder of the copy of the last plan seen on that server.
QString offlineCopyFolder(const QString& configFolder, const ServerChoice& choice);

} // namespace korvelund
