// The orders file saved through its spare: swapped in whole, the spare
// written into only when nobody else can see it, and the old way wherever
// the spare cannot be used.
#include "configfolder.h"
#include "planerror.h"
#include "sparesave.h"
#include "syscallfaults.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Whether this folder's file system grants write leases (the spare is then
// reused; without them it is made anew each time).
bool leasesWork(const QString& folder) {
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/lease-probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const bool works = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    if (fd >= 0)
        ::close(fd);
    ::unlink(probe.constData());
    return works;
}

// Whether this folder's file system swaps two names in one step (without,
// every save renames its spare over the file).
bool swapsWork(const QString& folder) {
    const QByteArray one = QFile::encodeName(folder + QStringLiteral("/swap-probe-1"));
    const QByteArray two = QFile::encodeName(folder + QStringLiteral("/swap-probe-2"));
    const bool made =
        writeBytes(QFile::decodeName(one), "1") && writeBytes(QFile::decodeName(two), "2");
    const bool works = made && ::renameat2(AT_FDCWD, one.constData(), AT_FDCWD, two.constData(),
                                           RENAME_EXCHANGE) == 0;
    ::unlink(one.constData());
    ::unlink(two.constData());
    return works;
}

} // namespace

constexpr char NoSwap[] = "This file system cannot swap two names; each save renames its spare.";

class TestSpareSave : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_orders;
    QString m_spare;
    bool m_swaps = false;

    // Saves the plan with every system call recorded; the number of the
    // first call named `name` in that save (0: none), where a fault can be
    // armed for the next one.
    int callNumberOf(const char* name) {
        syscallfaults::arm(0, 0);
        writeFileThroughSpare(m_orders, "plan C\r\n");
        syscallfaults::disarm();
        return int(syscallfaults::calls().indexOf(QString::fromLatin1(name))) + 1;
    }

