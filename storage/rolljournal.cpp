#include "rolljournal.h"

#include "fileread.h"
#include "filesafety.h"
#include "keepaside.h"
#include "planerror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace korvelund {

namespace {

// What each version of the journal holds and checks itself with. Version 3
// checks with SHA-1: a journal guards against a crash, not against an
// attacker, and SHA-256 as Qt computes it took most of a command's CPU
// time (6 ms a megabyte; a sort hashes the plan's files twice). The older
// versions are still read, as a start after a crash may meet one.
struct Format {
    QByteArray magic;
    QByteArray tag; // before the hash of everything above it
    QCryptographicHash::Algorithm algorithm;
    bool withBefore; // "NAME SIZE BEFORE" rather than "NAME SIZE"
};

const Format Formats[] = {
    {"KORVELUND-JOURNAL 1\n", "SHA256 ", QCryptographicHash::Sha256, false},
    {"KORVELUND-JOURNAL 2\n", "SHA256 ", QCryptographicHash::Sha256, true},
    {"KORVELUND-JOURNAL 3\n", "SHA1 ", QCryptographicHash::Sha1, true},
};
const Format& WithoutBefore = Formats[0];
const Format& Current = Formats[2];

const QByteArray NoFile = "-";

QByteArray hexHash(const QByteArray& bytes, QCryptographicHash::Algorithm algorithm) {
    return QCryptographicHash::hash(bytes, algorithm).toHex();
}

bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

bool isHash(const QByteArray& text, QCryptographicHash::Algorithm algorithm) {
    return text == NoFile || (text.size() == 2 * QCryptographicHash::hashLength(algorithm) &&
                              std::all_of(text.begin(), text.end(), [](char ch) {
                                  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f');
                              }));
}

} // namespace

RollJournal::RollJournal(QString folder)
    : m_folder(std::move(folder)) {}

QString RollJournal::path() const {
    return QDir(m_folder).filePath(QStringLiteral("ROLL.JOURNAL"));
}

// Layout: the magic line; per file "NAME SIZE BEFORE\n" (version 1: "NAME
// SIZE\n"), SIZE bytes and "\n"; then the version's tag and the hash in hex
// over everything before it, "\n". BEFORE is the hash of what the file held,
// or "-" for no file.
QByteArray RollJournal::encode(const QList<Entry>& entries, const QList<Before>& before) {
    const Format& format = before.isEmpty() ? WithoutBefore : Current;
    qsizetype size = format.magic.size() + 128;
    for (const Entry& entry : entries)
        size += entry.fileName.size() * 3 + entry.content.size() + 128;
    QByteArray body;
    body.reserve(size);
    body += format.magic;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        body += entry.fileName.toUtf8() + ' ' + QByteArray::number(entry.content.size());
        if (format.withBefore)
            body += ' ' + (before.value(i) ? hexHash(*before.value(i), format.algorithm) : NoFile);
        body += '\n';
        body += entry.content;
        body += '\n';
    }
    const QByteArray hash = hexHash(body, format.algorithm);
    body += format.tag;
    body += hash;
    body += '\n';
    return body;
}

bool RollJournal::decode(const QByteArray& bytes, QList<Entry>* entries,
                         QList<QByteArray>* beforeHashes,
                         QCryptographicHash::Algorithm* beforeAlgorithm) {
    entries->clear();
    if (beforeHashes)
        beforeHashes->clear();
    const auto format = std::find_if(std::begin(Formats), std::end(Formats),
                                     [&](const Format& f) { return bytes.startsWith(f.magic); });
    if (format == std::end(Formats))
        return false;
    const bool withBefore = format->withBefore;
    const qsizetype tag = bytes.lastIndexOf('\n' + format->tag);
    if (tag < 0 || !bytes.endsWith('\n'))
        return false;
    const QByteArray body = bytes.first(tag + 1);
    const QByteArray hash = bytes.sliced(tag + 1 + format->tag.size()).chopped(1);
    if (hexHash(body, format->algorithm) != hash)
        return false;
    if (beforeAlgorithm)
        *beforeAlgorithm = format->algorithm;
    qsizetype at = format->magic.size();
    while (at < body.size()) {
        const qsizetype lineEnd = body.indexOf('\n', at);
        if (lineEnd < 0)
            return false;
        QByteArray header = body.sliced(at, lineEnd - at);
        QByteArray before;
        if (withBefore) {
            const qsizetype space = header.lastIndexOf(' ');
            before = space < 0 ? QByteArray() : header.sliced(space + 1);
            if (!isHash(before, format->algorithm))
                return false;
            header.truncate(space);
        }
        const qsizetype space = header.lastIndexOf(' ');
        bool ok = false;
        const qint64 size = space < 0 ? -1 : header.sliced(space + 1).toLongLong(&ok);
        const QString name = QString::fromUtf8(header.first(std::max<qsizetype>(space, 0)));
        if (!ok || size < 0 || !isPlainName(name) || size > body.size() - lineEnd - 2 ||
            body.at(lineEnd + 1 + size) != '\n')
            return false;
        entries->append({name, body.sliced(lineEnd + 1, size)});
        if (beforeHashes)
            beforeHashes->append(before);
        at = lineEnd + 1 + size + 1;
    }
    return true;
}

