// What keeps the plan's files from being lost or misread: the base date
// checked against the orders, the journal of the roll, outside edits,
// stale temporaries and a folder that cannot be used.
#include "configfolder.h"
#include "filesafety.h"
#include "orderfixture.h"
#include "ordersfile.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "rolljournal.h"
#include "systemerrortext.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {
// Rolls are asked for on this fixed day rather than the clock's, so the distance to the base dates
// written below stays the same on whatever day the tests run.
const QDate Today(2026, 3, 10);
// The locales are picked for their date forms. German writes 05.12.2025; 12/06/2025 is 6 December
// to US English but 12 June to French, which is the trap one of the tests sets.
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale UsEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale French(QLocale::French, QLocale::France);

// Lower-case hex, the form version 2 journals carry both for the earlier file contents and for
// their closing check.
QByteArray sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A journal with what the files held, as the program wrote it before it
// checked journals with SHA-1 (version 2), or as it writes one now.
QByteArray journalOf(int version, const QList<RollJournal::Entry>& entries,
                     const QList<QByteArray>& before) {
    // Any version but 2 goes through the program's own encoder, so those rows follow the current
    // format by themselves, while version 2 has to be spelled out here by hand. Both need one
    // element in `before` for each entry, in the same order.
    if (version != 2)
        return RollJournal::encode(entries, {before.begin(), before.end()});
    QByteArray body = "KORVELUND-JOURNAL 2\n";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The size counts the bytes of the content without the newline added after it. For
        // "[StartDateSTR]\nValue=08.12.2025\n" that is 14 + 1 + 6 + 10 + 1, so the line reads
        // INIFILE.INI 32 and then the hash. The hash is of what the file held before the roll, not
        // of the content that follows.
        body += entries[i].fileName.toUtf8() + ' ' + QByteArray::number(entries[i].content.size()) +
                ' ' + sha256Hex(before[i]) + '\n' + entries[i].content + '\n';
    }
    // The closing hash covers the header line and every entry, so it has to be taken after the
    // loop has finished the body.
    return body + "SHA256 " + sha256Hex(body) + '\n';
}

// Shared by two data slots, so that their tests run once with each journal format; the tests fetch
// the number under the column name "version".
void addJournalVersions() {
    QTest::addColumn<int>("version");
    QTest::addRow("as written now") << 3;
    QTest::addRow("as an earlier version wrote it") << 2;
}
} // namespace

// Each test lays out files in a fresh temporary folder, lets a WritableStore work on it and then
// compares the files byte by byte and counts the messages. The usual order is readSettings(),
// which also finishes or rejects a journal and clears stale temporaries, then loadOrders(), which
// checks the base date against the orders, and then a roll or a save. Crashes are imitated by
// writing the files in the state a kill would leave, not by stopping the program.
class TestPlanSafety : public QObject {
    Q_OBJECT

private slots:
    void init();

    void baseDateFromTheOrders_data();
    void baseDateFromTheOrders();
    void nothingAgreesRollsNothing();
    void rollUnderOneLocaleReadUnderAnother();

    void interruptedRollIsFinished();
    void damagedJournalIsKeptAside_data();
    void damagedJournalIsKeptAside();
    void failedRollChangesNothing();
    void journalLeftBehindIsNotApplied_data() { addJournalVersions(); }
    void journalLeftBehindIsNotApplied();
    void halfDoneJournalIsFinished_data() { addJournalVersions(); }
    void halfDoneJournalIsFinished();

    void outsideEditIsKeptAside();
    void outsideBaseDateIsNotMerged();

    void staleTemporariesAreRemoved();
    void unusableFolderIsReportedOnce();
    void relativeXdgConfigHomeIsIgnored();

private:
    // A saved plan of three orders under `base`, labels in `dates`' form.
    PlanTable writePlan(QDate base, const DateText& dates);

