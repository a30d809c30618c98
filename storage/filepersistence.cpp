#include "filepersistence.h"

#include "archivefile.h"
#include "basedatecheck.h"
#include "configfolder.h"
#include "dailycopies.h"
#include "fileread.h"
#include "filesafety.h"
#include "keepaside.h"
#include "orderinfofile.h"
#include "ordersfile.h"
#include "ordersload.h"
#include "planerror.h"
#include "planfilemessages.h"
#include "planlock.h"
#include "planpersistence.h"
#include "roll.h"
#include "rolljournal.h"
#include "settingsfile.h"
#include "sparesave.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace korvelund {

namespace {

// Whether the folder takes the next save, without making a file in it (ext4
// searching a free inode for that cost about 3 % of a start's CPU): its
// permissions and its file system's mount, a free inode, and a block taken on
// the disk past the end of the lock file the start opens anyway, given back at
// once (a full disk, a used-up quota, an I/O error). Returns the errno of what
// fails, 0 when all pass, -1 when the lock file cannot serve (not there, not
// ours to write, a file system that cannot take a block at once).
int checkBesideLockFile(const QByteArray& folder) {
    const QByteArray lockFile = folder + '/' + QFile::encodeName(PlanLock::fileName());
    const int fd =
        ::open(lockFile.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    struct statvfs room {};
    if (::fstatvfs(fd, &room) == 0 && room.f_files > 0 && room.f_favail == 0)
        return ENOSPC;
    const off_t block = info.st_blksize > 0 ? info.st_blksize : 4096;
    const off_t past = (info.st_size / block + 1) * block;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, past, block) != 0)
        return errno == EOPNOTSUPP || errno == ENOSYS ? -1 : errno;
    // The lock file keeps its size and what it holds.
    ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, past, block);
    return 0;
}

const QString StartDateSection = QStringLiteral("StartDateSTR");
const QString CellSizeSection = QStringLiteral("GridCellSize");
const QString ValueKey = QStringLiteral("Value");
} // namespace

FilePersistence::FilePersistence(QString configFolder, const DateText& dates, Clock today)
    : m_configFolder(std::move(configFolder))
    , m_dates(dates)
    , m_today(std::move(today))
    , m_calendar(m_configFolder) {}

QString FilePersistence::ordersFilePath() const {
    return korvelund::ordersFilePath(m_configFolder);
}

QString FilePersistence::orderInfoFilePath() const {
    return QDir(m_configFolder).filePath(OrderInfo::fileName());
}

QString FilePersistence::archiveFilePath() const {
    return QDir(m_configFolder).filePath(ArchiveFile::fileName());
}

QString FilePersistence::settingsFilePath() const {
    return korvelund::settingsFilePath(m_configFolder);
}

bool FilePersistence::folderUsable(QString* reason) const {
    const QString folder = QFileInfo(ordersFilePath()).absolutePath();
    errno = 0;
    if (!makeFolders(folder)) {
        const QString inTheWay = fileInPlaceOfFolderText(folder);
        *reason = !inTheWay.isEmpty() ? inTheWay
                  : errno             ? systemErrorText(errno)
                                      : QStringLiteral("Der Ordner konnte nicht angelegt werden.");
        return false;
    }
    errno = 0;
    if (const int besideLock = checkBesideLockFile(QFile::encodeName(folder)); besideLock >= 0) {
        if (besideLock != 0)
            *reason = systemErrorText(besideLock);
        return besideLock == 0;
    }
    // Else a file made: one byte written and its block taken on the disk: a
    // full disk or a used-up quota fails here as well. Named like our
    // temporaries, so a start after a kill here removes it.
    QByteArray probe = QFile::encodeName(folder) + "/PROBE.korvelund-" +
                       QByteArray::number(::getpid()) + "-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        *reason = systemErrorText(errno);
        return false;
    }
    int error = 0;
    errno = 0;
    if (::write(fd, "x", 1) != 1) {
        error = errno ? errno : ENOSPC;
    } else if (::fallocate(fd, 0, 0, 1) != 0) {
        // A file system that cannot take a block at once (a network one)
        // shows a full disk only when synced. Where it can, no sync: that
        // waited for the disk's journal at every start (1 to 5 ms).
        error = errno;
        if (error == EOPNOTSUPP || error == ENOSYS) {
            errno = 0;
            error = ::fsync(fd) == 0 ? 0 : (errno ? errno : ENOSPC);
        }
    }
    ::close(fd);
    ::unlink(probe.constData());
    if (error)
        *reason = systemErrorText(error);
    return error == 0;
}

