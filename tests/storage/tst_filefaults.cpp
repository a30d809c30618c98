// Faults of the folder and the files: each gives the system's own text, the
// old files stay as they were, and the program goes on.
#include "configfolder.h"
#include "filesafety.h"
#include "orderfixture.h"
#include "ordersfile.h"
#include "permissionchecks.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "systemerrortext.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Passed to the stores and to DateText, so dates are written and read alike whatever locale the
// machine has.
const QLocale German(QLocale::German, QLocale::Germany);
// The settings texts below spell this same day as 05.12.2025; change them together.
const QDate Base(2025, 12, 5);

QString systemText(int error) {
    return systemErrorText(error);
}

} // namespace

// Most tests follow one pattern: put a plan on disk, bring about a fault, let a store save, store
// a setting and roll, then compare the bytes on disk and the messages collected. Where a fault
// needs rights or a mount the machine does not give, the test skips itself.
class TestFileFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fullDisk();
    void readOnlyFolder();
    void ordersFileIsAFolder();
    void noReadPermission();
    void newFolderIsPrivate();
    void sharedFolderStaysShared();
    void staleTemporaries_data();
    void staleTemporaries();

private:
    // Writes a plan of two orders and the settings; returns the store that
    // read them, with one order changed in memory since.
    std::unique_ptr<WritableStore> openPlan(const QString& folder);
    void expectUnchanged(const QString& folder, const QString& systemReason);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Gathers messages over a whole test, so the error counts checked below are running totals
    // since the last clear().
    RecordingMessages m_messages;
    // The bytes on disk before the fault, which expectUnchanged() compares with; openPlan() has to
    // run first to fill them.
    QByteArray m_orders;
    QByteArray m_settings;
};

// Qt Test calls this before each test function and each data row, so no test sees files or
// messages of another.
void TestFileFaults::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_messages.clear();
}

// The files are written without the store, which then has to read them as at a program start. What
// it says while reading lands in m_messages.
std::unique_ptr<WritableStore> TestFileFaults::openPlan(const QString& folder) {
    PlanTable table;
    putOrder(table, Base, 1, Base.addDays(20), 5, DateText(German));
    putOrder(table, Base, 2, Base.addDays(60), 9, DateText(German));
    writeOrdersFile(table, ordersFilePath(folder));
    // The width of 8 differs from the 12 stored later, so that call has a real change to write.
    m_settings = "[StartDateSTR]\nValue=05.12.2025\n\n[GridCellSize]\nValue=8\n";
    writeBytes(settingsFilePath(folder), m_settings);
    m_orders = readBytes(ordersFilePath(folder));
    auto store = std::make_unique<WritableStore>(folder, German);
    m_messages.show(store->readSettings());
    m_messages.show(store->loadOrders().outcome);
    // Left unsaved on purpose: the next saveOrders() has a difference to write, and a write that
    // wrongly got through would no longer match m_orders.
    store->editTable([](PlanTable& table) { table.clearRow(2); });
    return store;
}

// A failed check in here returns from this helper and not from the calling test, which runs on
// although it is already marked as failed.
void TestFileFaults::expectUnchanged(const QString& folder, const QString& systemReason) {
    QCOMPARE(readBytes(ordersFilePath(folder)), m_orders);
    QCOMPARE(readBytes(settingsFilePath(folder)), m_settings);
    // Without this the loop below would pass on an empty list, and a fault that went untold would
    // not be noticed.
    QVERIFY(!m_messages.errors.isEmpty());
    for (const QString& message : std::as_const(m_messages.errors))
        QVERIFY2(message.contains(systemReason), qPrintable(message));
}

