#include "calendarfile.h"

#include "calendartext.h"
#include "fileread.h"
#include "filesafety.h"
#include "keepaside.h"
#include "planerror.h"
#include "planfilemessages.h"
#include "settingsfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvelund {

namespace {

// At most this many problems are listed; the rest are counted.
constexpr qsizetype ListedProblems = 10;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString listed(QStringList problems) {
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
    m_mustNotReplace = false;
    m_stamp = FileStamp();
    // Only a regular file is opened, without blocking: a pipe or a device
    // would block the read or never end.
    const FileRead read = readFile(path, MaxCalendarFileBytes);
    if (read.status == FileRead::Status::Missing && !read.exists())
        return result; // the default calendar; a save makes the file

    QStringList problems;
    bool unreadable = !read.isRead();
    if (unreadable) {
        problems << (read.status == FileRead::Status::Missing
                         ? planfilemessages::linkToNothing(read.linkTarget) + u'.'
                         : read.reason + u'.');
    } else if (read.viaLink && !SettingsFile::looksLikeSettings(read.bytes)) {
        // Whatever else a link points to is somebody else's: not read as a
        // calendar, not copied, never written.
        m_mustNotReplace = true;
        result.problem =
            planfilemessages::notOurs(path, read.linkTarget, QStringLiteral("keinen Kalender")) +
            QStringLiteral("\n\nDer Kalender zeigt bis dahin nur die bundesweiten Feiertage und "
                           "keine Betriebsruhe; die Datei bleibt unverändert.");
        return result;
    }
    if (!unreadable) {
        m_stamp = FileStamp::read(path, read);
        // A file over the limit was read one byte past it: the text tells.
        CalendarText text = readCalendarText(read.bytes);
        result.settings = std::move(text.settings);
        problems << text.problems;
    }
    if (problems.isEmpty())
        return result;

    QString message =
        unreadable ? QStringLiteral("Die Kalenderdatei %1 konnte nicht gelesen werden: %2\n\n"
                                    "Der Kalender zeigt bis dahin nur die bundesweiten "
                                    "Feiertage und keine Betriebsruhe.")
                         .arg(native(path), problems.join(u' '))
                   : QStringLiteral("Die Kalenderdatei %1 wurde nicht vollständig "
                                    "gelesen.\n\n%2")
                         .arg(native(path), listed(problems));
    if (m_readOnly) {
        message += QStringLiteral("\n\n") + m_readOnlyNote;
    } else if (unreadable) {
        // Nothing that cannot be read is copied either.
        m_mustNotReplace = true;
        message += QStringLiteral("\n\nEine Kopie der Datei konnte nicht angelegt werden; "
                                  "sie wird deshalb nicht überschrieben.");
    } else {
        const KeptAside kept = keepAside(path, MaxCalendarFileBytes);
        // Too large for a copy, it was moved aside: what was read takes its name.
        if (kept.moved && !replaceMoved(result.settings)) {
            moveBack(kept, path);
            m_mustNotReplace = true;
            message += QStringLiteral("\n\nSie konnte weder kopiert noch durch das Gelesene "
                                      "ersetzt werden; sie wird deshalb nicht überschrieben.");
        } else if (kept.moved) {
            result.keptCopy = kept.path;
            message += QStringLiteral("\n\nDie Datei selbst, zu groß für eine Kopie, liegt "
                                      "unverändert unter:\n%1")
                           .arg(native(kept.path));
        } else if (!kept.kept()) {
            m_mustNotReplace = true;
            message += QStringLiteral("\n\nEine Kopie der Datei konnte nicht angelegt werden; "
                                      "sie wird deshalb nicht überschrieben.");
        } else {
            result.keptCopy = kept.path;
            message += QStringLiteral("\n\nEine unveränderte Kopie der Datei liegt unter:\n%1")
                           .arg(native(kept.path));
        }
    }
    result.problem = message;
    return result;
}

bool CalendarFile::replaceMoved(const CalendarSettings& settings) {
    const QByteArray content = calendarFileContent(settings);
    try {
        writeFileAtomically(path(), content);
    } catch (const NotDurableError&) {
    } catch (const PlanError&) {
        return false;
    }
    m_stamp = FileStamp::written(path(), content);
    return true;
}

CalendarSave CalendarFile::save(const CalendarSettings& settings) {
    CalendarSave result;
    const QString path = this->path();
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
    bool changedOutside = false;
    try {
        changedOutside = m_stamp.changedOnDisk(path);
    } catch (const PlanError& error) {
        result.error = error.message();
        return result;
    }
    if (changedOutside) {
        const KeptAside kept = keepAside(path, MaxCalendarFileBytes);
        // Somebody else's version is never overwritten without a copy of it.
        if (!kept.kept()) {
            result.error = QStringLiteral("Die Datei %1 wurde außerhalb von Korvelund geändert, "
                                          "und eine Kopie der geänderten Fassung konnte nicht "
                                          "angelegt werden: %2. Der Kalender wird erst "
                                          "gespeichert, wenn das gelingt.")
                               .arg(native(path), kept.error);
            return result;
        }
        result.notice = QStringLiteral("Die Datei %1 wurde außerhalb von Korvelund geändert. "
                                       "Die geänderte Fassung liegt jetzt unter %2; "
                                       "gespeichert wird der Stand dieses Fensters.")
                            .arg(native(path), native(kept.path));
    }
    const QByteArray content = calendarFileContent(settings);
    try {
        writeFileAtomically(path, content);
    } catch (const PlanError& error) {
        result.error = error.message();
        return result;
    }
    m_stamp = FileStamp::written(path, content);
    return result;
}

} // namespace korvelund
