/*
 * Replaces a group of files so that a crash partway can be completed later from one journal
 * holding all the new contents. replaceAll() reads the old contents, writes the journal, replaces
 * the files and removes the journal; finish() decodes a journal left behind and writes the same
 * contents again. encode() and decode() must agree on the layout byte for byte, since the hash is
 * checked before any entry is parsed. finish() has to run before the files are read, or a reader
 * could meet old and new contents side by side.
 */
#include "rolljournal.h"

#include "fileread.h"
#include "filesafety.h"
#include "planerror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace korvelund {

namespace {

const QByteArray Magic = "KORVELUND-JOURNAL 1\n";
const QByteArray HashTag = "SHA256 ";

QByteArray hexHash(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The name is joined to the folder, so a slash or a dot name would lead out of it or to the folder
// itself.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

} // namespace

RollJournal::RollJournal(QString folder)
    : m_folder(std::move(folder)) {}

QString RollJournal::path() const {
    return QDir(m_folder).filePath(QStringLiteral("ROLL.JOURNAL"));
}

// Layout: the magic line; per file "NAME SIZE\n" and SIZE bytes and "\n"; then
// "SHA256 HEX\n" over everything before it.
QByteArray RollJournal::encode(const QList<Entry>& entries) {
    QByteArray body = Magic;
    for (const Entry& entry : entries) {
        // The size up front lets the content hold newlines, or even the hash tag, without ending
        // the entry early.
        body += entry.fileName.toUtf8() + ' ' + QByteArray::number(entry.content.size()) + '\n';
        body += entry.content;
        body += '\n';
    }
    return body + HashTag + hexHash(body) + '\n';
}

// On false the list may already hold some entries, so a caller must not use it then.
bool RollJournal::decode(const QByteArray& bytes, QList<Entry>* entries) {
    entries->clear();
    // Searched from the end, because a file's content may contain the same tag text.
    const qsizetype tag = bytes.lastIndexOf('\n' + HashTag);
    if (!bytes.startsWith(Magic) || tag < 0 || !bytes.endsWith('\n'))
        return false;
    // Keeps the newline before the tag, which encode() hashed as part of the body.
    const QByteArray body = bytes.first(tag + 1);
    const QByteArray hash = bytes.sliced(tag + 1 + HashTag.size()).chopped(1);
    if (hexHash(body) != hash)
        return false;
    qsizetype at = Magic.size();
    while (at < body.size()) {
        const qsizetype lineEnd = body.indexOf('\n', at);
        if (lineEnd < 0)
            return false;
        const QByteArray header = body.sliced(at, lineEnd - at);
        // The last space separates the size, so a file name may itself contain spaces.
        const qsizetype space = header.lastIndexOf(' ');
        bool ok = false;
        const qint64 size = space < 0 ? -1 : header.sliced(space + 1).toLongLong(&ok);
        const QString name = QString::fromUtf8(header.first(std::max<qsizetype>(space, 0)));
        // The limit leaves room for the content and its closing newline, and subtracting avoids an
        // overflow with a huge size. For "A.TXT" holding "abc", the header starts at 20 and its
        // newline is at 27; the body has 32 bytes, so at most 32 - 27 - 2 = 3 fit, and the closing
        // newline is at 31.
        if (!ok || size < 0 || !isPlainName(name) || size > body.size() - lineEnd - 2 ||
            body.at(lineEnd + 1 + size) != '\n')
            return false;
        entries->append({name, body.sliced(lineEnd + 1, size)});
        at = lineEnd + 1 + size + 1;
    }
    return true;
}

void RollJournal::replaceAll(const QList<Entry>& entries) {
    const QDir folder(m_folder);
    // No value means the file did not exist, which differs from an empty file: undoing removes the
    // one and writes the other back empty. Filled for all entries before the journal is written,
    // so an unreadable target stops the step with nothing changed.
    QList<std::optional<QByteArray>> before;
    for (const Entry& entry : entries) {
        const QString target = folder.filePath(entry.fileName);
        checkReplaceable(target);
        const FileRead read = readFile(target);
        if (read.status == FileRead::Status::Missing)
            before << std::nullopt;
        else if (read.isRead())
            before << read.bytes;
        else
            throw UnreadableFileError(QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2")
                                          .arg(QDir::toNativeSeparators(target), read.reason));
    }
    // Must be complete before the first file is replaced, as finish() has nothing else to work
    // from.
    writeFileAtomically(path(), encode(entries));
    // Declared outside the try so the handler knows how far the loop came: if the second of three
    // writes fails, done is 1 and only the first file is put back.
    qsizetype done = 0;
    try {
        for (; done < entries.size(); ++done)
            writeFileAtomically(folder.filePath(entries[done].fileName), entries[done].content);
    } catch (const PlanError&) {
        // Put back what was replaced; only when that works may the journal go,
        // otherwise the next start finishes the step instead.
        try {
            for (qsizetype i = 0; i < done; ++i) {
                const QString target = folder.filePath(entries[i].fileName);
                if (before[i])
                    writeFileAtomically(target, *before[i]);
                else
                    QFile::remove(target);
            }
            QFile::remove(path());
        } catch (const PlanError&) {
        }
        throw;
    }
    QFile::remove(path());
}

QStringList RollJournal::finish() {
    const FileRead read = readFile(path());
    if (read.status == FileRead::Status::Missing)
        return {};
    if (!read.isRead())
        throw UnreadableFileError(QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2.")
                                      .arg(QDir::toNativeSeparators(path()), read.reason));
    const QByteArray& bytes = read.bytes;
    QList<Entry> entries;
    if (!decode(bytes, &entries)) {
        // Kept under another name before the removal; with the journal gone, the next call returns
        // an empty list instead of failing again.
        const QString kept = preserveOriginal(path());
        QFile::remove(path());
        throw FileError(QStringLiteral("Die Datei %1 ist beschädigt und wurde nicht angewandt; "
                                       "sie liegt jetzt unter %2.")
                            .arg(QDir::toNativeSeparators(path()), QDir::toNativeSeparators(kept)));
    }
    QStringList rewritten;
    for (const Entry& entry : entries) {
        // Entries hold whole contents, so rewriting a file that was already replaced changes
        // nothing. If a write throws, the journal is still there for another try.
        writeFileAtomically(QDir(m_folder).filePath(entry.fileName), entry.content);
        rewritten << entry.fileName;
    }
    QFile::remove(path());
    return rewritten;
}

} // namespace korvelund
