/*
 * Replaces a file in one step, and sets a timestamped copy of an existing one aside. The write
 * reports each failure as an exception naming the target, while the copy signals failure by an
 * empty path, so its caller has to check the result.
 */
#include "filesafety.h"

#include "planerror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace korvelund {

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw FileError(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
                        .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& content) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        fail(path, QStringLiteral("Der Ordner %1 konnte nicht angelegt werden.")
                       .arg(QDir::toNativeSeparators(info.absolutePath())));
    // The save replaces the file by renaming, which would override a write
    // protection that the user set on purpose (and root ignores it anyway).
    if (info.exists() && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        fail(path, QStringLiteral("Die Datei ist schreibgeschützt."));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    if (file.write(content) != content.size()) {
        // The reason is taken first, so that cancelling cannot change it.
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(path, reason);
    }
    if (!file.commit())
        fail(path, file.errorString());
}

QString preserveOriginal(const QString& path) {
    if (!QFileInfo::exists(path))
        return {};
    const QString stem =
        path + QStringLiteral(".bak-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A second copy within the same second gets `-2` appended, the next one `-3`, so earlier
    // copies survive.
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = stem + QStringLiteral("-%1").arg(n);
    // After the rename fallback nothing is left at `path`; the returned file is then the original
    // itself.
    if (QFile::copy(path, target) || QFile::rename(path, target))
        return target;
    return {};
}

} // namespace korvelund