void FilePersistence::reportFailure(const PlanError& error) {
    QString reason;
    if (folderUsable(&reason)) {
        m_folderReported = false;
        m_report.addError(error.message());
        return;
    }
    // Every save would fail alike: say it once, with all the user needs.
    if (m_folderReported)
        return;
    m_folderReported = true;
    m_report.addError(
        QStringLiteral("Der Ordner %1 kann nicht benutzt werden: %2\n\nDer Plan wird angezeigt, "
                       "aber Änderungen werden nicht gespeichert, bis der Ordner wieder "
                       "beschreibbar ist. Die Dateien im Ordner bleiben unverändert.")
            .arg(QDir::toNativeSeparators(m_configFolder), reason));
}

Outcome FilePersistence::takeReport(bool succeeded) {
    Outcome report = std::exchange(m_report, Outcome());
    if (!succeeded && report.succeeded())
        report += Outcome::silentFailure();
    return report;
}

void FilePersistence::prepareFolder() {
    if (!QFileInfo(m_configFolder).isDir())
        return;
    QString reason;
    if (!folderUsable(&reason)) {
        reportFailure(FileError(reason));
        return;
    }
    try {
        RollJournal(m_configFolder).finish();
    } catch (const UnreadableFileError& error) {
        stopWriting(error.message());
        return;
    } catch (const PlanError& error) {
        reportFailure(error);
    }
    removeStaleTemporaries(m_configFolder);
}

void FilePersistence::stopWriting(const QString& message) {
    if (m_readOnly) {
        m_report.addError(message);
        return;
    }
    setReadOnly(true);
    m_report.addError(message + QStringLiteral("\n\n") + planfilemessages::readOnlyConsequence());
}

void FilePersistence::blockRoll(QDate guessedBaseDate) {
    m_rollBlocked = true;
    m_guessedBaseDate = guessedBaseDate;
}

bool FilePersistence::rollBlocked(QDate baseDate) const {
    // A base date set anew (an undo, a fresh plan) is known: it may roll.
    return m_rollBlocked && baseDate == m_guessedBaseDate;
}

void FilePersistence::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // Beside another window, or beside a file that must stay as it is, the
    // calendar too is only read, never kept aside.
    m_calendar.setReadOnly(readOnly);
}

SettingsRead FilePersistence::readSettings() {
    SettingsRead result;
    if (!m_readOnly)
        prepareFolder();
    const QString path = settingsFilePath();
    const FileRead read = readFile(path, SettingsFile::MaxBytes);
    const auto done = [&] {
        result.outcome = takeReport();
        return result;
    };
    if (!read.isRead()) {
        if (!read.exists())
            return done(); // no settings yet: the defaults
        stopWriting(
            planfilemessages::unreadable(QStringLiteral("Die Einstellungsdatei"), path, read));
        return done();
    }
    // A link is followed to settings only: whatever else it points to is
    // somebody else's and is never written.
    if (read.viaLink && !SettingsFile::looksLikeSettings(read.bytes)) {
        stopWriting(planfilemessages::notSettings(path, read.linkTarget));
        return done();
    }
    const SettingsFile settings = SettingsFile::fromContent(path, read.bytes);
    m_settingsStamp = FileStamp::read(path, read);
    m_settingsDurable = true;
    m_storedBaseText = settings.readString(StartDateSection, ValueKey, QString());
    m_storedDates = possibleDates(m_storedBaseText, m_dates);
    if (!m_storedDates.isEmpty()) {
        result.baseDate = m_storedDates.first();
        m_rollBlocked = false;
    } else if (!m_storedBaseText.isEmpty()) {
        result.baseDate = defaultBaseDate();
        blockRoll(*result.baseDate);
        // With an orders file the orders decide, and loadOrders() reports.
        if (!hasOrders())
            m_report.addError(
                QStringLiteral("Das gespeicherte Startdatum „%1“ in %2 ist kein gültiges "
                               "Datum. Der Plan beginnt deshalb am %3 und wird in dieser "
                               "Sitzung nicht weitergerollt, damit die Aufträge nicht "
                               "verschoben werden.")
                    .arg(m_storedBaseText, path, m_dates.toText(*result.baseDate)));
    }
    constexpr int Missing = std::numeric_limits<int>::min();
    if (const int width = settings.readInteger(CellSizeSection, ValueKey, Missing);
        width != Missing)
        result.dayWidth = width;
    return done();
}