void TestFileFaults::fullDisk() {
    if (::geteuid() != 0)
        QSKIP("Mounting a tiny file system needs root; the tests do not run as root here.");
    const QString folder = m_dir->filePath(QStringLiteral("tiny"));
    QVERIFY(QDir().mkpath(folder));
    // The size limit lets the test fill a file system of its own and leaves the machine's disk
    // alone.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=120k") != 0)
        QSKIP(qPrintable(QStringLiteral("No tmpfs could be mounted: %1").arg(systemText(errno))));
    // Runs on every way out, a failed check included, so the mount is gone before the temporary
    // folder is cleared. Detaching works even while something in it is still open.
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); });

    // The plan must be on disk before the filler takes the remaining room.
    auto store = openPlan(folder);
    QVERIFY(m_messages.isEmpty());
    // Fill the rest of the disk.
    QVERIFY(fillFileSystem(folder + QStringLiteral("/filler")));

    m_messages.show(store->saveOrders());
    QVERIFY(!m_messages.record(store->storeCellWidth(12)).succeeded());
    // 1 March 2026 lies 86 days after Base, yet the roll must report 0 days: with no room to
    // write, the start date may not move.
    QCOMPARE(m_messages.record(store->rollStartDate(QDate(2026, 3, 1))).days, 0);
    expectUnchanged(folder, systemText(ENOSPC));
    QCOMPARE(m_messages.errors.size(), 1); // one message for the full folder
    QCOMPARE(store->baseDate(), Base);

    // Room again: the program goes on and saves.
    QVERIFY(QFile::remove(folder + QStringLiteral("/filler")));
    // The table now written still has row 2 cleared, so the change made before the disk was full
    // has outlived the failed saves.
    m_messages.show(store->saveOrders());
    QCOMPARE(readBytes(ordersFilePath(folder)), ordersFileContent(store->table()));
}

void TestFileFaults::readOnlyFolder() {
    const QString folder = m_dir->filePath(QStringLiteral("plan"));
    QVERIFY(QDir().mkpath(folder));
    // Has to come before the write permission is taken away, since it creates both files.
    auto store = openPlan(folder);
    // The files keep their own write permission; it is making and renaming entries in the folder
    // that now fails. A save that wrote into the old file directly would get through and be caught
    // by the byte comparison.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // With the folder still locked, the temporary folder could not be removed after the test.
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    });
    // Root passes over file permissions, so without this the saves would succeed and the test
    // would prove nothing.
    PermissionChecksOn checks;
    if (!checks.active())
        QSKIP("Running as root without the right to drop the permission override.");

    m_messages.show(store->saveOrders());
    QVERIFY(!m_messages.record(store->storeCellWidth(12)).succeeded());
    QCOMPARE(m_messages.record(store->rollStartDate(QDate(2026, 3, 1))).days, 0);
    expectUnchanged(folder, systemText(EACCES));
    QCOMPARE(store->table().isFreeRow(2), true); // the plan in memory goes on
}

