// The daily copies of the plan's files: taken before a day's first change,
// kept for 30 days, listed newest first and read back whole or by row; only
// plain files copied, never into a link, for the owner only; the calendar
// with them, and the day's restores noted beside.
#include "calendartext.h"
#include "configfolder.h"
#include "dailycopies.h"
#include "orderfixture.h"
#include "ordersfile.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "roll.h"
#include "systemerrortext.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Base(2026, 11, 20);
const QDate Day(2026, 12, 21);

} // namespace

class TestDailyCopies : public QObject {
    Q_OBJECT

private slots:
    void init();
    void aCopyIsThePlanAsTheDayFoundIt();
    void thirtyDaysAreKept();
    void aRowComesBackOnItsDates();
    void onlyPlainFilesAndNoLinks();
    void aCopyThatFailsLeavesNothingAndKeepsTheDayStart();
    void anEarlierDaysStartBecomesItsCopy();
    void whyNoCopyIsToldOnce();
    void theCalendarIsCopiedToo();
    void restoresAreNotedInTheDaysCopy();

private:
    // Saves a plan with `orders` orders, as the window does.
    PlanTable savePlan(int orders);
    QString folder() const { return m_dir->path(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
};

void TestDailyCopies::init() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

PlanTable TestDailyCopies::savePlan(int orders) {
    WritableStore store(folder());
    store.setBaseDate(Base);
    store.editTable([&](PlanTable& table) {
        for (int row = 1; row <= orders; ++row)
            putOrder(table, Base, row, Base.addDays(3 * row), 4 + row, store.dates());
    });
    m_messages.show(store.saveOrders());
    m_messages.show(store.storeBaseDate(Base));
    m_messages.show(store.storeCellWidth(11));
    return store.table();
}

void TestDailyCopies::aCopyIsThePlanAsTheDayFoundIt() {
    const PlanTable morning = savePlan(2);
    const QByteArray morningBytes = readBytes(ordersFilePath(folder()));
    DailyCopies copies(folder());
    QCOMPARE(copies.keep(Day), QString());
    const PlanTable noon = savePlan(4);
    // The second save of the day keeps the copy the first one made.
    QCOMPARE(copies.keep(Day), QString());
    QCOMPARE(copies.keep(Day.addDays(1)), QString());
    savePlan(5);

    const QList<DailyCopy> list = copies.list();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].day, Day.addDays(1));
    QCOMPARE(list[1].day, Day);
    QCOMPARE(readBytes(ordersFilePath(list[1].folder)), morningBytes);
    QCOMPARE(readBytes(ordersFilePath(list[0].folder)), ordersFileContent(noon));
    QVERIFY(QFileInfo::exists(settingsFilePath(list[1].folder)));
    // The time is that of the plan's own save.
    QVERIFY(list[1].savedAt.isValid());
    QVERIFY(list[1].savedAt <= list[0].savedAt);

    const CopiedPlan read = copies.read(list[1]);
    QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.join(u'\n')));
    QCOMPARE(ordersFileContent(read.table), ordersFileContent(morning));
    QCOMPARE(read.baseDate, Base);
    QCOMPARE(read.cellWidth, 11);
    // Only the owner may read the plan's past.
    QCOMPARE(modeOf(copies.folder()), 0700u);
}

void TestDailyCopies::thirtyDaysAreKept() {
    savePlan(1);
    DailyCopies copies(folder());
    for (int day = 0; day < 40; ++day)
        QCOMPARE(copies.keep(Day.addDays(day)), QString());
    // Something of the user's in the folder is left alone.
    const QString foreign = QDir(copies.folder()).filePath(QStringLiteral("meine-notizen"));
    QVERIFY(QDir().mkpath(foreign));
    const QString oldDay = QDir(copies.folder()).filePath(QStringLiteral("2026-01-01"));
    QVERIFY(QDir().mkpath(oldDay));
    QVERIFY(writeBytes(oldDay + QStringLiteral("/NOTIZ.TXT"), "bleibt"));
    QVERIFY(writeBytes(ordersFilePath(oldDay), "alt"));
    QCOMPARE(copies.keep(Day.addDays(40)), QString());

    const QList<DailyCopy> list = copies.list();
    QCOMPARE(list.size(), DailyCopies::KeptDays);
    QCOMPARE(list.first().day, Day.addDays(40));
    QCOMPARE(list.last().day, Day.addDays(40 - DailyCopies::KeptDays + 1));
    QVERIFY(QFileInfo::exists(foreign));
    QCOMPARE(readBytes(oldDay + QStringLiteral("/NOTIZ.TXT")), QByteArray("bleibt"));
    QVERIFY(!QFileInfo::exists(ordersFilePath(oldDay)));
}