QByteArray FilePersistence::settingsContent(bool withBaseDate, QDate baseDate, bool withDayWidth,
                                            int dayWidth) const {
    SettingsFile settings(settingsFilePath());
    if (withDayWidth)
        settings.setString(CellSizeSection, ValueKey, QString::number(dayWidth));
    if (withBaseDate)
        settings.setString(StartDateSection, ValueKey, m_dates.toText(baseDate));
    return settings.content();
}

void FilePersistence::keepDailyCopy() {
    const QDate today = m_today();
    // Nothing to copy before the first save; the day's first real change is.
    if (!m_keepsDailyCopies || m_dailyCopyDay == today || !QFileInfo::exists(ordersFilePath()))
        return;
    // A copy that cannot be made never stops nor spoils the save, and is not
    // told as a failure of it, but in the window's state line: it is tried
    // again at every save, and until it is made the day's first state is
    // kept beside the plan.
    DailyCopies copies(m_configFolder);
    QString problem = copies.keep(today);
    if (!problem.isEmpty() && !problem.endsWith(u'.'))
        problem += u'.';
    if (copies.hasCopy(today)) {
        m_dailyCopyDay = today;
        tellDailyCopyState(problem);
        return;
    }
    QString error;
    const QString dayStart = copies.keepDayStart(today, &error);
    tellDailyCopyState(
        dayStart.isEmpty()
            ? QStringLiteral("Die Sicherung des Tages wurde nicht angelegt: %1 Auch der Stand vom "
                             "Tagesbeginn ließ sich nicht beiseitelegen: %2")
                  .arg(problem, error)
            : QStringLiteral("Die Sicherung des Tages wurde nicht angelegt: %1 Der Stand vom "
                             "Tagesbeginn liegt bis dahin unter %2; bei jeder Änderung wird es "
                             "wieder versucht.")
                  .arg(problem, QDir::toNativeSeparators(dayStart)));
}

void FilePersistence::tellDailyCopyState(const QString& text) {
    if (text == m_dailyCopyState)
        return;
    m_dailyCopyState = text;
    if (m_dailyCopyStateShown)
        m_dailyCopyStateShown(text);
}

void FilePersistence::writeSettings(const QByteArray& content) {
    if (m_readOnly)
        return;
    // A file that holds these very bytes, safely on disk, is left as it is
    // (a rewrite costs two syncs, and the day's copy four).
    if (m_settingsDurable && m_settingsStamp.exists && m_settingsStamp.bytes == content &&
        QFileInfo::exists(settingsFilePath()) && !m_settingsStamp.changedOnDisk(settingsFilePath()))
        return;
    keepDailyCopy();
    keepOutsideEdit(settingsFilePath(), m_settingsStamp);
    try {
        writeFileAtomically(settingsFilePath(), content);
    } catch (const NotDurableError&) {
        m_settingsStamp = FileStamp::written(settingsFilePath(), content);
        m_settingsDurable = false;
        throw;
    }
    m_settingsStamp = FileStamp::written(settingsFilePath(), content);
    m_settingsDurable = true;
}

bool FilePersistence::writeBaseDate(QDate date) {
    try {
        if (!m_readOnly)
            writeSettings(settingsContent(true, date, false, 0));
    } catch (const NotDurableError& error) {
        reportFailure(error); // written, but told
    } catch (const PlanError& error) {
        reportFailure(error);
        return false;
    }
    m_storedBaseText = m_dates.toText(date);
    m_storedDates = {date};
    return true;
}

bool FilePersistence::writeDayWidth(int width, QDate baseDate) {
    if (m_readOnly)
        return true;
    // The base date goes along, so that an outside change to it cannot end up
    // beside orders saved against this plan's own base date.
    const bool withBaseDate = !rollBlocked(baseDate) && !m_storedBaseText.isEmpty();
    try {
        writeSettings(settingsContent(withBaseDate, baseDate, true, width));
    } catch (const NotDurableError& error) {
        reportFailure(error); // written, but told
    } catch (const PlanError& error) {
        reportFailure(error);
        return false;
    }
    return true;
}

