/*
 * Puts together the German messages about files in the plan's folder; nothing is read, written or
 * shown here. Paths pass through native() for the platform's separators, and fileAndLink() names a
 * link together with its target. Smaller texts are worded to fit into larger ones: a reason into
 * unreadable(), the read-only notice into damaged(), the row sentences into offTheirDates().
 */
#include "planfilemessages.h"

#include "fileread.h"

#include <QDir>

namespace korvelund::planfilemessages {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Each line brings its own line break in front, so the list goes straight after a colon and an
// empty list adds nothing.
QString bulleted(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += QStringLiteral("\n– ") + line;
    return text;
}

QString fileAndLink(const QString& path, const QString& linkTarget) {
    return linkTarget.isEmpty()
               ? native(path)
               : QStringLiteral("%1 (ein Verweis auf %2)").arg(native(path), native(linkTarget));
}

} // namespace

// One arg() call fills all three places in a single pass, so a "%3" within a path stays as it is.
// `reason` comes without a full stop.
QString unreadable(const QString& fileTitle, const QString& path, const QString& reason) {
    return QStringLiteral("%1 %2 konnte nicht gelesen werden: %3.")
        .arg(fileTitle, native(path), reason);
}

QString unreadable(const QString& fileTitle, const QString& path, const FileRead& read) {
    return unreadable(fileTitle, path,
                      read.status == FileRead::Status::Missing ? linkToNothing(read.linkTarget)
                                                               : read.reason);
}

// A clause, not a sentence: unreadable() sets it after its colon and closes it.
QString linkToNothing(const QString& target) {
    return QStringLiteral("sie ist ein Verweis auf %1, und das gibt es nicht").arg(native(target));
}

QString notAPlan(const QString& path, const QString& linkTarget) {
    return QStringLiteral("Die Datei %1 ist kein Plan von Korvelund: keine ihrer Zeilen hat die "
                          "Tabulatoren der Tageszellen.")
        .arg(fileAndLink(path, linkTarget));
}

QString notSettings(const QString& path, const QString& linkTarget) {
    return notOurs(path, linkTarget, QStringLiteral("keine Einstellungen"));
}

// `what` is the object of "enthält" and brings its own article or negation, as "keine
// Einstellungen" does.
QString notOurs(const QString& path, const QString& linkTarget, const QString& what) {
    return QStringLiteral("Die Datei %1 enthält %2 von Korvelund.")
        .arg(fileAndLink(path, linkTarget), what);
}

QString readOnlyConsequence() {
    return QStringLiteral("Der Plan wird deshalb nur zum Lesen geöffnet; Korvelund schreibt "
                          "nichts in den Ordner, damit nichts verloren geht.");
}

// The first case that fits decides: a copyPath outweighs a copyError, and `moved` counts only with
// a copyPath. Each ending fills its own places before it is joined to `text`, so a "%1" in a path
// or problem already in `text` is not filled by mistake.
QString damaged(const QString& path, const QStringList& problems, const QString& copyPath,
                const QString& copyError, bool moved) {
    QString text =
        QStringLiteral("Die Auftragsdatei %1 ist nicht so, wie Korvelund sie schreibt:%2")
            .arg(native(path), bulleted(problems));
    if (!copyPath.isEmpty() && moved)
        return text + QStringLiteral("\n\nDer Plan zeigt, was sich aus ihr lesen ließ, und ist "
                                     "so gespeichert. Die Datei selbst, zu groß für eine Kopie, "
                                     "liegt unverändert unter:\n%1")
                          .arg(native(copyPath));
    if (!copyPath.isEmpty())
        return text + QStringLiteral("\n\nDer Plan zeigt, was sich aus ihr lesen ließ, und wird "
                                     "ab jetzt so gespeichert. Eine unveränderte Kopie der Datei "
                                     "liegt unter:\n%1")
                          .arg(native(copyPath));
    if (!copyError.isEmpty())
        return text + QStringLiteral("\n\nEine Kopie der Datei konnte nicht angelegt werden: %1. "
                                     "%2")
                          .arg(copyError, readOnlyConsequence());
    return text + QStringLiteral("\n\nDer Plan zeigt, was sich aus ihr lesen ließ; die Datei "
                                 "bleibt unverändert.");
}

QString offTheirDates(const QString& path, const QStringList& rows) {
    return QStringLiteral("In der Auftragsdatei %1 passen Aufträge nicht zu ihren Daten:%2\n\n"
                          "Sie werden gezeigt, wie sie gespeichert sind; bitte prüfen Sie sie.")
        .arg(native(path), bulleted(rows));
}

QString rowOffItsDates(int row, const QByteArray& label) {
    QString text = QString::fromUtf8(label);
    // Counted in UTF-16 units after decoding, not in bytes: 60 stay whole, 61 become 59 and the
    // ellipsis, which makes 60 again.
    if (text.size() > 60)
        text = text.left(59) + u'…';
    return QStringLiteral("Zeile %1 „%2“: die Tageszellen liegen nicht auf den Daten der "
                          "Beschriftung.")
        .arg(row)
        .arg(text);
}

} // namespace korvelund::planfilemessages