    // Held by pointer so that init() can replace it; destroying the old object removes its folder
    // with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by all tests and emptied in init(). show() takes an outcome just for its messages,
    // while record() also hands the result back, so that the check around it can look at it.
    RecordingMessages m_messages;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// files or messages of another. If a check fails here, the test itself is not run.
void TestPlanSafety::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_messages.clear();
}

PlanTable TestPlanSafety::writePlan(QDate base, const DateText& dates) {
    PlanTable table;
    putOrder(table, base, 1, base.addDays(40), 5, dates);
    putOrder(table, base, 3, base.addDays(10), 30, dates, "32768");
    putOrder(table, base, 7, base.addDays(700), 90, dates, "0"); // cut at the last column
    // The orders file is the only one written. INIFILE.INI is left to the caller, and a test that
    // skips it starts with no stored base date.
    writeOrdersFile(table, ordersFilePath(m_dir->path()));
    return table;
}

void TestPlanSafety::baseDateFromTheOrders_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("told"); // the user hears of the repaired date

    const QDate base(2025, 12, 5);
    QTest::newRow("agrees") << QByteArray("[StartDateSTR]\nValue=05.12.2025\n") << false;
    // Missing and empty hold the same column value; the test tells them apart by the row's name,
    // so renaming this row would make it write an empty file instead.
    QTest::newRow("missing file") << QByteArray() << true;
    QTest::newRow("empty file") << QByteArray("") << true;
    QTest::newRow("no base date") << QByteArray("[GridCellSize]\nValue=12\n") << true;
    QTest::newRow("garbage") << QByteArray("\x01\xff[[=\n\n==") << true;
    // The length is given because the text holds zero bytes: without it the array would end at the
    // first one, after 3 bytes. The 30 are the 2 of the byte order mark and 2 for each of the 14
    // characters.
    QTest::newRow("UTF-16") << QByteArray("\xff\xfe[\0S\0t\0a\0r\0t\0D\0a\0t\0e\0S\0T\0R\0]\0", 30)
                            << true;
    // A well-formed date that can be read without trouble. Nothing but the comparison with the
    // orders shows that it is wrong.
    QTest::newRow("another date") << QByteArray("[StartDateSTR]\nValue=30.08.2020\n") << true;
    // Means 5 December, which agrees with the orders, so the foreign form alone must not raise a
    // notice.
    QTest::newRow("US form, month first")
        << QByteArray("[StartDateSTR]\nValue=12/05/2025\n") << false;
    Q_UNUSED(base);
}

void TestPlanSafety::baseDateFromTheOrders() {
    // Each label holds its start date and its cells hold its columns: a base
    // date that is missing, unreadable or wrong is taken from them, stored,
    // and the plan rolls on the true dates.
    QFETCH(QByteArray, settings);
    QFETCH(bool, told);
    const QDate base(2025, 12, 5);
    const DateText german(German);
    const PlanTable table = writePlan(base, german);
    if (QTest::currentDataTag() != QByteArray("missing file"))
        QVERIFY(writeBytes(settingsFilePath(m_dir->path()), settings));

    WritableStore store(m_dir->path(), German);
    m_messages.show(store.readSettings());
    QVERIFY(m_messages.record(store.loadOrders()).complete);
    QCOMPARE(store.baseDate(), base);
    QCOMPARE(m_messages.notices.size(), told ? 1 : 0);
    QCOMPARE(m_messages.errors, QStringList());

    // A second store reads the settings without loading the orders, so the date it finds can only
    // come from the file. The roll below is done on the first store, which has the orders loaded.
    WritableStore next(m_dir->path(), German);
    m_messages.show(next.readSettings());
    QCOMPARE(next.baseDate(), base); // stored
    QVERIFY(m_messages.record(store.rollStartDate(Today)).days > 0);
    QVERIFY(ordersOnTheirDates(store.table(), store.baseDate(), german));
}

