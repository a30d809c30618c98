/*
 * Looks up, replaces and removes single login entries in a colon-separated password file. One
 * parser splits the lines for both purposes, but lookup lets a `*` field match anything, while
 * replacing compares the four login fields literally. Writing and removing share one routine that
 * reads the old file whole, filters its lines and saves the result in one go. Only the path is
 * kept between calls, so each call sees the file as it is on disk.
 */
#include "passwordfile.h"

#include "systemerrortext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace korvelund {

namespace {

QString escaped(const QString& field) {
    QString text = field;
    // Backslashes go first: in the other order the one just added for a colon would be doubled,
    // and `a:b` would end up as `a\\:b`.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u':', QStringLiteral("\\:"));
    return text;
}

// The fields of a line, unescaped; a line with fewer than five is none.
QStringList fieldsOf(const QString& line) {
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A backslash takes the next character literally; at the very end of the line it stands
        // for itself. After four separators a colon is plain text, so `h:5432:d:u:a:b` gives the
        // password `a:b`.
        if (line[i] == u'\\' && i + 1 < line.size()) {
            field += line[++i];
        } else if (line[i] == u':' && fields.size() < 4) {
            fields << field;
            field.clear();
        } else {
            field += line[i];
        }
    }
    fields << field;
    return fields;
}

QStringList loginFields(const ServerLogin& login) {
    return {login.host, login.port, login.database, login.user};
}

} // namespace

PasswordFile::PasswordFile(QString path)
    : m_path(std::move(path)) {}

QString PasswordFile::defaultPath() {
    const QString set = qEnvironmentVariable("PGPASSFILE");
    return set.isEmpty() ? QDir::home().filePath(QStringLiteral(".pgpass")) : set;
}

std::optional<QString> PasswordFile::read(const ServerLogin& login) const {
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList wanted = loginFields(login);
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(u'\r');
        if (line.startsWith(u'#'))
            continue;
        const QStringList fields = fieldsOf(line);
        if (fields.size() < 5)
            continue;
        bool matches = true;
        for (int i = 0; i < 4 && matches; ++i)
            matches = fields[i] == QStringLiteral("*") || fields[i] == wanted[i];
        if (matches)
            return fields[4];
    }
    return std::nullopt;
}

QString PasswordFile::write(const ServerLogin& login, const QString& password) const {
    return replaceLine(login, password);
}

QString PasswordFile::remove(const ServerLogin& login) const {
    return replaceLine(login, std::nullopt);
}

QString PasswordFile::replaceLine(const ServerLogin& login,
                                  const std::optional<QString>& password) const {
    const QFileInfo info(m_path);
    // A link may lead to any file; the program writes only its own.
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return QStringLiteral("%1 ist keine gewöhnliche Datei; das Passwort wird dort nicht "
                              "gespeichert.")
            .arg(QDir::toNativeSeparators(m_path));
    QByteArray old;
    if (info.exists()) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("%1 konnte nicht gelesen werden: %2")
                .arg(QDir::toNativeSeparators(m_path), fileErrorText(file));
        old = file.readAll();
    }
    // A final line break leaves an empty last piece, which would otherwise put a blank line before
    // the new entry.
    QList<QByteArray> lines = old.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QStringList wanted = loginFields(login);
    QList<QByteArray> kept;
    // Every duplicate of the entry goes, not just the first. Decoding and dropping the CR serve
    // the comparison only; what is kept is the raw line.
    for (const QByteArray& line : std::as_const(lines)) {
        const QStringList fields = fieldsOf(QString::fromUtf8(line).remove(u'\r'));
        const bool same = !line.startsWith('#') && fields.size() >= 5 && fields.mid(0, 4) == wanted;
        if (!same)
            kept << line;
    }
    if (password) {
        QStringList fields;
        for (const QString& field : wanted)
            fields << escaped(field);
        fields << escaped(*password);
        kept << fields.join(u':').toUtf8();
    }
    QByteArray content = kept.join('\n');
    if (!content.isEmpty())
        content += '\n';
    // The old file stays in place until commit() succeeds, so each early return below leaves it as
    // it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1 konnte nicht geschrieben werden: %2")
            .arg(QDir::toNativeSeparators(m_path), fileErrorText(file));
    // Before any byte is written: libpq ignores a file that others may read.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(content) != content.size() || !file.commit())
        return QStringLiteral("%1 konnte nicht geschrieben werden: %2")
            .arg(QDir::toNativeSeparators(m_path), fileErrorText(file));
    return {};
}

} // namespace korvelund
