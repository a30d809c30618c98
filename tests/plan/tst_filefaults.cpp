// Faults of the folder and the files: each gives the system's own text, the
// old files stay as they were, and the program goes on.
#include "configfolder.h"
#include "filesafety.h"
#include "orderfixture.h"
#include "ordersfile.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// A fixed locale keeps the date texts the same whatever the machine is set to.
const QLocale German(QLocale::German, QLocale::Germany);
const QDate Base(2025, 12, 5);

// The expected text comes from strerror() at run time, so the tests hold in whatever language the
// system reports its errors.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Root passes every permission check. To meet the permission faults as a user
// does, the test drops the capabilities that bypass them for its thread, and
// takes them back afterwards.
class PermissionChecksOn {
public:
    // Version 3 of the interface spreads the capabilities over two 32-bit words, hence the arrays
    // of two; pid 0 means the calling thread. If either call fails, m_dropped stays false and
    // active() tells the root test to skip.
    PermissionChecksOn() {
        if (::geteuid() != 0)
            return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // The three capabilities are numbers 1, 2 and 3, so their bits lie in the first word: 2 +
        // 4 + 8 = 14.
        const quint32 bypass =
            (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        // The permitted set is left alone. It is what allows the destructor to raise the effective
        // set again.
        reduced[0].effective &= ~bypass;
        m_dropped = ::syscall(SYS_capset, &header, reduced) == 0;
    }
    ~PermissionChecksOn() {
        if (m_dropped) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            ::syscall(SYS_capset, &header, m_saved);
        }
    }
    // False when running as root and the capabilities could not be dropped.
    bool active() const { return ::geteuid() != 0 || m_dropped; }

private:
    __user_cap_data_struct m_saved[2] = {};
    bool m_dropped = false;
};

} // namespace

class TestFileFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fullDisk();
    void readOnlyFolder();
    void ordersFileIsAFolder();
    void noReadPermission();

private:
    // Writes a plan of two orders and the settings; returns the store that
    // read them, with one order changed in memory since.
    std::unique_ptr<WritableStore> openPlan(const QString& folder);
    // Compares with the bytes openPlan() recorded, so openPlan() must have run first. A failing
    // check returns from this helper alone; the calling test goes on, though it is counted as
    // failed.
    void expectUnchanged(const QString& folder, const QString& systemReason);

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
    // The content of both files as openPlan() left them on disk.
    QByteArray m_orders;
    QByteArray m_settings;
};

// Runs before each test. Assigning the new folder deletes the one of the test before.
void TestFileFaults::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_messages.clear();
}

std::unique_ptr<WritableStore> TestFileFaults::openPlan(const QString& folder) {
    PlanTable table;
    putOrder(table, Base, 1, Base.addDays(20), 5, DateText(German));
    putOrder(table, Base, 2, Base.addDays(60), 9, DateText(German));
    writeOrdersFile(table, ordersFilePath(folder));
    // The start date is Base in German notation, matching the dates the two orders were put in
    // with.
    m_settings = "[StartDateSTR]\nValue=05.12.2025\n\n[GridCellSize]\nValue=8\n";
    writeBytes(settingsFilePath(folder), m_settings);
    m_orders = readBytes(ordersFilePath(folder));
    auto store = std::make_unique<WritableStore>(folder, German);
    m_messages.show(store->readSettings());
    m_messages.show(store->loadOrders().outcome);
    // Memory now differs from the disk. Without this change a save would write the same content
    // again, and comparing the files afterwards would prove nothing.
    store->writableTable().clearRow(2);
    return store;
}

void TestFileFaults::expectUnchanged(const QString& folder, const QString& systemReason) {
    QCOMPARE(readBytes(ordersFilePath(folder)), m_orders);
    QCOMPARE(readBytes(settingsFilePath(folder)), m_settings);
    // The loop below would pass on an empty list, so a fault that went unreported has to be caught
    // here.
    QVERIFY(!m_messages.errors.isEmpty());
    for (const QString& message : std::as_const(m_messages.errors))
        QVERIFY2(message.contains(systemReason), qPrintable(message));
}