bool FilePersistence::hasOrders() const {
    // Whatever is at the path counts, a link to nothing too: no sample plan
    // is ever saved in place of something that is there.
    struct stat found {};
    return ::lstat(QFile::encodeName(ordersFilePath()).constData(), &found) == 0;
}

OrdersRead FilePersistence::loadOrders(const PlanTable& shape) {
    const QString path = ordersFilePath();
    OrdersRead result;
    PlanTable& table = result.plan.table;
    table = PlanTable(shape.colCount(), shape.rowCount());
    QDate baseDate = m_storedDates.isEmpty() ? defaultBaseDate() : m_storedDates.first();
    const OrdersLoad load = loadOrdersFile(table, path);
    result.content = load.text;
    const auto done = [&] {
        result.plan.baseDate = baseDate;
        result.outcome = takeReport();
        return result;
    };
    if (!load.readable) {
        // Nobody knows what the file holds: it is never replaced.
        result.complete = false;
        result.readable = false;
        stopWriting(load.refusal);
        showBaseDateFinding(reconcileBaseDate(table, baseDate));
        return done();
    }
    const QStringList& problems = load.problems;
    m_ordersStamp = FileStamp::read(path, load.file);
    result.complete = problems.isEmpty();
    // The untouched file is kept before anything can be written.
    KeptAside kept;
    if (!result.complete && !m_readOnly) {
        kept = keepAside(path, OrdersFileLimits().maxFileBytes);
        result.backupPath = kept.path;
        if (!kept.kept())
            setReadOnly(true);
    }
    // One too large for a copy was moved aside: the part read takes its
    // name at once, so that no start finds the folder without a plan.
    if (kept.moved && !writeOrders(table)) {
        moveBack(kept, path);
        kept.path.clear();
        result.backupPath.clear();
        kept.error = QStringLiteral("sie konnte weder kopiert noch durch das Gelesene ersetzt "
                                    "werden");
        setReadOnly(true);
    }
    readArchive(result);
    readOrderInfo(result);
    const QString baseDateNote = reconcileBaseDate(table, baseDate);
    QStringList offRows;
    if (!m_rollBlocked) {
        for (const int row : rowsOffTheirDates(table, baseDate, m_dates)) {
            if (!load.namedRows.contains(row))
                offRows << planfilemessages::rowOffItsDates(row, table.cell(0, row));
        }
    }
    if (!result.complete)
        m_report.addError(planfilemessages::damaged(path, problems + offRows, result.backupPath,
                                                    kept.error, kept.moved));
    else if (!offRows.isEmpty())
        m_report.addError(planfilemessages::offTheirDates(path, offRows));
    showBaseDateFinding(baseDateNote);
    return done();
}

void FilePersistence::showBaseDateFinding(const QString& note) {
    if (note.isEmpty())
        return;
    if (m_rollBlocked)
        m_report.addError(note);
    else
        m_report.addNotice(note);
}

QString FilePersistence::reconcileBaseDate(const PlanTable& table, QDate& baseDate) {
    const BaseDateFinding finding = baseDateFromOrders(table, m_dates);
    const auto stored = [&](QDate date) { return m_storedDates.contains(date); };
    if (finding.kind == BaseDateFinding::Kind::NoEvidence) {
        if (m_rollBlocked)
            return QStringLiteral("Das gespeicherte Startdatum „%1“ in %2 ist kein gültiges Datum, "
                                  "und die Aufträge zeigen es auch nicht; der Plan beginnt deshalb "
                                  "am %3 und wird in dieser Sitzung nicht weitergerollt.")
                .arg(m_storedBaseText, settingsFilePath(), m_dates.toText(baseDate));
        return {};
    }
    QDate chosen;
    for (const QDate& base : finding.bases) {
        if (stored(base))
            chosen = base; // the stored date decides between equally supported ones
    }
    if (!chosen.isValid() && finding.kind == BaseDateFinding::Kind::Agreed)
        chosen = finding.bases.first();
    if (!chosen.isValid()) {
        blockRoll(baseDate);
        return QStringLiteral("Die Aufträge zeigen kein eindeutiges Startdatum des Plans, und das "
                              "gespeicherte („%1“) passt zu keinem; der Plan beginnt deshalb am %2 "
                              "und wird in dieser Sitzung nicht weitergerollt.")
            .arg(m_storedBaseText, m_dates.toText(baseDate));
    }
    baseDate = chosen;
    m_rollBlocked = false;
    if (!m_storedDates.isEmpty() && m_storedDates.first() == chosen)
        return {}; // read as stored: nothing to tell, nothing to write
    // Another reading of the stored text is the right one: store it anew in
    // the one form, so that no later start can misread it.
    QString note;
    if (!stored(chosen))
        note = QStringLiteral("Das Startdatum des Plans in %1 fehlte, war unlesbar oder passte "
                              "nicht zu den Daten der Aufträge; es wurde aus den Aufträgen zu %2 "
                              "bestimmt%3.")
                   .arg(settingsFilePath(), m_dates.toText(baseDate),
                        m_readOnly ? QStringLiteral("; die Datei bleibt unverändert")
                                   : QStringLiteral(" und gespeichert"));
    writeBaseDate(chosen);
    return note;
}

