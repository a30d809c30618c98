/*
 * Puts failed file operations into German words, starting either from an error number or from the
 * text a QFileDevice carries. Both ways end in the same table, so one cause reads the same however
 * it was reported. A text is first turned back into its number, by comparing it with Qt's strings
 * and then with the C library's, and only then looked up.
 */
#include "systemerrortext.h"

#include <QCoreApplication>
#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace korvelund {

namespace {

// In Words the text is the UTF-8 output; in QtTexts it is the plain English source string that is
// searched for.
struct ErrorWords {
    int number;
    const char* words;
};

// The reasons a file operation meets in practice.
constexpr ErrorWords Words[] = {
    {EPERM, "Die Aktion ist nicht erlaubt"},
    {ENOENT, "Datei oder Ordner nicht gefunden"},
    {EIO, "Ein-/Ausgabefehler des Datenträgers"},
    {ENXIO, "Das Gerät ist nicht verfügbar"},
    {EBADF, "Die Datei ist nicht geöffnet"},
    {EAGAIN, "Die Datei ist gerade nicht verfügbar; bitte später erneut versuchen"},
    {ENOMEM, "Nicht genug Arbeitsspeicher"},
    {EACCES, "Keine Berechtigung"},
    {EBUSY, "Das Gerät oder die Datei ist belegt"},
    {EEXIST, "Die Datei gibt es schon"},
    {EXDEV, "Die Datei liegt auf einem anderen Datenträger"},
    {ENODEV, "Kein solches Gerät"},
    {ENOTDIR, "Ein Teil des Pfads ist kein Ordner"},
    {EISDIR, "Das ist ein Ordner, keine Datei"},
    {EINVAL, "Ungültiger Aufruf des Systems"},
    {ENFILE, "Das System hat zu viele Dateien geöffnet"},
    {EMFILE, "Das Programm hat zu viele Dateien geöffnet"},
    {ETXTBSY, "Die Datei ist belegt (ein laufendes Programm)"},
    {EFBIG, "Die Datei ist zu groß"},
    {ENOSPC, "Kein Platz mehr auf dem Datenträger"},
    {ESPIPE, "In dieser Datei kann nicht positioniert werden"},
    {EROFS, "Der Datenträger ist schreibgeschützt (nur lesbar eingehängt)"},
    {EMLINK, "Zu viele Verknüpfungen"},
    {EPIPE, "Die Gegenseite hat die Verbindung beendet"},
    {ENAMETOOLONG, "Der Dateiname ist zu lang"},
    {ENOLCK, "Keine Sperre verfügbar"},
    {ENOSYS, "Das System kann das nicht"},
    {ENOTEMPTY, "Der Ordner ist nicht leer"},
    {ELOOP, "Zu viele symbolische Verknüpfungen hintereinander"},
    {EOVERFLOW, "Die Datei ist zu groß für diesen Zugriff"},
    {EOPNOTSUPP, "Der Datenträger unterstützt das nicht"},
    {ENOTCONN, "Keine Verbindung"},
    {ETIMEDOUT, "Zeitüberschreitung"},
    {ECONNREFUSED, "Verbindung abgelehnt"},
    {EHOSTUNREACH, "Der Rechner ist nicht erreichbar"},
    {ESTALE, "Die Datei auf dem Netzlaufwerk ist nicht mehr gültig"},
    {EDQUOT, "Das Kontingent des Benutzers auf dem Datenträger ist erschöpft"},
    {ECANCELED, "Abgebrochen"},
    {EINTR, "Unterbrochen"},
};

// Qt's own texts for four error numbers (qt_error_string), English or as
// Qt's translation has them.
constexpr ErrorWords QtTexts[] = {
    {EACCES, "Permission denied"},
    {EMFILE, "Too many open files"},
    {ENOENT, "No such file or directory"},
    {ENOSPC, "No space left on device"},
};

} // namespace

// The words hold umlauts, hence fromUtf8. If a number had two entries, the first would win.
QString systemErrorText(int errorNumber) {
    for (const ErrorWords& entry : Words)
        if (entry.number == errorNumber)
            return QString::fromUtf8(entry.words);
    // Numbers outside the table, 0 among them, end here: 0 gives "Systemfehler Nr. 0".
    return QStringLiteral("Systemfehler Nr. %1").arg(errorNumber);
}

// A text that is recognised but whose number has no entry in Words comes back as "Systemfehler Nr.
// ...", not in its original wording.
QString fileErrorText(const QFileDevice& file) {
    const QString text = file.errorString().trimmed();
    // Each text is tried as written and as translated, since an installed translator changes what
    // errorString() returns. The context must stay "QIODevice" for the translation to be found.
    for (const ErrorWords& entry : QtTexts)
        if (text == QLatin1String(entry.words) ||
            text == QCoreApplication::translate("QIODevice", entry.words))
            return systemErrorText(entry.number);
    // The C library's text in the locale the program runs in.
    for (int number = 1; number < 134; ++number)
        if (text == QString::fromLocal8Bit(std::strerror(number)).trimmed())
            return systemErrorText(number);
    // Unrecognised text is passed on without its surrounding white space.
    return text;
}

} // namespace korvelund