void TestPlanSafety::nothingAgreesRollsNothing() {
    const QDate base(2025, 12, 5);
    const DateText german(German);
    PlanTable table;
    putOrder(table, base, 1, base.addDays(40), 5, german);
    // The cells are laid out from 8 December while the first order's are laid out from 5 December.
    // With one order speaking for each date, no single base date fits both.
    putOrder(table, base.addDays(3), 2, base.addDays(50), 5, german); // three days off
    writeOrdersFile(table, ordersFilePath(m_dir->path()));
    const QByteArray orders = readBytes(ordersFilePath(m_dir->path()));

    WritableStore store(m_dir->path(), German);
    m_messages.show(store.readSettings());
    m_messages.show(store.loadOrders().outcome);
    QCOMPARE(m_messages.errors.size(), 1);
    // A roll on a guessed date would move orders to wrong days, so it must report 0 days and leave
    // the orders file as it was, byte for byte.
    QCOMPARE(m_messages.record(store.rollStartDate(Today)).days, 0);
    QCOMPARE(readBytes(ordersFilePath(m_dir->path())), orders);
    // No date was found, so none may be written either: a stored guess would look like a real base
    // date at the next start.
    QVERIFY(!QFileInfo::exists(settingsFilePath(m_dir->path())));
}

void TestPlanSafety::rollUnderOneLocaleReadUnderAnother() {
    // Rolled under US English the base date is stored month first; French
    // reads day first. The orders decide, so nothing moves.
    const QDate base(2025, 12, 1);
    const DateText us(UsEnglish);
    writePlan(base, us);
    {
        WritableStore store(m_dir->path(), UsEnglish);
        // There is no settings file yet, so the store is given its base date directly.
        store.setBaseDate(base);
        m_messages.show(store.readSettings());
        QVERIFY(m_messages.record(store.loadOrders()).complete);
        // The base date becomes the day before the one passed in: from 1 December, a roll on the
        // 7th moves it 5 days, to the 6th.
        QVERIFY(m_messages.record(store.rollStartDate(QDate(2025, 12, 7))).days >
                0); // to 6 December
        QCOMPARE(store.baseDate(), QDate(2025, 12, 6));
    }
    QVERIFY(readBytes(settingsFilePath(m_dir->path())).contains("Value=12/06/2025"));

    WritableStore store(m_dir->path(), French);
    m_messages.show(store.readSettings());
    m_messages.show(store.loadOrders().outcome);
    QCOMPARE(store.baseDate(), QDate(2025, 12, 6));
    QVERIFY(ordersOnTheirDates(store.table(), store.baseDate(), us));
    QCOMPARE(m_messages.errors, QStringList());
}

void TestPlanSafety::interruptedRollIsFinished() {
    // A crash after the journal was written, before both files were replaced:
    // the next start finishes the step, so the files agree again.
    const QDate base(2025, 12, 5);
    const DateText german(German);
    writePlan(base, german);
    QVERIFY(writeBytes(settingsFilePath(m_dir->path()), "[StartDateSTR]\nValue=05.12.2025\n"));
    PlanTable rolled = writePlan(base, german);
    const QByteArray newSettings = "[StartDateSTR]\nValue=08.12.2025\n";
    PlanTable shifted;
    // The order keeps its start date but is laid out from a base three days later, so it begins 37
    // days after the base instead of 40. That is what a roll by three days does to it.
    putOrder(shifted, base.addDays(3), 1, base.addDays(40), 5, german);
    const QByteArray newOrders = ordersFileContent(shifted);
    QVERIFY(
        writeBytes(RollJournal(m_dir->path()).path(),
                   RollJournal::encode({{"ORDERS.TXT", newOrders}, {"INIFILE.INI", newSettings}})));
    // Half done: the settings already replaced, the orders not yet.
    QVERIFY(writeBytes(settingsFilePath(m_dir->path()), newSettings));

    WritableStore store(m_dir->path(), German);
    m_messages.show(store.readSettings());
    // Checked before loadOrders() is called: readSettings() alone has to finish the step, and must
    // do so before it takes the base date from the file. Otherwise the store would hold 5 December
    // beside orders laid out from the 8th.
    QCOMPARE(readBytes(ordersFilePath(m_dir->path())), newOrders);
    QCOMPARE(readBytes(settingsFilePath(m_dir->path())), newSettings);
    QVERIFY(!QFileInfo::exists(RollJournal(m_dir->path()).path()));
    QCOMPARE(store.baseDate(), base.addDays(3));
    QVERIFY(m_messages.record(store.loadOrders()).complete);
    QVERIFY(ordersOnTheirDates(store.table(), store.baseDate(), german));
    // Finishing an interrupted roll is silent; the user has nothing to decide or repair.
    QVERIFY(m_messages.isEmpty());
}

