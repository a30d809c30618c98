/*
 * Checks how the text of /proc/meminfo becomes total bytes, available bytes and a load in percent.
 * Most cases feed text straight to the parser; the rest go through a file, either written here,
 * absent, or the machine's own. Text that lacks a usable total or any figure for free memory must
 * give an empty optional, not zeros.
 */
#include "memorystatus.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using korvelund::test::writeBytes;

class TestMemoryStatus : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void unusableText_data();
    void unusableText();
    void readsFile();
    void missingFileGivesNothing();
    void readsThisMachine();
};

// The text counts in kB and the results in bytes, hence the factor 1024 in the expected values.
void TestMemoryStatus::parse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("available");
    QTest::addColumn<quint32>("load");

    // MemAvailable wins when present: MemFree, Buffers and Cached would add up to only 4200000 kB
    // here.
    QTest::newRow("available given")
        << QByteArray("MemTotal:       16777216 kB\n"
                      "MemFree:         1000000 kB\n"
                      "MemAvailable:   10569646 kB\n"
                      "Buffers:          200000 kB\n"
                      "Cached:          3000000 kB\n")
        << quint64(16777216) * 1024 << quint64(10569646) * 1024 << quint32(37);
    // Without MemAvailable the free memory is MemFree + Buffers + Cached: 1000000 + 500000 +
    // 2500000 = 4000000 kB, half the total.
    QTest::newRow("old kernel, no MemAvailable")
        << QByteArray("MemTotal: 8000000 kB\nMemFree: 1000000 kB\nBuffers: 500000 kB\n"
                      "Cached: 2500000 kB\n")
        << quint64(8000000) * 1024 << quint64(4000000) * 1024 << quint32(50);
    // Missing Buffers and Cached count as 0, leaving 250 of 1000 kB.
    QTest::newRow("fallback without buffers and cache")
        << QByteArray("MemTotal: 1000 kB\nMemFree: 250 kB\n") << quint64(1000) * 1024
        << quint64(250) * 1024 << quint32(75);
    // 600 + 600 = 1200 kB would exceed the total; the cap at 1000 keeps the load at 0 instead of
    // below it.
    QTest::newRow("fallback larger than total is capped")
        << QByteArray("MemTotal: 1000 kB\nMemFree: 600 kB\nCached: 600 kB\n")
        << quint64(1000) * 1024 << quint64(1000) * 1024 << quint32(0);
    // 2 of 3 kB in use is 66.67 %, given as 66.
    QTest::newRow("load rounds down") << QByteArray("MemTotal: 3 kB\nMemAvailable: 1 kB\n")
                                      << quint64(3) * 1024 << quint64(1) * 1024 << quint32(66);
    QTest::newRow("nothing available") << QByteArray("MemTotal: 4096 kB\nMemAvailable: 0 kB\n")
                                       << quint64(4096) * 1024 << quint64(0) << quint32(100);
    // A line without a colon, unit, number or name must not stop the reading of the lines after
    // it.
    QTest::newRow("odd lines skipped, order free")
        << QByteArray("garbage\nHugePages_Total:       0\nMemAvailable: 512 kB\n"
                      "Broken: twelve kB\n: 5 kB\nMemTotal: 1024 kB\n")
        << quint64(1024) * 1024 << quint64(512) * 1024 << quint32(50);
    QTest::newRow("no trailing newline")
        << QByteArray("MemTotal: 2048 kB\nMemAvailable: 512 kB") << quint64(2048) * 1024
        << quint64(512) * 1024 << quint32(75);
}

void TestMemoryStatus::parse() {
    QFETCH(QByteArray, text);
    const std::optional<MemoryStatus> status = MemoryStatus::fromMeminfo(text);
    QVERIFY(status.has_value());
    QTEST(status->totalPhys, "total");
    QTEST(status->availPhys, "available");
    QTEST(status->memoryLoad, "load");
}

void TestMemoryStatus::unusableText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no total") << QByteArray("MemFree: 100 kB\nMemAvailable: 100 kB\n");
    QTest::newRow("zero total") << QByteArray("MemTotal: 0 kB\nMemAvailable: 0 kB\n");
    // Cached alone is no substitute: the fallback needs MemFree.
    QTest::newRow("total but nothing free") << QByteArray("MemTotal: 100 kB\nCached: 10 kB\n");
    QTest::newRow("unknown unit") << QByteArray("MemTotal: 100 MB\nMemAvailable: 10 MB\n");
    // The length is given because the text begins with a zero byte, where a plain C string would
    // end.
    QTest::newRow("not meminfo") << QByteArray("\x00\x01\x02 binary", 10);
}

void TestMemoryStatus::unusableText() {
    QFETCH(QByteArray, text);
    QVERIFY(!MemoryStatus::fromMeminfo(text).has_value());
}

// 1500 of 2000 kB in use gives 75 %.
void TestMemoryStatus::readsFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("meminfo"));
    QVERIFY(writeBytes(path, "MemTotal: 2000 kB\nMemAvailable: 500 kB\n"));

    const std::optional<MemoryStatus> status = MemoryStatus::readMeminfo(path);
    QVERIFY(status.has_value());
    QCOMPARE(status->totalPhys, quint64(2000) * 1024);
    QCOMPARE(status->memoryLoad, quint32(75));
}

void TestMemoryStatus::missingFileGivesNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!MemoryStatus::readMeminfo(dir.filePath(QStringLiteral("absent"))).has_value());
}

// The real figures change from moment to moment, so only their bounds are checked.
void TestMemoryStatus::readsThisMachine() {
    // /proc files report a size of 0; reading them must still see their text.
    if (!QFile::exists(QStringLiteral("/proc/meminfo")))
        QSKIP("no /proc/meminfo here");
    const std::optional<MemoryStatus> status =
        MemoryStatus::readMeminfo(QStringLiteral("/proc/meminfo"));
    QVERIFY(status.has_value());
    QVERIFY(status->totalPhys > 0);
    QVERIFY(status->availPhys <= status->totalPhys);
    QVERIFY(status->memoryLoad <= 100);
}

// Neither the parser nor the file reading needs an application object, so none is created.
QTEST_APPLESS_MAIN(TestMemoryStatus)
#include "tst_memorystatus.moc"