private slots:
    void init() {
        m_dir.remove();
        m_dir = QTemporaryDir();
        QVERIFY(m_dir.isValid());
        m_orders = ordersFilePath(m_dir.path());
        m_spare = spareFilePath(m_orders);
        m_swaps = swapsWork(m_dir.path());
        QVERIFY(writeBytes(m_orders, "plan A, the longest of them\r\n"));
    }

    // Each save swaps: the file holds the new bytes, the spare the ones
    // before, and the second save writes into the file the first replaced.
    void swapsWithSpare() {
        if (!m_swaps)
            QSKIP(NoSwap);
        const ino_t first = inodeOf(m_orders);
        writeFileThroughSpare(m_orders, "plan B\r\n");
        QCOMPARE(readBytes(m_orders), QByteArray("plan B\r\n"));
        QCOMPARE(readBytes(m_spare), QByteArray("plan A, the longest of them\r\n"));
        QCOMPARE(inodeOf(m_spare), first);

        writeFileThroughSpare(m_orders, "C\r\n");
        QCOMPARE(readBytes(m_orders), QByteArray("C\r\n")); // cut to its length
        QCOMPARE(readBytes(m_spare), QByteArray("plan B\r\n"));
        if (!leasesWork(m_dir.path()))
            QSKIP("This file system grants no leases: the spare is made anew each time.");
        QCOMPARE(inodeOf(m_orders), first);
    }

    void keepsTheFilesMode() {
        QVERIFY(::chmod(QFile::encodeName(m_orders).constData(), 0640) == 0);
        for (const char* content : {"one\r\n", "two\r\n", "three\r\n"}) {
            writeFileThroughSpare(m_orders, content);
            QCOMPARE(modeOf(m_orders), 0640u);
            QCOMPARE(readBytes(m_orders), QByteArray(content));
        }
    }

    // A reader that opened the plan before two saves reads the old plan whole:
    // the spare it holds is not written into.
    void openSpareIsNotWrittenInto() {
        if (!m_swaps)
            QSKIP(NoSwap);
        QFile reader(m_orders);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        writeFileThroughSpare(m_orders, "plan B\r\n");
        writeFileThroughSpare(m_orders, "plan C\r\n");
        QCOMPARE(reader.readAll(), QByteArray("plan A, the longest of them\r\n"));
        QCOMPARE(readBytes(m_orders), QByteArray("plan C\r\n"));
        QCOMPARE(readBytes(m_spare), QByteArray("plan B\r\n"));
    }

    // A second name of the plan (a copy made by a hard link) keeps its bytes.
    void secondNameKeepsItsBytes() {
        const QString copy = m_dir.filePath(QStringLiteral("copy.txt"));
        QVERIFY(::link(QFile::encodeName(m_orders).constData(),
                       QFile::encodeName(copy).constData()) == 0);
        for (const char* content : {"B\r\n", "C\r\n", "D\r\n"})
            writeFileThroughSpare(m_orders, content);
        QCOMPARE(readBytes(copy), QByteArray("plan A, the longest of them\r\n"));
        QCOMPARE(readBytes(m_orders), QByteArray("D\r\n"));
    }

    // Under the spare's name: something that is not a spare of ours. It is
    // left as it is, not followed, not blocked on; the save goes the old way.
    void foreignSpareLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a file elsewhere") << QStringLiteral("link");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void foreignSpareLeftAlone() {
        QFETCH(QString, kind);
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere.txt"));
        QVERIFY(writeBytes(elsewhere, "not a plan"));
        const QByteArray spare = QFile::encodeName(m_spare);
        if (kind == u"link")
            QVERIFY(QFile::link(elsewhere, m_spare));
        else if (kind == u"fifo")
            QVERIFY(makeFifo(m_spare));
        else
            QVERIFY(QDir().mkdir(m_spare));
        struct stat before {};
        QVERIFY(::lstat(spare.constData(), &before) == 0);

        writeFileThroughSpare(m_orders, "plan B\r\n");
        writeFileThroughSpare(m_orders, "plan C\r\n");
        QCOMPARE(readBytes(m_orders), QByteArray("plan C\r\n"));
        QCOMPARE(readBytes(elsewhere), QByteArray("not a plan"));
        struct stat after {};
        QVERIFY(::lstat(spare.constData(), &after) == 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(entriesOf(m_dir.path()),
                 (QStringList{QFileInfo(m_spare).fileName(), QStringLiteral("ORDERS.TXT"),
                              QStringLiteral("elsewhere.txt")}));
    }

    // The first save of a plan finds no file to swap with.
    void firstSaveMakesTheFile() {
        if (!m_swaps)
            QSKIP(NoSwap);
        QVERIFY(QFile::remove(m_orders));
        writeFileThroughSpare(m_orders, "plan B\r\n");
        QCOMPARE(readBytes(m_orders), QByteArray("plan B\r\n"));
        writeFileThroughSpare(m_orders, "plan C\r\n");
        QCOMPARE(readBytes(m_orders), QByteArray("plan C\r\n"));
        QCOMPARE(readBytes(m_spare), QByteArray("plan B\r\n"));
    }

    // A file system that cannot swap two names: the whole spare is renamed
    // over the file.
    void withoutSwapRenames() {
        if (!m_swaps)
            QSKIP(NoSwap);
        writeFileThroughSpare(m_orders, "plan B\r\n");
        const int swapAt = callNumberOf("renameat2");
        QVERIFY(swapAt > 0);

        syscallfaults::arm(swapAt, EINVAL);
        writeFileThroughSpare(m_orders, "plan D\r\n");
        syscallfaults::disarm();
        QCOMPARE(readBytes(m_orders), QByteArray("plan D\r\n"));
        QVERIFY(!QFileInfo::exists(m_spare));
        writeFileThroughSpare(m_orders, "plan E\r\n");
        QCOMPARE(readBytes(m_orders), QByteArray("plan E\r\n"));
    }

    // A write that fails leaves the plan whole and says why; the next save
    // writes over the half-written spare.
    void failedWriteKeepsThePlan() {
        writeFileThroughSpare(m_orders, "plan B\r\n");
        const int writeAt = callNumberOf("write");
        QVERIFY(writeAt > 0);

        syscallfaults::arm(writeAt, ENOSPC);
        QVERIFY_THROWS_EXCEPTION(FileError, writeFileThroughSpare(m_orders, "plan D\r\n"));
        syscallfaults::disarm();
        QCOMPARE(readBytes(m_orders), QByteArray("plan C\r\n"));
        writeFileThroughSpare(m_orders, "E\r\n");
        QCOMPARE(readBytes(m_orders), QByteArray("E\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestSpareSave)
#include "tst_sparesave.moc"