void TestPlanSafety::damagedJournalIsKeptAside_data() {
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<int>("damagedAt");
    const QByteArray settings = "[StartDateSTR]\nValue=x\n";
    const QByteArray before = "[StartDateSTR]\nValue=05.12.2025\n";
    // A fixed position, not one searched for as in the rows below. If the encoder ever writes more
    // or less ahead of the file name, the damage lands somewhere else and this number has to
    // follow.
    QTest::addRow("name, without what the file held")
        << RollJournal::encode({{"INIFILE.INI", settings}}) << 25;
    // The byte in the middle of the content: only the check can tell.
    for (const int version : {3, 2}) {
        const QByteArray journal = journalOf(version, {{"INIFILE.INI", settings}}, {before});
        // Adding 6 skips "Value=" and lands on the x, wherever the format puts it. Turning x into
        // Z keeps the content at 23 bytes and still shaped like a settings file, so neither its
        // size nor its form gives the damage away.
        QTest::addRow("content, version %d", version)
            << journal << int(journal.indexOf("Value=x") + 6);
    }
}

void TestPlanSafety::damagedJournalIsKeptAside() {
    QFETCH(QByteArray, journal);
    QFETCH(int, damagedAt);
    // The same bytes the content rows name as the earlier state. The file therefore matches the
    // journal, and the damage is what has to stop it from being applied.
    const QByteArray settings = "[StartDateSTR]\nValue=05.12.2025\n";
    QVERIFY(writeBytes(settingsFilePath(m_dir->path()), settings));
    journal[damagedAt] = 'Z';
    QVERIFY(writeBytes(RollJournal(m_dir->path()).path(), journal));

    WritableStore store(m_dir->path(), German);
    m_messages.show(store.readSettings());
    QCOMPARE(readBytes(settingsFilePath(m_dir->path())), settings);
    QCOMPARE(m_messages.errors.size(), 1);
    const QStringList kept = keptCopiesOf(m_dir->path(), QStringLiteral("ROLL.JOURNAL"));
    QCOMPARE(kept.size(), 1);
    // The copy must hold the journal exactly as it was found, damage included, so that whatever
    // can be read from it is not lost.
    QCOMPARE(readBytes(m_dir->filePath(kept.first())), journal);
}

void TestPlanSafety::failedRollChangesNothing() {
    // The settings cannot be replaced: neither file changes, no journal stays.
    const QDate base(2025, 12, 5);
    const DateText german(German);
    writePlan(base, german);
    // A folder in the place of the settings file. A file can be neither opened for writing nor
    // renamed onto it, and the system answers EISDIR, which the message must pass on.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("INIFILE.INI")));
    const QByteArray orders = readBytes(ordersFilePath(m_dir->path()));
    WritableStore store(m_dir->path(), German);
    QVERIFY(m_messages.record(store.loadOrders()).complete);
    // Loading with no readable settings may have its own things to report. They are dropped so
    // that the count below belongs to the roll alone.
    m_messages.clear();
    QCOMPARE(m_messages.record(store.rollStartDate(Today)).days, 0);
    QCOMPARE(readBytes(ordersFilePath(m_dir->path())), orders);
    // The full listing also shows that no temporary file was left, besides the journal being gone.
    QCOMPARE(entriesOf(m_dir->path()),
             (QStringList{QStringLiteral("INIFILE.INI"), QStringLiteral("ORDERS.TXT")}));
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(systemErrorText(EISDIR)),
             qPrintable(m_messages.errors.first()));
}

