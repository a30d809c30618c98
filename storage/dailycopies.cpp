#include "dailycopies.h"

#include "calendarfile.h"
#include "calendartext.h"
#include "configfolder.h"
#include "fileread.h"
#include "filesafety.h"
#include "planerror.h"
#include "planstore.h"
#include "roll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace korvelund {

namespace {

const QString DayFormat = QStringLiteral("yyyy-MM-dd");
const QString DayStartMark = QStringLiteral(".sicherung-");

// The files of a copy, the settings first: a copy's ORDERS.TXT tells that
// it is whole.
QStringList copiedNames() {
    return {QStringLiteral("INIFILE.INI"), CalendarFile::fileName(), QStringLiteral("ORDERS.TXT")};
}

QString calendarFilePath(const QString& folder) {
    return QDir(folder).filePath(CalendarFile::fileName());
}

QString restoresFilePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("WIEDERHERGESTELLT.TXT"));
}

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A small file of a copy (its calendar, its notes), through the one safe
// reader; nothing when there is none, with what went wrong in `error`.
std::optional<QByteArray> readPlainFile(const QString& path, QString& error) {
    const FileRead read = readFile(path);
    if (!read.exists())
        return std::nullopt;
    if (!read.isRead()) {
        error = read.status == FileRead::Status::NotRegular
                    ? QStringLiteral("%1 ist keine gewöhnliche Datei; sie wird nicht gesichert.")
                          .arg(nativePath(path))
                    : QStringLiteral("%1 konnte nicht gelesen werden: %2")
                          .arg(nativePath(path), read.reason);
        return std::nullopt;
    }
    return read.bytes;
}