void TestDailyCopies::aRowComesBackOnItsDates() {
    const PlanTable saved = savePlan(3);
    DailyCopies copies(folder());
    QCOMPARE(copies.keep(Day), QString());
    const DailyCopy copy = copies.list().constFirst();
    // The plan has rolled 5 days since: the row's days move 5 columns left.
    const std::optional<std::vector<QByteArray>> row = copies.readRow(copy, 2, Base.addDays(5));
    QVERIFY(row);
    PlanTable expected = saved;
    shiftDayCells(expected, 5);
    QCOMPARE(*row, expected.rowCells(2));
    QVERIFY(!copies.readRow(copy, 0, Base));
    QVERIFY(!copies.readRow(copy, 50, Base));
}

void TestDailyCopies::onlyPlainFilesAndNoLinks() {
    savePlan(1);
    QTemporaryDir elsewhere;
    DailyCopies copies(folder());
    // A SICHERUNGEN that points elsewhere is not written into.
    QVERIFY(QFile::link(elsewhere.path(), copies.folder()));
    QVERIFY(copies.keep(Day).contains(QStringLiteral("SICHERUNGEN")));
    QVERIFY(readBytes(elsewhere.path()).isEmpty());
    QVERIFY(entriesOf(elsewhere.path()).isEmpty());
    QVERIFY(QFile::remove(copies.folder()));

    // A pipe as INIFILE.INI would block a reader: it is not copied.
    QVERIFY(QFile::remove(settingsFilePath(folder())));
    QVERIFY(makeFifo(settingsFilePath(folder())));
    const QString problem = copies.keep(Day);
    QVERIFY2(problem.contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(problem));
    const DailyCopy copy = copies.list().constFirst();
    QVERIFY(QFileInfo(ordersFilePath(copy.folder)).isFile());
    QVERIFY(!QFileInfo::exists(settingsFilePath(copy.folder)));
}

// SICHERUNGEN a file: no copy, nothing half made; the day's first state
// gets a second name beside the plan (no space, the bytes kept whatever
// replaces the plan's file), is not replaced by a later one of that day,
// and is what the day's copy holds once one can be made.
void TestDailyCopies::aCopyThatFailsLeavesNothingAndKeepsTheDayStart() {
    savePlan(2);
    const QByteArray morning = readBytes(ordersFilePath(folder()));
    DailyCopies copies(folder());
    QVERIFY(writeBytes(copies.folder(), "kein Ordner"));
    const QString problem = copies.keep(Day);
    QVERIFY2(problem.contains(systemErrorText(ENOTDIR)), qPrintable(problem));
    QVERIFY(!copies.hasCopy(Day));
    QString error;
    const QString kept = copies.keepDayStart(Day, &error);
    QCOMPARE(kept, copies.dayStartPath(Day));
    QCOMPARE(error, QString());
    struct stat orders {};
    struct stat second {};
    QCOMPARE(::stat(QFile::encodeName(ordersFilePath(folder())).constData(), &orders), 0);
    QCOMPARE(::stat(QFile::encodeName(kept).constData(), &second), 0);
    QCOMPARE(second.st_ino, orders.st_ino);

    savePlan(4); // the first saves of the day replace the plan's files
    QCOMPARE(copies.keepDayStart(Day, &error), kept);
    QCOMPARE(readBytes(kept), morning);
    QVERIFY(
        QFileInfo::exists(settingsFilePath(folder()) + QStringLiteral(".sicherung-2026-12-21")));

    QVERIFY(QFile::remove(copies.folder()));
    QCOMPARE(copies.keep(Day), QString());
    QVERIFY(copies.hasCopy(Day));
    QCOMPARE(readBytes(ordersFilePath(copies.list().constFirst().folder)), morning);
    QVERIFY(!QFileInfo::exists(kept));
    // No first state is left beside the plan.
    QCOMPARE(entriesOf(folder()).filter(QStringLiteral(".sicherung-")), QStringList());
}

// A day whose copy could not be made keeps its first state beside the plan;
// the next day's copy puts it into that day's folder, where "Verlauf…"
// lists it. One older than the copies kept goes.
void TestDailyCopies::anEarlierDaysStartBecomesItsCopy() {
    savePlan(1);
    const QByteArray first = readBytes(ordersFilePath(folder()));
    DailyCopies copies(folder());
    QVERIFY(writeBytes(copies.folder(), "kein Ordner"));
    QString error;
    QVERIFY(!copies.keepDayStart(Day, &error).isEmpty());
    QVERIFY(writeBytes(ordersFilePath(folder()) + QStringLiteral(".sicherung-2026-01-01"), "alt"));
    QVERIFY(QFile::remove(copies.folder()));
    savePlan(3);

    QCOMPARE(copies.keep(Day.addDays(1)), QString());
    const QList<DailyCopy> list = copies.list();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[1].day, Day);
    QCOMPARE(readBytes(ordersFilePath(list[1].folder)), first);
    QVERIFY(QFileInfo::exists(settingsFilePath(list[1].folder)));
    // No first state is left beside the plan.
    QCOMPARE(entriesOf(folder()).filter(QStringLiteral(".sicherung-")), QStringList());
}