// Sets up its own files, as openPlan() would write a plan under the very name the folder takes.
void TestFileFaults::ordersFileIsAFolder() {
    const QString folder = m_dir->path();
    QVERIFY(QDir(folder).mkdir(QStringLiteral("ORDERS.TXT")));
    QVERIFY(writeBytes(settingsFilePath(folder), "[StartDateSTR]\nValue=05.12.2025\n"));
    WritableStore store(folder, German);
    m_messages.show(store.readSettings());
    // A folder of that name counts as existing, so the store does not report the orders file as
    // missing.
    QVERIFY(store.ordersFileExists());
    QVERIFY(!m_messages.record(store.loadOrders()).complete);
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(systemText(EISDIR)),
             qPrintable(m_messages.errors.first()));
    // What cannot be read is never replaced: the plan is only shown.
    QVERIFY(store.isReadOnly());
    // From here the list must stay empty: a store that is read-only passes over saves and rolls
    // without a further error.
    m_messages.clear();
    store.editTable([](PlanTable& table) { table.setCell(0, 1, "G|n"); });
    m_messages.show(store.saveOrders());
    QCOMPARE(m_messages.record(store.rollStartDate(QDate(2026, 3, 1))).days, 0);
    QCOMPARE(m_messages.errors, QStringList());
    QVERIFY(QFileInfo(ordersFilePath(folder)).isDir());
    // Nothing may be left inside the folder either, such as a temporary file.
    QCOMPARE(QDir(ordersFilePath(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
    QCOMPARE(readBytes(settingsFilePath(folder)), QByteArray("[StartDateSTR]\nValue=05.12.2025\n"));
}

void TestFileFaults::noReadPermission() {
    // A file that cannot be read stays where and as it is: no copy, no move,
    // no empty plan saved in its place, no base date moved. The window opens
    // read-only with the system's reason.
    const QString folder = m_dir->path();
    PlanTable table;
    putOrder(table, Base, 1, Base.addDays(20), 5, DateText(German));
    writeOrdersFile(table, ordersFilePath(folder));
    m_settings = "[StartDateSTR]\nValue=05.12.2025\n";
    QVERIFY(writeBytes(settingsFilePath(folder), m_settings));
    const QByteArray orders = readBytes(ordersFilePath(folder));
    // Takes away all permissions from the file, while the folder stays writable. Moving or
    // replacing the file would therefore still be possible, and the test shows that the store
    // refrains. The bytes are read just before, as they cannot be afterwards.
    QVERIFY(QFile::setPermissions(ordersFilePath(folder), {}));
    // Taken once the setup is complete, so a backup, a temporary file or a rename would show as a
    // difference later.
    const QStringList listing = entriesOf(folder);
    const auto readable = qScopeGuard([&] {
        QFile::setPermissions(ordersFilePath(folder),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    {
        // The block ends the permission checks and the store's life before the folder is looked at
        // again.
        PermissionChecksOn checks;
        if (!checks.active())
            QSKIP("Running as root without the right to drop the permission override.");

        WritableStore store(folder, German);
        m_messages.show(store.readSettings());
        const LoadResult result = m_messages.record(store.loadOrders());
        QVERIFY(!result.complete);
        QVERIFY(!result.readable);
        QVERIFY(result.backupPath.isEmpty());
        QVERIFY(store.isReadOnly());
        QCOMPARE(m_messages.errors.size(), 1);
        QCOMPARE(m_messages.errors.first(),
                 QStringLiteral("Die Auftragsdatei %1 konnte nicht gelesen werden: %2.\n\nDer "
                                "Plan wird deshalb nur zum Lesen geöffnet; Korvelund schreibt "
                                "nichts in den Ordner, damit nichts verloren geht.")
                     .arg(ordersFilePath(folder), systemText(EACCES)));
        m_messages.show(store.saveOrders());
        QCOMPARE(m_messages.record(store.rollStartDate(QDate(2026, 3, 1))).days, 0);
        // Counts as a success although nothing is written; the settings bytes compared further
        // down prove that.
        QVERIFY(m_messages.record(store.storeCellWidth(12)).succeeded());
        QCOMPARE(m_messages.errors.size(), 1);
    }
    QCOMPARE(entriesOf(folder), listing);
    QCOMPARE(modeOf(ordersFilePath(folder)), 0u); // its mode untouched too
    QVERIFY(QFile::setPermissions(ordersFilePath(folder), QFileDevice::ReadOwner));
    QCOMPARE(readBytes(ordersFilePath(folder)), orders);
    QCOMPARE(readBytes(settingsFilePath(folder)), m_settings);

    // The next start that can read it finds the plan as it was.
    m_messages.clear();
    WritableStore next(folder, German);
    m_messages.show(next.readSettings());
    QVERIFY(m_messages.record(next.loadOrders()).complete);
    QCOMPARE(next.table().rowCells(1), table.rowCells(1));
    QCOMPARE(next.baseDate(), Base);
    QVERIFY(m_messages.isEmpty());
}

void TestFileFaults::newFolderIsPrivate() {
    // The folders the program makes, and the files in them, are the user's
    // alone, whatever the umask.
    const mode_t mask = ::umask(0);
    // The umask belongs to the whole process and would otherwise carry over into the tests that
    // follow.
    const auto restore = qScopeGuard([mask] { ::umask(mask); });
    const QString parent = m_dir->filePath(QStringLiteral("config"));
    // Neither this folder nor its parent exists yet, so the program has to make both.
    const QString folder = parent + QStringLiteral("/korvelund");
    WritableStore store(folder, German);
    m_messages.show(store.readSettings());
    store.editTable(
        [](PlanTable& table) { putOrder(table, Base, 1, Base.addDays(20), 5, DateText(German)); });
    m_messages.show(store.saveOrders());
    QVERIFY(m_messages.record(store.storeBaseDate(Base)).succeeded());
    QVERIFY(m_messages.record(store.storeCellWidth(12)).succeeded());
    // An outside edit is kept aside as a private copy too.
    QVERIFY(writeBytes(ordersFilePath(folder), ordersFileContent(PlanTable())));
    // The file on disk no longer holds what the store last saved, so this save sets that version
    // aside before writing its own.
    m_messages.show(store.saveOrders());
    QCOMPARE(m_messages.errors, QStringList());
    QCOMPARE(modeOf(parent), 0700u);
    QCOMPARE(modeOf(folder), 0700u);
    const QStringList copies = keptCopiesOf(folder, QStringLiteral("ORDERS.TXT"));
    QCOMPARE(copies.size(), 1);
    for (const QString& name :
         {QStringLiteral("ORDERS.TXT"), QStringLiteral("INIFILE.INI"), copies.first()})
        QVERIFY2(modeOf(QDir(folder).filePath(name)) == 0600u, qPrintable(name));
}

void TestFileFaults::sharedFolderStaysShared() {
    // A folder set up for others (a plan shared on purpose) keeps its way:
    // new files follow the umask, existing ones keep their mode.
    const mode_t mask = ::umask(022);
    const auto restore = qScopeGuard([mask] { ::umask(mask); });
    const QString folder = m_dir->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther));
    QVERIFY(writeBytes(settingsFilePath(folder), "[GridCellSize]\nValue=8\n"));
    // The group's write bit has to be set explicitly, as the mask strips it on creation. It tells
    // a kept mode, 0664, from a newly made 0644.
    QVERIFY(::chmod(QFile::encodeName(settingsFilePath(folder)).constData(), 0664) == 0);
    WritableStore store(folder, German);
    m_messages.show(store.readSettings());
    m_messages.show(store.saveOrders());
    QVERIFY(m_messages.record(store.storeCellWidth(12)).succeeded());
    QCOMPARE(modeOf(folder), 0775u);
    QCOMPARE(modeOf(ordersFilePath(folder)), 0644u);
    QCOMPARE(modeOf(settingsFilePath(folder)), 0664u);
}

// A name counts as a temporary when it has some text, the marker, a process id in digits, a dash
// and exactly six letters or digits. It is removed if no such process runs; near misses stay.
void TestFileFaults::staleTemporaries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    // No process has the id 999999 (above the kernel's default limit).
    QTest::newRow("ours, its writer gone")
        << QStringLiteral("ORDERS.TXT.korvelund-999999-aB3dE6") << true;
    // Twenty nines exceed even an unsigned 64-bit number, so the id cannot be converted; its
    // writer still counts as gone.
    QTest::newRow("a process id past any number")
        << QStringLiteral("X.korvelund-99999999999999999999-abcdef") << true;
    // The test's parent process serves as a writer that is still running.
    QTest::newRow("ours, its writer running")
        << QStringLiteral("ORDERS.TXT.korvelund-%1-aB3dE6").arg(::getppid()) << false;
    QTest::newRow("nothing before the marker")
        << QStringLiteral(".korvelund-999999-aB3dE6") << false;
    QTest::newRow("no process id") << QStringLiteral("X.korvelund--aB3dE6") << false;
    QTest::newRow("five letters") << QStringLiteral("X.korvelund-999999-aB3dE") << false;
    QTest::newRow("seven letters") << QStringLiteral("X.korvelund-999999-aB3dE6x") << false;
    QTest::newRow("a dash among the letters")
        << QStringLiteral("X.korvelund-999999-aB3-E6") << false;
    QTest::newRow("a letter in the id") << QStringLiteral("X.korvelund-99a999-aB3dE6") << false;
    QTest::newRow("another marker") << QStringLiteral("X.korvelunt-999999-aB3dE6") << false;
    QTest::newRow("the spare") << QStringLiteral(".ORDERS.TXT.korvelund-spare") << false;
}

void TestFileFaults::staleTemporaries() {
    QFETCH(QString, name);
    QFETCH(bool, removed);
    const QString path = m_dir->filePath(name);
    QVERIFY(writeBytes(path, "half"));
    // The folder holds just this one file, so the number of files removed is 1 or 0.
    QCOMPARE(removeStaleTemporaries(m_dir->path()), removed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path), !removed);
}

// Needs no display. The include after it brings in the meta-object code for the class, which is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
