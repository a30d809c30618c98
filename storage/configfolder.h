#pragma once

#include <QString>

namespace korvelund {

// The executable's file name without its extension ("korvelund").
QString programName();

// The per-user configuration folder: the generic config location (honouring
// XDG_CONFIG_HOME when it is an absolute path) plus a folder named after the program.
QString configFolderPath();

// The file that stands where the folder, or one of the folders above it,
// should be; empty when there is none (the folder may not exist yet).
QString fileInPlaceOfFolder(const QString& folder);
// Why such a folder cannot be used, naming the file in its way: "Not a
// directory (/home/anna/.config/korvelund ist eine Datei)"; empty when none is.
QString fileInPlaceOfFolderText(const QString& folder);

QString ordersFilePath(const QString& configFolder);   // .../ORDERS.TXT
QString settingsFilePath(const QString& configFolder); // .../INIFILE.INI

} // namespace korvelund