// The store tells why there is no copy once, however many saves follow, and
// once that there is one again.
void TestDailyCopies::whyNoCopyIsToldOnce() {
    savePlan(1);
    QStringList told;
    WritableStore store(folder());
    store.setClock([] { return Day; });
    store.setKeepsDailyCopies(true);
    store.setDailyCopyStateShown([&](const QString& text) { told << text; });
    m_messages.show(store.readSettings());
    m_messages.show(store.loadOrders().outcome);
    DailyCopies copies(folder());
    QVERIFY(QFile::link(QStringLiteral("/nowhere"), copies.folder()));
    for (int save = 0; save < 3; ++save) {
        store.editTable([&](PlanTable& table) {
            putOrder(table, Base, 2 + save, Base.addDays(10), 3, store.dates());
        });
        QVERIFY(m_messages.record(store.saveOrders()).succeeded());
    }
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("ist ein Verweis auf /nowhere")),
             qPrintable(told.first()));
    QVERIFY(QFile::remove(copies.folder()));
    m_messages.show(store.saveOrders());
    m_messages.show(store.saveOrders());
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.last(), QString());
    QVERIFY(copies.hasCopy(Day));
    QCOMPARE(m_messages.errors, QStringList());
}

// A copy holds KALENDER.INI too; a plan without one gets the nationwide
// calendar in its copy, and a copy from before copies held it reads as none.
void TestDailyCopies::theCalendarIsCopiedToo() {
    savePlan(1);
    DailyCopies copies(folder());
    QCOMPARE(copies.keep(Day), QString());
    CalendarSettings bavaria;
    bavaria.state = FederalState::BY;
    bavaria.closures = {{QDate(2026, 12, 24), QDate(2026, 12, 31), QStringLiteral("Urlaub")}};
    QVERIFY(writeBytes(QDir(folder()).filePath(QStringLiteral("KALENDER.INI")),
                       calendarFileContent(bavaria)));
    QCOMPARE(copies.keep(Day.addDays(1)), QString());
    const QList<DailyCopy> list = copies.list();
    QCOMPARE(list.size(), 2);
    QCOMPARE(copies.read(list[0]).calendar, std::optional<CalendarSettings>(bavaria));
    QCOMPARE(copies.read(list[1]).calendar, std::optional<CalendarSettings>(CalendarSettings()));
    QVERIFY(QFile::remove(QDir(list[1].folder).filePath(QStringLiteral("KALENDER.INI"))));
    QCOMPARE(copies.read(list[1]).calendar, std::nullopt);
    QVERIFY(copies.read(list[1]).problems.isEmpty());
}

// What was put back on a day is noted in that day's copy, in order, and
// goes with it after 30 days.
void TestDailyCopies::restoresAreNotedInTheDaysCopy() {
    savePlan(2);
    DailyCopies copies(folder());
    const CopyRestore whole{QDateTime(Day, QTime(9, 30), Qt::UTC),
                            QDateTime(Day.addDays(-3), QTime(17, 5), Qt::UTC), 0};
    const CopyRestore row{QDateTime(Day, QTime(10, 0), Qt::UTC),
                          QDateTime(Day.addDays(-2), QTime(8, 0), Qt::UTC), 2};
    // Without the day's copy there is nowhere to note it.
    QVERIFY(!copies.noteRestore(Day, whole).isEmpty());
    QCOMPARE(copies.keep(Day), QString());
    QCOMPARE(copies.noteRestore(Day, whole), QString());
    QCOMPARE(copies.noteRestore(Day, row), QString());
    QCOMPARE(copies.keep(Day.addDays(1)), QString());
    const QList<DailyCopy> list = copies.list();
    QCOMPARE(copies.restoresOf(list[1]), (QList<CopyRestore>{whole, row}));
    QVERIFY(copies.restoresOf(list[0]).isEmpty());
    // Thirty days on, the day's folder goes whole.
    QCOMPARE(copies.keep(Day.addDays(DailyCopies::KeptDays + 1)), QString());
    QVERIFY(!QFileInfo::exists(list[1].folder));
}

QTEST_GUILESS_MAIN(TestDailyCopies)
#include "tst_dailycopies.moc"