void FilePersistence::keepOutsideEdit(const QString& path, FileStamp& known) {
    if (!known.changedOnDisk(path))
        return;
    const KeptAside kept = keepAside(path, OrdersFileLimits().maxFileBytes);
    // Somebody else's version is never overwritten without a copy of it.
    if (!kept.kept())
        throw FileError(QStringLiteral("Die Datei %1 wurde außerhalb von Korvelund geändert, und "
                                       "eine Kopie der geänderten Fassung konnte nicht angelegt "
                                       "werden: %2. Gespeichert wird erst, wenn das gelingt.")
                            .arg(QDir::toNativeSeparators(path), kept.error));
    // Kept once: a save that fails after this does not copy it again.
    known = FileStamp::of(path);
    m_report.addNotice(
        QStringLiteral("Die Datei %1 wurde außerhalb von Korvelund geändert. Die geänderte Fassung "
                       "liegt jetzt unter %2; gespeichert wird der Stand dieses Fensters.")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept.path)));
}

bool FilePersistence::writeOrders(const PlanTable& table) {
    const QByteArray content = ordersFileContent(table, std::exchange(m_nextOrdersBuffer, {}));
    keepDailyCopy();
    try {
        keepOutsideEdit(ordersFilePath(), m_ordersStamp);
        writeFileThroughSpare(ordersFilePath(), content);
        m_nextOrdersBuffer =
            std::exchange(m_ordersStamp, FileStamp::written(ordersFilePath(), content)).bytes;
    } catch (const NotDurableError& error) {
        m_ordersStamp = FileStamp::written(ordersFilePath(), content);
        reportFailure(error);
    } catch (const PlanError& error) {
        reportFailure(error);
        return false;
    }
    return true;
}