void TestFileFaults::fullDisk() {
    if (::geteuid() != 0)
        QSKIP("Mounting a tiny file system needs root; the tests do not run as root here.");
    const QString folder = m_dir->filePath(QStringLiteral("tiny"));
    QVERIFY(QDir().mkpath(folder));
    // 120k is 30 pages of 4096 bytes: enough for the small plan, and quickly filled.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=120k") != 0)
        QSKIP(qPrintable(QStringLiteral("No tmpfs could be mounted: %1").arg(systemText(errno))));
    // Declared before the store, so it runs after the store is destroyed. MNT_DETACH detaches the
    // mount even if something in it is still open; a mount left behind would keep the temporary
    // folder from being removed.
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); });

    // The plan has to be written before the disk is filled, and without any message, so that the
    // messages checked later come from the full disk.
    auto store = openPlan(folder);
    QVERIFY(m_messages.isEmpty());
    // Fill the rest of the disk.
    QFile filler(folder + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // QFile buffers what it is given, so a write can seem to succeed on a full disk; the flush
    // after every block brings the error out and ends the loop.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();

    // Three different writes meet the full disk: the orders, a setting, and a new start date,
    // which would move the plan from December to March.
    m_messages.show(store->saveOrders());
    QVERIFY(!m_messages.record(store->storeCellWidth(12)).succeeded());
    // Zero days means the plan was not rolled. The base date is checked again below, since memory
    // must not run ahead of the files.
    QCOMPARE(m_messages.record(store->rollStartDate(QDate(2026, 3, 1))).days, 0);
    expectUnchanged(folder, systemText(ENOSPC));
    QCOMPARE(m_messages.errors.size(), 1); // one message for the full folder
    QCOMPARE(store->baseDate(), Base);

    // Room again: the program goes on and saves.
    QVERIFY(QFile::remove(folder + QStringLiteral("/filler")));
    m_messages.show(store->saveOrders());
    // The row cleared in memory reaches the disk at last: the file equals what the current table
    // would be written as.
    QCOMPARE(readBytes(ordersFilePath(folder)), ordersFileContent(store->table()));
}

void TestFileFaults::readOnlyFolder() {
    const QString folder = m_dir->filePath(QStringLiteral("plan"));
    QVERIFY(QDir().mkpath(folder));
    auto store = openPlan(folder);
    // The folder loses its write permission while the modes of the files in it stay as they were.
    // Creating, renaming or removing an entry now fails with EACCES.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // QTemporaryDir could not delete the files in a folder without write permission, so it is
    // given back however the test ends.
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    });
    // Created after openPlan(), which still has to write. Being declared last it is destroyed
    // first, so the capabilities return before the folder becomes writable again.
    PermissionChecksOn checks;
    if (!checks.active())
        QSKIP("Running as root without the right to drop the permission override.");

    m_messages.show(store->saveOrders());
    QVERIFY(!m_messages.record(store->storeCellWidth(12)).succeeded());
    QCOMPARE(m_messages.record(store->rollStartDate(QDate(2026, 3, 1))).days, 0);
    expectUnchanged(folder, systemText(EACCES));
    QCOMPARE(store->table().isFreeRow(2), true); // the plan in memory goes on
}

void TestFileFaults::ordersFileIsAFolder() {
    const QString folder = m_dir->path();
    // A folder takes the name of the orders file, so the path exists but can be neither read nor
    // written as a file.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("ORDERS.TXT")));
    QVERIFY(writeBytes(settingsFilePath(folder), "[StartDateSTR]\nValue=05.12.2025\n"));
    WritableStore store(folder, German);
    m_messages.show(store.readSettings());
    // True for the folder as well: the name is taken, and the plan must not be treated as a new
    // one.
    QVERIFY(store.ordersFileExists());
    QVERIFY(!m_messages.record(store.loadOrders()).complete);
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(systemText(EISDIR)),
             qPrintable(m_messages.errors.first()));
    // Cleared so that the single message expected next is the one from saving.
    m_messages.clear();
    store.writableTable().setCell(0, 1, "G|n");
    m_messages.show(store.saveOrders());
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(systemText(EISDIR)),
             qPrintable(m_messages.errors.first()));
    // The save must not have removed the folder or put a file in its place, nor left anything
    // inside it.
    QVERIFY(QFileInfo(ordersFilePath(folder)).isDir());
    QCOMPARE(QDir(ordersFilePath(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestFileFaults::noReadPermission() {
    const QString folder = m_dir->path();
    PlanTable table;
    putOrder(table, Base, 1, Base.addDays(20), 5, DateText(German));
    writeOrdersFile(table, ordersFilePath(folder));
    // Read while that is still possible; the next line leaves the owner nothing but the right to
    // write.
    const QByteArray orders = readBytes(ordersFilePath(folder));
    QVERIFY(QFile::setPermissions(ordersFilePath(folder), QFileDevice::WriteOwner));
    PermissionChecksOn checks;
    if (!checks.active())
        QSKIP("Running as root without the right to drop the permission override.");

    WritableStore store(folder, German);
    m_messages.show(store.readSettings());
    const LoadResult result = m_messages.record(store.loadOrders());
    QVERIFY(!result.complete);
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(systemText(EACCES)),
             qPrintable(m_messages.errors.first()));
    // A file that cannot be copied is moved aside whole, so no save can
    // overwrite it; the message names where it is.
    QVERIFY2(m_messages.errors.first().contains(result.backupPath),
             qPrintable(m_messages.errors.first()));
    // The moved file keeps its mode, so the owner needs the read permission back before its bytes
    // can be compared.
    QVERIFY(
        QFile::setPermissions(result.backupPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(readBytes(result.backupPath), orders);
    // The move left the old path free, so this save creates a new orders file there.
    m_messages.show(store.saveOrders()); // goes on
    QVERIFY(QFileInfo::exists(ordersFilePath(folder)));
}

QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
