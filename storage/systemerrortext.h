#pragma once

#include <QString>

class QFileDevice;

namespace korvelund {

// The system's reason for a failed file operation in the program's own
// German words ("Kein Platz mehr auf dem Datenträger" for ENOSPC), whatever
// the locale: the C library's text is English under most locales. An error
// number without words of its own is named by its number.
QString systemErrorText(int errorNumber);

// Why a QFile or QSaveFile failed, in the same words: Qt's text is the C
// library's (or its own English one for the common cases), so it is taken
// back to its error number first. A text that names no error number stays.
QString fileErrorText(const QFileDevice& file);

} // namespace korvelund