void FilePersistence::readOrderInfo(OrdersRead& result) {
    const QString path = orderInfoFilePath();
    const FileRead read = readFile(path, OrderInfo::MaxBytes);
    if (!read.isRead()) {
        // Without the file the orders are numbered top down, as they stand.
        if (read.exists()) {
            m_orderInfoWritable = false;
            m_report.addError(
                QStringLiteral("%1 Die Aufträge bekommen neue Nummern; was der Plan sonst über "
                               "sie weiß, fehlt in dieser Sitzung.")
                    .arg(planfilemessages::unreadable(
                        QStringLiteral("Die Datei der Auftragsnummern"), path, read)));
        }
        return;
    }
    // A link is followed to order numbers only: whatever else it points to
    // is somebody else's, never copied, never written.
    if (read.viaLink && !SettingsFile::looksLikeSettings(read.bytes)) {
        m_orderInfoWritable = false;
        m_report.addError(
            QStringLiteral("%1 Die Aufträge bekommen neue Nummern; die Datei bleibt unverändert.")
                .arg(planfilemessages::notOurs(path, read.linkTarget,
                                               QStringLiteral("keine Auftragsnummern"))));
        return;
    }
    QStringList problems;
    if (read.bytes.size() > OrderInfo::MaxBytes)
        problems << QStringLiteral("Die Datei ist größer als %1 Bytes.").arg(OrderInfo::MaxBytes);
    const OrderInfo info =
        OrderInfo::read(QByteArrayView(read.bytes)
                            .first(std::min<qsizetype>(read.bytes.size(), OrderInfo::MaxBytes)),
                        &problems);
    m_orderInfoStamp = FileStamp::read(path, read);
    KeptAside kept;
    if (!problems.isEmpty()) {
        if (!m_readOnly) {
            kept = keepAside(path, OrderInfo::MaxBytes);
            // What could not be kept is not replaced either.
            if (!kept.kept())
                m_orderInfoWritable = false;
        }
        m_report.addNotice(
            QStringLiteral("Die Datei %1 war nicht ganz lesbar; was nicht gelesen werden konnte, "
                           "fehlt den Aufträgen.%2\n\n%3")
                .arg(QDir::toNativeSeparators(path),
                     kept.kept() ? QStringLiteral(" Die Datei ist unverändert unter %1 "
                                                  "aufbewahrt.")
                                       .arg(QDir::toNativeSeparators(kept.path))
                                 : QString(),
                     problems.join(u'\n')));
    }
    OrderNumbering numbering = numberOrders(result.plan.table, info);
    result.plan.nextOrderId = numbering.nextOrderId;
    result.plan.attributes = std::move(numbering.attributes);
    // Moved aside, too large for a copy: what was read takes its name at once.
    if (kept.moved && !writeOrderInfo(OrderInfo::content(result.plan.table, result.plan.nextOrderId,
                                                         result.plan.attributes))) {
        moveBack(kept, path);
        m_orderInfoWritable = false;
    }
    if (numbering.unrecognised.isEmpty())
        return;
    result.numbersGivenAnew = true;
    // Not recognised because the file was damaged, as told: ORDERS.TXT may
    // be as it was.
    if (!problems.isEmpty())
        return;
    QStringList labels;
    for (const QByteArray& label :
         std::as_const(numbering.unrecognised)
             .first(std::min<qsizetype>(numbering.unrecognised.size(), 10)))
        labels << QStringLiteral("„%1“").arg(QString::fromUtf8(label));
    if (numbering.unrecognised.size() > labels.size())
        labels << QStringLiteral("…");
    const QString changed = QStringLiteral("%1 wurde außerhalb von Korvelund geändert. ")
                                .arg(QDir::toNativeSeparators(ordersFilePath()));
    m_report.addNotice(
        changed +
        (numbering.unrecognised.size() == 1
             ? QStringLiteral("Dieser Auftrag wurde nicht wiedererkannt und bekommt eine neue "
                              "Nummer: %1")
                   .arg(labels.join(QStringLiteral(", ")))
             : QStringLiteral("Diese %1 Aufträge wurden nicht wiedererkannt und bekommen neue "
                              "Nummern: %2")
                   .arg(numbering.unrecognised.size())
                   .arg(labels.join(QStringLiteral(", ")))));
}

void FilePersistence::readArchive(OrdersRead& result) {
    const QString path = archiveFilePath();
    const FileRead read = readFile(path, ArchiveFile::MaxBytes);
    if (!read.isRead()) {
        if (read.exists()) {
            m_archiveWritable = false;
            m_report.addError(QStringLiteral("%1 Das Archiv fehlt in dieser Sitzung; archiviert "
                                             "wird nichts, bis die Datei lesbar ist.")
                                  .arg(planfilemessages::unreadable(
                                      QStringLiteral("Das Archiv der Aufträge"), path, read)));
        }
        return;
    }
    // A link is followed to an archive only: whatever else it points to is
    // somebody else's, never copied, never written.
    if (read.viaLink && !SettingsFile::looksLikeSettings(read.bytes)) {
        m_archiveWritable = false;
        m_report.addError(
            QStringLiteral("%1 Das Archiv fehlt in dieser Sitzung; die Datei bleibt unverändert.")
                .arg(planfilemessages::notOurs(path, read.linkTarget,
                                               QStringLiteral("kein Archiv der Aufträge"))));
        return;
    }
    QStringList problems;
    if (read.bytes.size() > ArchiveFile::MaxBytes)
        problems << QStringLiteral("Die Datei ist größer als %1 Bytes.").arg(ArchiveFile::MaxBytes);
    result.plan.archive =
        ArchiveFile::read(QByteArrayView(read.bytes)
                              .first(std::min<qsizetype>(read.bytes.size(), ArchiveFile::MaxBytes)),
                          &problems);
    m_archiveStamp = FileStamp::read(path, read);
    if (problems.isEmpty() || m_readOnly)
        return;
    const KeptAside kept = keepAside(path, ArchiveFile::MaxBytes);
    // What could not be kept is not replaced either.
    if (!kept.kept())
        m_archiveWritable = false;
    m_report.addNotice(
        QStringLiteral("Die Datei %1 war nicht ganz lesbar; was nicht gelesen werden konnte, "
                       "fehlt im Archiv.%2\n\n%3")
            .arg(QDir::toNativeSeparators(path),
                 kept.kept() ? QStringLiteral(" Die Datei ist unverändert unter %1 aufbewahrt.")
                                   .arg(QDir::toNativeSeparators(kept.path))
                             : QString(),
                 problems.join(u'\n')));
    // Moved aside, too large for a copy: what was read takes its name at once.
    if (kept.moved && !writeArchive(ArchiveFile::content(result.plan.archive))) {
        moveBack(kept, path);
        m_archiveWritable = false;
    }
}

