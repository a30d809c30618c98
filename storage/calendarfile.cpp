/*
 * Loads the calendar settings from a file in the configuration folder and saves them there without
 * losing what could not be understood. load() notes a stamp of the file it saw and, if there were
 * problems, tries to put a copy aside; save() uses that stamp to notice outside changes and
 * refuses to write while an unread original has no copy. Both states live in the object, so load()
 * belongs before the first save(). Failures come back as message text in the results.
 */
#include "calendarfile.h"

#include "calendartext.h"
#include "filesafety.h"
#include "planerror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace korvelund {

namespace {

// At most this many problems are listed; the rest are counted.
constexpr qsizetype ListedProblems = 10;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString listed(QStringList problems) {
    // Taken before the list is cut: 13 problems give 3 here, so ten are shown, followed by "… und
    // 3 weitere."
    const qsizetype more = problems.size() - ListedProblems;
    if (more > 0) {
        problems.resize(ListedProblems);
        problems << QStringLiteral("… und %1 weitere.").arg(more);
    }
    return problems.join(u'\n');
}

} // namespace

CalendarFile::CalendarFile(QString configFolder)
    : m_folder(std::move(configFolder)) {}

QString CalendarFile::path() const {
    return QDir(m_folder).filePath(fileName());
}

CalendarLoad CalendarFile::load() {
    CalendarLoad result;
    const QString path = this->path();
    const QFileInfo info(path);
    // Both are reset before the early return, so a repeated load() starts afresh and a missing
    // file leaves no block or old stamp behind.
    m_mustNotReplace = false;
    m_stamp = FileStamp();
    if (!info.exists())
        return result; // the default calendar; a save makes the file

    QStringList problems;
    QByteArray bytes;
    bool unreadable = false;
    if (info.isDir()) {
        unreadable = true;
        problems << systemErrorText(EISDIR);
    } else if (!info.isFile()) {
        // A pipe or a device would block the read or never end.
        unreadable = true;
        problems << QStringLiteral("Das ist keine gewöhnliche Datei.");
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            unreadable = true;
            problems << openErrorText(file);
        } else {
            // One byte beyond the limit is asked for, so a file that is too large shows by its
            // size without being read whole.
            bytes = file.read(MaxCalendarFileBytes + 1);
            if (file.error() != QFileDevice::NoError) {
                unreadable = true;
                problems << fileErrorText(file);
            }
        }
    }
    if (!unreadable) {
        if (bytes.size() > MaxCalendarFileBytes) {
            // Not read in full: its size and time tell an outside change.
            m_stamp.exists = true;
            m_stamp.size = info.size();
            m_stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        } else {
            // Built from the bytes just read, so the stamp describes the same content that the
            // settings below come from.
            m_stamp = FileStamp::read(path, bytes);
        }
        CalendarText text = readCalendarText(bytes);
        result.settings = std::move(text.settings);
        problems << text.problems;
    }
    if (problems.isEmpty())
        return result;

    // An unreadable file is described with its reasons in one sentence; a partly read one lists
    // its problems line by line, cut by listed().
    QString message =
        unreadable ? QStringLiteral("Die Kalenderdatei %1 konnte nicht gelesen werden: %2\n\n"
                                    "Der Kalender zeigt bis dahin nur die bundesweiten "
                                    "Feiertage und keine Betriebsruhe.")
                         .arg(native(path), problems.join(u' '))
                   : QStringLiteral("Die Kalenderdatei %1 wurde nicht vollständig "
                                    "gelesen.\n\n%2")
                         .arg(native(path), listed(problems));
    // A read-only window makes no copy, as save() refuses to write from it anyway; the message
    // ends with the note set for that case.
    if (m_readOnly) {
        message += QStringLiteral("\n\n") + m_readOnlyNote;
    } else {
        result.keptCopy = preserveOriginal(path);
        // Without a copy the file on disk is the sole record of what was not understood, so save()
        // is blocked for as long as that file exists.
        if (result.keptCopy.isEmpty()) {
            m_mustNotReplace = true;
            message += QStringLiteral("\n\nEine Kopie der Datei konnte nicht angelegt werden; "
                                      "sie wird deshalb nicht überschrieben.");
        } else {
            message += QStringLiteral("\n\nEine unveränderte Kopie der Datei liegt unter:\n%1")
                           .arg(native(result.keptCopy));
        }
    }
    result.problem = message;
    return result;
}

CalendarSave CalendarFile::save(const CalendarSettings& settings) {
    CalendarSave result;
    const QString path = this->path();
    // Tested first, so a read-only window returns before anything on disk is copied or written.
    if (m_readOnly) {
        result.error = QStringLiteral("Der Plan ist in einem anderen Fenster geöffnet; der "
                                      "Kalender wird hier nicht gespeichert.");
        return result;
    }
    if (m_mustNotReplace) {
        if (QFileInfo::exists(path)) {
            result.error = QStringLiteral("Die Kalenderdatei %1 konnte nicht gelesen werden und "
                                          "wird deshalb nicht überschrieben.")
                               .arg(native(path));
            return result;
        }
        m_mustNotReplace = false; // gone since: nothing is lost by writing
    }
    // Must come before the write: afterwards the version changed elsewhere would be gone from this
    // path and could no longer be put aside.
    if (m_stamp.changedOnDisk(path)) {
        const QString kept = preserveOriginal(path);
        if (!kept.isEmpty())
            result.notice = QStringLiteral("Die Datei %1 wurde außerhalb von Korvelund geändert. "
                                           "Die geänderte Fassung liegt jetzt unter %2; "
                                           "gespeichert wird der Stand dieses Fensters.")
                                .arg(native(path), native(kept));
    }
    const QByteArray content = calendarFileContent(settings);
    try {
        writeFileAtomically(path, content);
    } catch (const PlanError& error) {
        // The stamp stays as it was after a failed write, so the next save() still compares the
        // file with the state last loaded or saved.
        result.error = error.message();
        return result;
    }
    // Moves the stamp on to the content just written; otherwise the next save() would take this
    // window's own write for an outside change and put another copy aside.
    m_stamp = FileStamp::written(path, content);
    return result;
}

} // namespace korvelund