void TestPlanSafety::journalLeftBehindIsNotApplied() {
    // The roll was done but its journal could not be removed; the plan was
    // saved since. The journal must not undo that save.
    const QByteArray oldOrders = "old orders";
    const QByteArray oldSettings = "[StartDateSTR]\nValue=05.12.2025\n";
    const QByteArray newSettings = "[StartDateSTR]\nValue=08.12.2025\n";
    const QByteArray newOrders = ordersFileContent(PlanTable());
    QFETCH(int, version);
    QVERIFY(writeBytes(RollJournal(m_dir->path()).path(),
                       journalOf(version, {{"ORDERS.TXT", newOrders}, {"INIFILE.INI", newSettings}},
                                 {oldOrders, oldSettings})));
    // The saved orders match neither the old nor the new state in the journal, and that is the
    // sign that the roll is over. The settings, being equal to the new state, could just as well
    // come from a half-done roll.
    PlanTable saved;
    saved.setCell(0, 1, "G|nach dem Rollen");
    const QByteArray savedOrders = ordersFileContent(saved);
    QVERIFY(writeBytes(ordersFilePath(m_dir->path()), savedOrders));
    QVERIFY(writeBytes(settingsFilePath(m_dir->path()), newSettings));

    WritableStore store(m_dir->path(), German);
    m_messages.show(store.readSettings());
    QCOMPARE(readBytes(ordersFilePath(m_dir->path())), savedOrders);
    QCOMPARE(readBytes(settingsFilePath(m_dir->path())), newSettings);
    // The outdated journal is removed as well as ignored, so that it cannot be looked at again on
    // a later start.
    QCOMPARE(entriesOf(m_dir->path()),
             (QStringList{QStringLiteral("INIFILE.INI"), QStringLiteral("ORDERS.TXT")}));
    QVERIFY(m_messages.isEmpty());
}

void TestPlanSafety::halfDoneJournalIsFinished() {
    // A kill between the two renames: one file new, the other still old.
    const QByteArray oldOrders = ordersFileContent(PlanTable());
    const QByteArray oldSettings = "[StartDateSTR]\nValue=05.12.2025\n";
    PlanTable rolled;
    rolled.setCell(0, 1, "G|gerollt");
    const QByteArray newOrders = ordersFileContent(rolled);
    const QByteArray newSettings = "[StartDateSTR]\nValue=08.12.2025\n";
    QFETCH(int, version);
    QVERIFY(writeBytes(RollJournal(m_dir->path()).path(),
                       journalOf(version, {{"ORDERS.TXT", newOrders}, {"INIFILE.INI", newSettings}},
                                 {oldOrders, oldSettings})));
    // The reverse of the interrupted roll above: here the orders are new and the settings old.
    // Each file matches one of the two states the journal knows, so finishing it overwrites
    // nobody's later work.
    QVERIFY(writeBytes(ordersFilePath(m_dir->path()), newOrders));
    QVERIFY(writeBytes(settingsFilePath(m_dir->path()), oldSettings));

    WritableStore store(m_dir->path(), German);
    m_messages.show(store.readSettings());
    QCOMPARE(readBytes(ordersFilePath(m_dir->path())), newOrders);
    QCOMPARE(readBytes(settingsFilePath(m_dir->path())), newSettings);
    QVERIFY(!QFileInfo::exists(RollJournal(m_dir->path()).path()));
    QCOMPARE(store.baseDate(), QDate(2025, 12, 8));
    QVERIFY(m_messages.isEmpty());
}

