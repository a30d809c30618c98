#pragma once

#include <QString>

namespace korvelund {

// The executable's file name without its extension ("korvelund").
QString programName();

// The per-user configuration folder: the generic config location (honouring
// XDG_CONFIG_HOME when it is an absolute path) plus a folder named after the program.
QString configFolderPath();

QString ordersFilePath(const QString& configFolder);   // .../ORDERS.TXT
QString settingsFilePath(const QString& configFolder); // .../INIFILE.INI

} // namespace korvelund
