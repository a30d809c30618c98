#include "dailycopies.h"

#include "calendarfile.h"
#include "calendartext.h"
#include "configfolder.h"
#include "filesafety.h"
#include "planerror.h"
#include "planstore.h"
#include "roll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvelund {

namespace {

const QString DayFormat = QStringLiteral("yyyy-MM-dd");

QString calendarFilePath(const QString& folder) {
    return QDir(folder).filePath(CalendarFile::fileName());
}

QString restoresFilePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("WIEDERHERGESTELLT.TXT"));
}

QStringList copiedFiles(const QString& configFolder) {
    return {ordersFilePath(configFolder), settingsFilePath(configFolder),
            calendarFilePath(configFolder)};
}

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Reads a plain file whole; never opens a pipe or a device, which could block.
std::optional<QByteArray> readPlainFile(const QString& path, QString& error) {
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    if (!info.isFile()) {
        error = QStringLiteral("%1 ist keine gewöhnliche Datei; sie wird nicht gesichert.")
                    .arg(nativePath(path));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 konnte nicht gelesen werden: %2")
                    .arg(nativePath(path), openErrorText(file));
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

DailyCopies::DailyCopies(QString configFolder)
    : m_configFolder(std::move(configFolder)) {}

QString DailyCopies::folder() const {
    return QDir(m_configFolder).filePath(QStringLiteral("SICHERUNGEN"));
}

QString DailyCopies::keep(QDate today) {
    const QFileInfo root(folder());
    if (root.isSymLink() || (root.exists() && !root.isDir()))
        return QStringLiteral("%1 ist kein eigener Ordner; dorthin wird keine Sicherung "
                              "geschrieben.")
            .arg(nativePath(folder()));
    const QString dayFolder = QDir(folder()).filePath(today.toString(DayFormat));
    QString problem;
    if (!QFileInfo::exists(ordersFilePath(dayFolder))) {
        try {
            for (const QString& source : copiedFiles(m_configFolder)) {
                const std::optional<QByteArray> bytes = readPlainFile(source, problem);
                if (!bytes)
                    continue;
                const QString target = QDir(dayFolder).filePath(QFileInfo(source).fileName());
                writeFileAtomically(target, *bytes);
                // The copy keeps the time its plan was saved at.
                QFile copied(target);
                if (copied.open(QIODevice::ReadWrite))
                    copied.setFileTime(QFileInfo(source).lastModified(),
                                       QFileDevice::FileModificationTime);
            }
            // Without a file the plan had the nationwide calendar: the copy says so.
            if (!QFileInfo::exists(calendarFilePath(m_configFolder)))
                writeFileAtomically(calendarFilePath(dayFolder),
                                    calendarFileContent(CalendarSettings()));
        } catch (const FileError& error) {
            problem = error.message();
        }
        // The plan is its owner's; other users of the PC do not read its history.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QDate oldest = today.addDays(-(KeptDays - 1));
    for (const DailyCopy& copy : list()) {
        if (copy.day >= oldest)
            continue;
        const QStringList files = copiedFiles(copy.folder) << restoresFilePath(copy.folder);
        for (const QString& file : files)
            QFile::remove(file);
        QDir().rmdir(copy.folder); // only when nothing else is in it
    }
    return problem;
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