void TestPlanSafety::outsideEditIsKeptAside() {
    const QDate base(2025, 12, 5);
    writePlan(base, DateText(German));
    WritableStore store(m_dir->path(), German);
    m_messages.show(store.readSettings());
    m_messages.show(store.loadOrders().outcome);
    // The plan was written without settings, so loading it reports the repaired base date.
    // Dropping that lets the count below start at the outside edit.
    m_messages.clear();

    const QByteArray outside = readBytes(store.ordersFilePath()).replace("Auftrag 1", "Extern 1");
    QVERIFY(writeBytes(store.ordersFilePath(), outside));
    store.editTable([](PlanTable& table) { table.setCell(0, 2, "Neu|n"); });
    m_messages.show(store.saveOrders());
    QCOMPARE(m_messages.notices.size(), 1);
    const QStringList kept = keptCopiesOf(m_dir->path(), QStringLiteral("ORDERS.TXT"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readBytes(m_dir->filePath(kept.first())), outside);
    // The program's own table wins the file, and the outside version survives beside it as the
    // kept copy.
    QCOMPARE(readBytes(store.ordersFilePath()), ordersFileContent(store.table()));

    // Our own save is no outside edit, nor is a file only touched.
    m_messages.show(store.saveOrders());
    QFile touched(store.ordersFilePath());
    // ReadWrite leaves the content as it is, where WriteOnly alone would empty the file. The file
    // has to be open for its time to be set.
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addDays(1),
                                QFileDevice::FileModificationTime));
    touched.close();
    // The time is now a day ahead but the bytes are the same. The notice count must stay at 1, so
    // a changed time by itself may not count as an edit.
    m_messages.show(store.saveOrders());
    QCOMPARE(m_messages.notices.size(), 1);
    QCOMPARE(m_messages.errors, QStringList());
}

void TestPlanSafety::outsideBaseDateIsNotMerged() {
    // The width is stored with this plan's own base date; the outside
    // version is kept aside, so the stored date stays with the saved cells.
    const QDate base(2025, 12, 5);
    writePlan(base, DateText(German));
    QVERIFY(writeBytes(settingsFilePath(m_dir->path()), "[StartDateSTR]\nValue=05.12.2025\n"));
    WritableStore store(m_dir->path(), German);
    m_messages.show(store.readSettings());
    m_messages.show(store.loadOrders().outcome);
    // Of the same size, and with the time the file had: as an edit within
    // the same tick of the file system's clock looks, whenever it runs.
    const QByteArray outside = "[StartDateSTR]\nValue=01.01.2026\n";
    struct stat read {};
    // Taken after the store has read the file and before the outside write, because this is the
    // time that is put back afterwards.
    QCOMPARE(::stat(QFile::encodeName(store.settingsFilePath()).constData(), &read), 0);
    QVERIFY(writeBytes(store.settingsFilePath(), outside));
    // The first element is the access time, which is left alone, and the second the modification
    // time. Both versions are 32 bytes long, so after this neither size nor modification time can
    // show the edit.
    const timespec times[2] = {{0, UTIME_OMIT}, read.st_mtim};
    QCOMPARE(
        ::utimensat(AT_FDCWD, QFile::encodeName(store.settingsFilePath()).constData(), times, 0),
        0);

    // Storing the width rewrites the whole settings file. Had it added the width to what is on
    // disk now, 1 January would have been stored beside cells laid out from 5 December.
    QVERIFY(m_messages.record(store.storeCellWidth(12)).succeeded());
    QCOMPARE(readBytes(store.settingsFilePath()),
             QByteArray("[StartDateSTR]\nValue=05.12.2025\n\n[GridCellSize]\nValue=12\n"));
    QCOMPARE(m_messages.notices.size(), 1);
    const QStringList kept = keptCopiesOf(m_dir->path(), QStringLiteral("INIFILE.INI"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readBytes(m_dir->filePath(kept.first())), outside);
}

void TestPlanSafety::staleTemporariesAreRemoved() {
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForStarted());
    // Has to be read before waiting for the end. After the wait the process is gone, and its
    // number stands for a program that was killed while writing.
    const qint64 gonePid = gone.processId(); // 0 once it has finished
    QVERIFY(gone.waitForFinished());
    const QString deadPid = QString::number(gonePid);
    const QString ownPid = QString::number(QCoreApplication::applicationPid());
    // A temporary is named after its file, then korvelund, the number of the writing process and
    // six characters. The first two belong to the ended process and must go; the other three must
    // stay, one of them because this very process is still running.
    const QStringList names = {
        QStringLiteral("ORDERS.TXT.korvelund-%1-aB3dE6").arg(deadPid),
        QStringLiteral("INIFILE.INI.korvelund-%1-zzzzzz").arg(deadPid),
        QStringLiteral("ORDERS.TXT.korvelund-%1-aB3dE6").arg(ownPid), // being written
        QStringLiteral("ORDERS.TXT.aB3dE6"),                          // not ours
        QStringLiteral("notes.korvelund-x-aB3dE6"),                   // not ours
    };
    for (const QString& name : names)
        QVERIFY(writeBytes(m_dir->filePath(name), "x"));

    WritableStore store(m_dir->path(), German);
    m_messages.show(store.readSettings());
    // Sorted for the comparison with the folder's listing, which also proves that reading the
    // settings created no file of its own.
    QStringList left = names.mid(2);
    left.sort();
    QCOMPARE(entriesOf(m_dir->path()), left);

    WritableStore reader(m_dir->path(), German);
    // Set before the settings are read, since that is the call that cleans up. The file put back
    // below is one the first store has just removed.
    reader.setReadOnly(true);
    QVERIFY(writeBytes(m_dir->filePath(names.first()), "x"));
    m_messages.show(reader.readSettings()); // a read-only window cleans nothing
    QVERIFY(QFileInfo::exists(m_dir->filePath(names.first())));
}