std::optional<QByteArray> FilePersistence::archiveToWrite(const PlanDocument& plan) const {
    if (!m_archiveWritable || m_readOnly)
        return std::nullopt;
    const QString path = archiveFilePath();
    struct stat found {};
    const bool there = ::lstat(QFile::encodeName(path).constData(), &found) == 0;
    // A plan that never archived an order needs no file.
    if (!there && plan.archive().isEmpty())
        return std::nullopt;
    QByteArray content = ArchiveFile::content(plan.archive());
    if (there && m_archiveStamp.exists && m_archiveStamp.bytes == content) {
        try {
            if (!m_archiveStamp.changedOnDisk(path))
                return std::nullopt;
        } catch (const PlanError&) {
            // Not known whether it changed: the write checks again and tells.
        }
    }
    return content;
}

bool FilePersistence::writeArchive(const QByteArray& content) {
    const QString path = archiveFilePath();
    try {
        keepOutsideEdit(path, m_archiveStamp);
        writeFileAtomically(path, content);
        m_archiveStamp = FileStamp::written(path, content);
    } catch (const NotDurableError& error) {
        m_archiveStamp = FileStamp::written(path, content);
        reportFailure(error);
    } catch (const PlanError& error) {
        reportFailure(error);
        return false;
    }
    return true;
}

std::optional<QByteArray> FilePersistence::orderInfoToWrite(const PlanDocument& plan) const {
    const QString path = orderInfoFilePath();
    if (!m_orderInfoWritable || m_readOnly)
        return std::nullopt;
    struct stat found {};
    const bool there = ::lstat(QFile::encodeName(path).constData(), &found) == 0;
    // Numbers that a read of ORDERS.TXT alone gives need no file.
    if (!there && OrderInfo::isPlain(plan.table(), plan.nextOrderId(), plan.allAttributes()))
        return std::nullopt;
    QByteArray content = OrderInfo::content(plan.table(), plan.nextOrderId(), plan.allAttributes());
    if (there && m_orderInfoStamp.exists && m_orderInfoStamp.bytes == content) {
        try {
            if (!m_orderInfoStamp.changedOnDisk(path))
                return std::nullopt;
        } catch (const PlanError&) {
            // Not known whether it changed: the write checks again and tells.
        }
    }
    return content;
}

bool FilePersistence::writeOrderInfo(const QByteArray& content) {
    const QString path = orderInfoFilePath();
    try {
        keepOutsideEdit(path, m_orderInfoStamp);
        writeFileAtomically(path, content);
        m_orderInfoStamp = FileStamp::written(path, content);
    } catch (const NotDurableError& error) {
        m_orderInfoStamp = FileStamp::written(path, content);
        reportFailure(error);
    } catch (const PlanError& error) {
        reportFailure(error);
        return false;
    }
    return true;
}