void RollJournal::replaceAll(const QList<Entry>& entries) {
    const QDir folder(m_folder);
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
    // A sync that fails after a rename loses nothing now: the step goes on,
    // and the caller is told at the end.
    std::optional<NotDurableError> notDurable;
    const auto write = [&](const QString& target, const QByteArray& content) {
        try {
            writeFileAtomically(target, content);
        } catch (const NotDurableError& error) {
            if (!notDurable)
                notDurable = error;
        }
    };
    write(path(), encode(entries, before));
    qsizetype done = 0;
    try {
        for (; done < entries.size(); ++done)
            write(folder.filePath(entries[done].fileName), entries[done].content);
    } catch (const PlanError&) {
        // Put back what was replaced; only when that works may the journal go,
        // otherwise the next start finishes the step instead.
        try {
            for (qsizetype i = 0; i < done; ++i) {
                const QString target = folder.filePath(entries[i].fileName);
                if (before[i])
                    write(target, *before[i]);
                else
                    QFile::remove(target);
            }
            removeJournal();
        } catch (const PlanError&) {
        }
        throw;
    }
    removeJournal();
    if (notDurable)
        throw *notDurable;
}

void RollJournal::removeJournal() const {
    // A journal that stays behind is told apart from a step still to finish
    // by the files' old contents it names (see finish()).
    if (::unlink(QFile::encodeName(path()).constData()) == 0)
        syncFolder(m_folder, path());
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
    QList<QByteArray> beforeHashes;
    QCryptographicHash::Algorithm beforeAlgorithm = Current.algorithm;
    if (!decode(bytes, &entries, &beforeHashes, &beforeAlgorithm)) {
        // It is to go anyway: renamed, it keeps every byte and takes no space.
        const KeptAside kept = moveAside(path());
        if (!kept.kept())
            throw FileError(QStringLiteral("Die Datei %1 ist beschädigt und wurde nicht "
                                           "angewandt; sie ließ sich nicht beiseitelegen: %2.")
                                .arg(QDir::toNativeSeparators(path()), kept.error));
        throw FileError(
            QStringLiteral("Die Datei %1 ist beschädigt und wurde nicht angewandt; "
                           "sie liegt jetzt unter %2.")
                .arg(QDir::toNativeSeparators(path()), QDir::toNativeSeparators(kept.path)));
    }
    // Each file holds what it held before the step, or its new content. When
    // one holds neither, the step was done and saved over since: the journal
    // only failed to go, and applying it would undo those saves.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (beforeHashes[i].isEmpty())
            continue; // written by an earlier version: not known
        const QString target = QDir(m_folder).filePath(entries[i].fileName);
        const FileRead now = readFile(target);
        if (!now.isRead() && now.exists())
            throw UnreadableFileError(
                QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2.")
                    .arg(QDir::toNativeSeparators(target), now.reason));
        const QByteArray nowHash = now.isRead() ? hexHash(now.bytes, beforeAlgorithm) : NoFile;
        if (nowHash != beforeHashes[i] && (!now.isRead() || now.bytes != entries[i].content)) {
            removeJournal();
            return {};
        }
    }
    QStringList rewritten;
    std::optional<NotDurableError> notDurable;
    for (const Entry& entry : entries) {
        try {
            writeFileAtomically(QDir(m_folder).filePath(entry.fileName), entry.content);
        } catch (const NotDurableError& error) {
            if (!notDurable)
                notDurable = error;
        }
        rewritten << entry.fileName;
    }
    removeJournal();
    if (notDurable)
        throw *notDurable;
    return rewritten;
}

} // namespace korvelund