bool isThere(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The copy keeps the time its plan was saved at; no file is opened for it.
void setModified(const QString& path, qint64 modifiedNs) {
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(modifiedNs / 1000000000LL),
                                static_cast<long>(modifiedNs % 1000000000LL)}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Gives the file at `from` the name `to` as well: a second name, which takes
// no space and keeps the bytes whatever replaces `from` later (saves replace
// the plan's files by renaming). Where no second name can be made (another
// file system behind a link, or one without them), a copy. Returns an empty
// text or the system's reason.
QString secondName(const QString& from, const QString& to) {
    if (::linkat(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                 QFile::encodeName(to).constData(), AT_SYMLINK_FOLLOW) == 0) {
        syncFolderOf(QFileInfo(to).absolutePath());
        return {};
    }
    if (errno != EXDEV && errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return systemErrorText(errno);
    const FileRead read = readFile(from);
    if (!read.isRead())
        return read.reason.isEmpty() ? systemErrorText(ENOENT) : read.reason;
    try {
        writeFileAtomically(to, read.bytes);
    } catch (const NotDurableError&) {
    } catch (const FileError& error) {
        return error.message();
    }
    setModified(to, read.modifiedNs);
    return {};
}

} // namespace

DailyCopies::DailyCopies(QString configFolder)
    : m_configFolder(std::move(configFolder)) {}

QString DailyCopies::folder() const {
    return QDir(m_configFolder).filePath(QStringLiteral("SICHERUNGEN"));
}

QString DailyCopies::dayStartPath(QDate day) const {
    return ordersFilePath(m_configFolder) + DayStartMark + day.toString(DayFormat);
}

bool DailyCopies::hasCopy(QDate day) const {
    const QFileInfo root(folder());
    const QString dayFolder = QDir(folder()).filePath(day.toString(DayFormat));
    return !root.isSymLink() && root.isDir() && !QFileInfo(dayFolder).isSymLink() &&
           QFileInfo(ordersFilePath(dayFolder)).isFile();
}

QString DailyCopies::keep(QDate today) {
    const QString root = folder();
    const QFileInfo rootInfo(root);
    if (rootInfo.isSymLink())
        return QStringLiteral("%1 ist ein Verweis auf %2, kein eigener Ordner; dorthin wird "
                              "keine Sicherung geschrieben.")
            .arg(nativePath(root), nativePath(rootInfo.symLinkTarget()));
    if (isThere(root) && !rootInfo.isDir())
        return QStringLiteral("%1 ist kein Ordner (%2); dorthin wird keine Sicherung "
                              "geschrieben.")
            .arg(nativePath(root), systemErrorText(ENOTDIR));
    const QString dayFolder = QDir(root).filePath(today.toString(DayFormat));
    QString problem;
    if (!hasCopy(today)) {
        const bool rootIsNew = !isThere(root);
        const bool dayIsNew = !isThere(dayFolder);
        QStringList written;
        bool failed = false;
        for (const QString& name : copiedNames()) {
            // The day's first state, where it was kept beside the plan.
            const QString kept =
                QDir(m_configFolder).filePath(name) + DayStartMark + today.toString(DayFormat);
            const QString source = isThere(kept) ? kept : QDir(m_configFolder).filePath(name);
            FileRead read = readFile(source);
            if (!read.exists() && name == CalendarFile::fileName()) {
                // Without a file the plan had the nationwide calendar: the copy says so.
                read.status = FileRead::Status::Read;
                read.bytes = calendarFileContent(CalendarSettings());
                read.modifiedNs = -1;
            }
            if (!read.isRead()) {
                // A calendar that cannot be read was told when it was read;
                // the plan's copy goes on without it.
                if (read.exists() && name != CalendarFile::fileName())
                    problem = read.status == FileRead::Status::NotRegular
                                  ? QStringLiteral("%1 ist keine gewöhnliche Datei; sie wird "
                                                   "nicht gesichert.")
                                        .arg(nativePath(source))
                                  : QStringLiteral("%1 konnte nicht gelesen werden: %2")
                                        .arg(nativePath(source), read.reason);
                continue;
            }
            const QString target = QDir(dayFolder).filePath(name);
            try {
                writeFileAtomically(target, read.bytes);
            } catch (const NotDurableError&) {
                // There, only a power cut could still lose it.
            } catch (const FileError& error) {
                problem = error.message();
                failed = true;
                break;
            }
            written << target;
            if (read.modifiedNs >= 0)
                setModified(target, read.modifiedNs);
        }
        if (failed || !hasCopy(today)) {
            // Nothing half made stays: no empty day, no day without its plan.
            for (const QString& file : std::as_const(written))
                QFile::remove(file);
            if (dayIsNew)
                QDir().rmdir(dayFolder);
            if (rootIsNew)
                QDir().rmdir(root);
            return problem;
        }
        // The plan is its owner's; other users of the PC do not read its history.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    takeDayStarts(today);
    const QDate oldest = today.addDays(-(KeptDays - 1));
    for (const DailyCopy& copy : list()) {
        if (copy.day >= oldest)
            continue;
        QStringList files{restoresFilePath(copy.folder)};
        for (const QString& name : copiedNames())
            files << QDir(copy.folder).filePath(name);
        for (const QString& file : std::as_const(files))
            QFile::remove(file);
        QDir().rmdir(copy.folder); // only when nothing else is in it
    }
    return problem;
}

void DailyCopies::takeDayStarts(QDate today) {
    const QDate oldest = today.addDays(-(KeptDays - 1));
    const QDir config(m_configFolder);
    // Sorted by name: a day's INIFILE.INI goes before its ORDERS.TXT.
    const QStringList names =
        config.entryList({QStringLiteral("*") + DayStartMark + u'*'},
                         QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : names) {
        const qsizetype mark = name.indexOf(DayStartMark);
        const QString file = name.first(mark);
        const QDate day = QDate::fromString(name.sliced(mark + DayStartMark.size()), DayFormat);
        if (!copiedNames().contains(file) || !day.isValid())
            continue; // not one of ours
        const QString kept = config.filePath(name);
        const QString dayFolder = QDir(folder()).filePath(day.toString(DayFormat));
        const QString target = QDir(dayFolder).filePath(file);
        // Today's is in the copy just made, as is an earlier day's that has one.
        if (day == today || day < oldest || isThere(target) ||
            (file == copiedNames().first() && hasCopy(day))) {
            QFile::remove(kept);
            continue;
        }
        // An earlier day without a copy: its first state becomes that copy.
        if (makeFolders(dayFolder) &&
            ::renameat2(AT_FDCWD, QFile::encodeName(kept).constData(), AT_FDCWD,
                        QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0)
            syncFolderOf(dayFolder);
    }
}

QString DailyCopies::keepDayStart(QDate today, QString* error) {
    const QString orders = dayStartPath(today);
    for (const QString& name : copiedNames()) {
        const QString live = QDir(m_configFolder).filePath(name);
        const QString kept = live + DayStartMark + today.toString(DayFormat);
        // Kept at the day's first save; whatever came after is not its first state.
        if (isThere(kept) || !QFileInfo(live).isFile())
            continue;
        const QString failed = secondName(live, kept);
        if (!failed.isEmpty()) {
            *error = failed;
            if (kept == orders)
                return {};
        }
    }
    return isThere(orders) ? orders : QString();
}

QList<DailyCopy> DailyCopies::list() const {
    QList<DailyCopy> copies;
    const QDir root(folder());
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDate day = QDate::fromString(name, DayFormat);
        const QString path = root.filePath(name);
        if (!day.isValid() || QFileInfo(path).isSymLink() ||
            !QFileInfo(ordersFilePath(path)).isFile())
            continue;
        copies.prepend({day, path, QFileInfo(ordersFilePath(path)).lastModified()});
    }
    return copies;
}

CopiedPlan DailyCopies::read(const DailyCopy& copy) const {
    CopiedPlan plan;
    // Read only: nothing in the copy is rolled, finished or cleaned.
    PlanStore store(copy.folder);
    store.setReadOnly(true);
    Outcome outcome = store.readSettings();
    outcome += store.loadOrders().outcome;
    for (const Outcome::Message& message : outcome.messages())
        plan.problems.append(message.text);
    plan.table = store.table();
    plan.baseDate = store.baseDate();
    plan.cellWidth = store.cellWidth();
    // A calendar that cannot be read whole is not known; the orders still are.
    QString error;
    if (const std::optional<QByteArray> bytes =
            readPlainFile(calendarFilePath(copy.folder), error)) {
        const CalendarText calendar = readCalendarText(*bytes);
        if (calendar.problems.isEmpty())
            plan.calendar = calendar.settings;
    }
    return plan;
}

QString DailyCopies::noteRestore(QDate today, const CopyRestore& restore) const {
    const QString dayFolder = QDir(folder()).filePath(today.toString(DayFormat));
    if (!QFileInfo(ordersFilePath(dayFolder)).isFile())
        return QStringLiteral("Für heute gibt es keine Sicherung, in der die Wiederherstellung "
                              "vermerkt werden könnte.");
    QString error;
    QByteArray notes = readPlainFile(restoresFilePath(dayFolder), error).value_or(QByteArray());
    if (!error.isEmpty())
        return error;
    notes += restore.at.toUTC().toString(Qt::ISODate).toLatin1() + '\t' +
             restore.stateOf.toUTC().toString(Qt::ISODate).toLatin1() + '\t' +
             QByteArray::number(restore.row) + '\n';
    try {
        writeFileAtomically(restoresFilePath(dayFolder), notes);
    } catch (const FileError& failure) {
        return failure.message();
    }
    return {};
}

QList<CopyRestore> DailyCopies::restoresOf(const DailyCopy& copy) const {
    QString error;
    const QByteArray notes =
        readPlainFile(restoresFilePath(copy.folder), error).value_or(QByteArray());
    QList<CopyRestore> restores;
    for (const QByteArray& line : notes.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3)
            continue;
        CopyRestore restore;
        restore.at = QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODate);
        restore.stateOf = QDateTime::fromString(QString::fromLatin1(fields[1]), Qt::ISODate);
        bool number = false;
        restore.row = fields[2].toInt(&number);
        if (restore.at.isValid() && restore.stateOf.isValid() && number && restore.row >= 0)
            restores.append(restore);
    }
    return restores;
}

std::optional<std::vector<QByteArray>> DailyCopies::readRow(const DailyCopy& copy, int row,
                                                            QDate baseDate) const {
    CopiedPlan plan = read(copy);
    if (!plan.problems.isEmpty() || row < 1 || row >= plan.table.rowCount())
        return std::nullopt;
    const qint64 rolled = plan.baseDate.daysTo(baseDate);
    if (rolled > 0)
        shiftDayCells(plan.table, static_cast<int>(rolled));
    return plan.table.rowCells(row);
}

} // namespace korvelund
