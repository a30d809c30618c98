#pragma once

#include <QLibraryInfo>
#include <QLocale>
#include <QString>

class QCoreApplication;
class QWidget;

namespace korvelund {

// The program speaks German whatever the locale: Qt's own texts (dialog
// buttons, the file and print dialogs, the names of keys) come from Qt's
// German translation, loaded from `folder` (Debian's qt6-translations-l10n).
// Returns an empty text when it was loaded, else the German notice that names
// the missing package.
QString
installGermanQtTexts(QCoreApplication& app,
                     const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

// The locale of the window and every dialog over it (the names of months and
// weekdays in the calendar pop-up, the file dialog's dates): German. The
// plan's date text keeps the user's short date form (DateText).
void speakGerman(QWidget& window);

} // namespace korvelund
