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
    // Why SERVER.INI could not be read, in German; the choice is unset then.
    QString problem{};

    bool isSet() const { return !connection.trimmed().isEmpty(); }
};

QString serverChoicePath(const QString& configFolder);
// The remembered choice; an unset one when there is no SERVER.INI, or when
// it cannot be read (a FIFO, a device, a folder, too large, a link to
// something else, no settings text): then `problem` says why. Read as the
// plan's files are, without blocking and never more than its limit.
ServerChoice readServerChoice(const QString& configFolder);
// A value as QSettings writes it into an INI file (quoted when it holds
// ",", ";" or "=" or begins or ends with a space; backslash escapes; a
// leading "@" doubled), read back.
QString unescapedIniValue(const QString& written);
// Writes SERVER.INI, or removes it for an unset choice. Returns an empty text
// or the German reason it failed.
QString storeServerChoice(const QString& configFolder, const ServerChoice& choice);
// The folder of the copy of the last plan seen on that server.
QString offlineCopyFolder(const QString& configFolder, const ServerChoice& choice);

} // namespace korvelund