bool FilePersistence::writeTogether(const PlanTable* table, const std::optional<QByteArray>& info,
                                    const std::optional<QByteArray>& archive) {
    const int count = (table ? 1 : 0) + (info ? 1 : 0) + (archive ? 1 : 0);
    if (count == 0)
        return true;
    if (count == 1) {
        if (table)
            return writeOrders(*table);
        return info ? writeOrderInfo(*info) : writeArchive(*archive);
    }
    const QByteArray orders = table ? ordersFileContent(*table) : QByteArray();
    if (table)
        keepDailyCopy();
    std::optional<NotDurableError> notDurable;
    try {
        QList<RollJournal::Entry> entries;
        if (table) {
            keepOutsideEdit(ordersFilePath(), m_ordersStamp);
            entries.append({QFileInfo(ordersFilePath()).fileName(), orders});
        }
        if (info) {
            keepOutsideEdit(orderInfoFilePath(), m_orderInfoStamp);
            entries.append({OrderInfo::fileName(), *info});
        }
        if (archive) {
            keepOutsideEdit(archiveFilePath(), m_archiveStamp);
            entries.append({ArchiveFile::fileName(), *archive});
        }
        try {
            RollJournal(m_configFolder).replaceAll(entries);
        } catch (const NotDurableError& error) {
            notDurable = error; // written, but told
        }
        if (table) {
            m_ordersStamp = FileStamp::written(ordersFilePath(), orders);
            m_nextOrdersBuffer.clear();
        }
        if (info)
            m_orderInfoStamp = FileStamp::written(orderInfoFilePath(), *info);
        if (archive)
            m_archiveStamp = FileStamp::written(archiveFilePath(), *archive);
    } catch (const PlanError& error) {
        reportFailure(error);
        return false;
    }
    if (notDurable)
        reportFailure(*notDurable);
    return true;
}

Outcome FilePersistence::save(const PlanDocument& plan, const PlanChanges& changes) {
    if (m_readOnly)
        return {};
    // The calendar is written after this, by its own store: the day's copy
    // comes first, as before any other change.
    if (changes.calendar)
        keepDailyCopy();
    bool saved = true;
    // The base date first: orders saved against it never stand beside an
    // older one.
    if (changes.baseDate)
        saved = writeBaseDate(plan.baseDate()) && saved;
    // The numbers of the orders change with the rows they stand in, and an
    // archived order leaves its row: the files that change are replaced as
    // one step then.
    const std::optional<QByteArray> info =
        changes.orders || changes.orderInfo ? orderInfoToWrite(plan) : std::nullopt;
    const std::optional<QByteArray> archive = changes.archive ? archiveToWrite(plan) : std::nullopt;
    saved = writeTogether(changes.orders ? &plan.table() : nullptr, info, archive) && saved;
    if (changes.dayWidth)
        saved = writeDayWidth(plan.dayWidth(), plan.baseDate()) && saved;
    return takeReport(saved);
}

RollDone FilePersistence::roll(const PlanDocument& plan, QDate today) {
    // Against a guessed base date the roll would shift the saved day cells
    // away from their real dates for good.
    if (rollBlocked(plan.baseDate()) || m_readOnly)
        return {};
    const int days = daysToRoll(plan.table(), plan.baseDate(), today);
    if (days <= 0)
        return {};
    const QDate newBase = plan.baseDate().addDays(days);
    PlanTable shifted = plan.table();
    shiftDayCells(shifted, days);
    const QByteArray orders = ordersFileContent(shifted);
    std::optional<NotDurableError> notDurable;
    try {
        const QByteArray settings = settingsContent(true, newBase, false, 0);
        keepOutsideEdit(ordersFilePath(), m_ordersStamp);
        keepOutsideEdit(settingsFilePath(), m_settingsStamp);
        try {
            RollJournal(m_configFolder)
                .replaceAll({{QFileInfo(ordersFilePath()).fileName(), orders},
                             {QFileInfo(settingsFilePath()).fileName(), settings}});
        } catch (const NotDurableError& error) {
            notDurable = error; // rolled, but told
        }
        m_ordersStamp = FileStamp::written(ordersFilePath(), orders);
        m_settingsStamp = FileStamp::written(settingsFilePath(), settings);
        m_settingsDurable = !notDurable;
    } catch (const PlanError& error) {
        reportFailure(error);
        return {0, std::nullopt, takeReport(false)};
    }
    if (notDurable)
        reportFailure(*notDurable);
    m_storedBaseText = m_dates.toText(newBase);
    m_storedDates = {newBase};
    return {days, std::nullopt, takeReport()};
}

} // namespace korvelund
