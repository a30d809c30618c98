/*
 * Remembers which shared plan to use in a small INI file and names the folder for its offline
 * copy. Storing goes through QSettings, but reading does not: the bytes are fetched with a size
 * limit, checked to look like settings, and only then parsed, so QSettings' quoting and escapes
 * are undone here by unescapedIniValue. An empty connection stands for the local files throughout:
 * reading returns it when there is no file or an unusable one, and storing it removes the file.
 */
#include "serverchoice.h"

#include "connectionstring.h"
#include "fileread.h"
#include "filesafety.h"
#include "planfilemessages.h"
#include "settingsfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

namespace korvelund {

namespace {

// As QSettings names them ("Server/Verbindung"): a section and its keys.
const QString ServerSection = QStringLiteral("Server");
const QString ConnectionKey = QStringLiteral("Verbindung");
const QString PlanKey = QStringLiteral("Plan");
// Two lines of a few hundred bytes; more is no choice of ours.
constexpr qint64 MaxServerChoiceBytes = 64 * 1024;

// Returns -1 for anything that is no hex digit, which is what ends the digit loop of a \x escape.
int hexDigit(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

QString serverChoicePath(const QString& configFolder) {
    return QDir(configFolder).filePath(QStringLiteral("SERVER.INI"));
}

// Works in two passes: the loop resolves quotes and backslash escapes, then the finished text
// loses its unprotected trailing blanks and its leading "@" marking. The "@" must come last, since
// it may itself stand inside quotes.
QString unescapedIniValue(const QString& written) {
    QString value;
    bool quoted = false;
    bool wasQuoted = false;
    qsizetype kept = 0; // what trailing blanks may not eat: quoted or escaped text
    const qsizetype size = written.size();
    qsizetype i = 0;
    const auto isOctal = [](QChar c) { return c >= u'0' && c <= u'7'; };
    while (i < size) {
        const QChar c = written[i++];
        if (c == u'"') {
            quoted = !quoted;
            wasQuoted = true;
            kept = value.size();
            continue;
        }
        if (c != u'\\') {
            value += c;
            if (quoted)
                kept = value.size();
            continue;
        }
        // A lone backslash at the very end has nothing to escape and is dropped.
        if (i >= size)
            break;
        const QChar code = written[i++];
        // The two strings run in parallel: the character at a position in `codes` stands for the
        // one at the same position in `meant`, so both must be extended together.
        static const QString codes = QStringLiteral("abfnrtv\"?'\\");
        static const QString meant = QStringLiteral("\a\b\f\n\r\t\v\"?'\\");
        if (const qsizetype at = codes.indexOf(code); at >= 0) {
            value += meant[at];
        } else if (code == u'x') {
            // Takes as many hex digits as follow, not just two: \x41 gives "A", but \x41b is the
            // single character 0x41b. The result is cut to 16 bits.
            uint number = 0;
            for (int digit = 0; i < size && (digit = hexDigit(written[i])) >= 0; ++i)
                number = number * 16 + static_cast<uint>(digit);
            value += QChar(static_cast<char16_t>(number));
        } else if (isOctal(code)) {
            uint number = code.unicode() - u'0';
            while (i < size && isOctal(written[i]))
                number = number * 8 + (written[i++].unicode() - u'0');
            value += QChar(static_cast<char16_t>(number));
        }
        // Any other escaped character is dropped, as QSettings drops it.
        kept = value.size();
    }
    // Blanks are trimmed only when no quote was seen, and never past `kept`: ab\x20 followed by
    // two plain spaces keeps the escaped space and loses the other two.
    if (!wasQuoted) {
        while (value.size() > kept && value.back().isSpace())
            value.chop(1);
    }
    if (value.startsWith(QStringLiteral("@@")))
        return value.sliced(1);
    // "@String(abc)" becomes "abc": the first 8 characters go, then the closing bracket.
    if (value.startsWith(QStringLiteral("@String(")) && value.endsWith(u')'))
        return value.sliced(8).chopped(1);
    return value;
}

ServerChoice readServerChoice(const QString& configFolder) {
    ServerChoice choice;
    const QString path = serverChoicePath(configFolder);
    const FileRead read = readFile(path, MaxServerChoiceBytes);
    const auto unreadable = [&](const QString& why) {
        choice.problem =
            why + QStringLiteral(" Der gemeinsame Plan wird deshalb nicht geöffnet, sondern der "
                                 "Plan dieses PCs.");
        return choice;
    };
    // A missing file is the normal case and leaves `problem` empty; one that exists but cannot be
    // read is reported.
    if (!read.isRead()) {
        if (!read.exists())
            return choice; // no choice made: the local files
        return unreadable(
            planfilemessages::unreadable(QStringLiteral("Die Serverwahl"), path, read));
    }
    if (read.bytes.size() > MaxServerChoiceBytes)
        return unreadable(planfilemessages::unreadable(
            QStringLiteral("Die Serverwahl"), path,
            QStringLiteral("sie ist größer als %1 Bytes").arg(MaxServerChoiceBytes)));
    if (!SettingsFile::looksLikeSettings(read.bytes))
        return unreadable(planfilemessages::notOurs(
            path, read.viaLink ? read.linkTarget : QString(), QStringLiteral("keine Serverwahl")));
    const SettingsFile file = SettingsFile::fromContent(path, read.bytes);
    choice.connection =
        withoutSecrets(unescapedIniValue(file.readString(ServerSection, ConnectionKey, QString())));
    const QString plan =
        unescapedIniValue(file.readString(ServerSection, PlanKey, QString())).trimmed();
    // A blank plan name keeps the default "Plan" that the struct starts with.
    if (!plan.isEmpty())
        choice.planName = plan;
    return choice;
}

QString storeServerChoice(const QString& configFolder, const ServerChoice& choice) {
    const QString path = serverChoicePath(configFolder);
    if (!choice.isSet()) {
        // Nothing to remove counts as success, so clearing twice is no error.
        if (QFile::exists(path) && !QFile::remove(path))
            return QStringLiteral("%1 konnte nicht gelöscht werden.")
                .arg(QDir::toNativeSeparators(path));
        return {};
    }
    makeFolders(configFolder);
    {
        // sync() writes at once, so that status() can report a failed write; without it QSettings
        // may write only later. The block ends the object before the permissions are set on the
        // finished file.
        QSettings file(path, QSettings::IniFormat);
        file.clear();
        file.setValue(ServerSection + u'/' + ConnectionKey, withoutSecrets(choice.connection));
        file.setValue(ServerSection + u'/' + PlanKey, choice.planName);
        file.sync();
        if (file.status() != QSettings::NoError)
            return QStringLiteral("%1 konnte nicht geschrieben werden.")
                .arg(QDir::toNativeSeparators(path));
    }
    // It names the server and the user: for its owner only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

QString offlineCopyFolder(const QString& configFolder, const ServerChoice& choice) {
    // The folder name is the first 12 hex digits of a hash, so the same choice finds its copy
    // again at each start. Changing how this key is put together would leave existing copies
    // unfound.
    const QByteArray key = (withoutSecrets(choice.connection) + u'\n' + choice.planName).toUtf8();
    const QString id = QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(12));
    return QDir(configFolder).filePath(QStringLiteral("SERVER-KOPIE-") + id);
}

} // namespace korvelund