void TestPlanSafety::unusableFolderIsReportedOnce() {
    // Everything the start-up does fails alike: one message says it all.
    QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("blocked")), "x"));
    WritableStore store(m_dir->filePath(QStringLiteral("blocked/korvelund")), German);
    m_messages.show(store.readSettings());
    QVERIFY(!m_messages.record(store.storeBaseDate(Today.addDays(-16))).succeeded());
    for (int i = 0; i < 6; ++i)
        m_messages.show(store.saveOrders());
    // Puts the base date far enough back that the roll has something to do; its 0 days then come
    // from the folder and not from a plan already up to date.
    store.setBaseDate(Today.addDays(-30));
    QCOMPARE(m_messages.record(store.rollStartDate(Today)).days, 0);
    QVERIFY(!m_messages.record(store.storeCellWidth(10)).succeeded());
    // Every call above still has to report failure through its result. It is the message that
    // appears once and is not repeated.
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(QStringLiteral("kann nicht benutzt werden")),
             qPrintable(m_messages.errors.first()));
    QVERIFY2(m_messages.errors.first().contains(systemErrorText(ENOTDIR)),
             qPrintable(m_messages.errors.first()));
}

void TestPlanSafety::relativeXdgConfigHomeIsIgnored() {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    const QString folder = configFolderPath();
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    const QString absolute = configFolderPath();
    // Put back before the comparisons, because a failing QCOMPARE leaves the function at once and
    // the changed variable would stay set for the rest of the process.
    qputenv("XDG_CONFIG_HOME", saved);
    // A relative path is invalid under the XDG base directory rules, so the folder falls back to
    // .config in the home directory, as if the variable were not set.
    QCOMPARE(folder, QDir::homePath() + QStringLiteral("/.config/") + programName());
    QCOMPARE(absolute, m_dir->path() + u'/' + programName());
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestPlanSafety)
#include "tst_plansafety.moc"
