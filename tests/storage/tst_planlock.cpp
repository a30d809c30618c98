// One writer per plan: the lock, its takeover from a killed instance, and a
// read-only store that writes nothing.
#include "configfolder.h"
#include "orderfixture.h"
#include "planlock.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

class TestPlanLock : public QObject {
    Q_OBJECT

private slots:
    void secondInstanceFindsItHeld();
    void staleLockIsTakenOver();
    void lockNoProcessHoldsIsTaken_data();
    void lockNoProcessHoldsIsTaken();
    void heldUntilItsProcessDies();
    void readOnlyStoreWritesNothing();
};

void TestPlanLock::secondInstanceFindsItHeld() {
    QTemporaryDir dir;
    PlanLock first(dir.filePath(QStringLiteral("korvelund")));
    QCOMPARE(first.tryTake(), PlanLock::Outcome::Taken);
    PlanLock second(dir.filePath(QStringLiteral("korvelund")));
    QCOMPARE(second.tryTake(), PlanLock::Outcome::HeldElsewhere);
}

void TestPlanLock::staleLockIsTakenOver() {
    QTemporaryDir dir;
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForStarted());
    const qint64 gonePid = gone.processId(); // 0 once it has finished
    QVERIFY(gone.waitForFinished());
    // The lock a killed instance leaves: its process id, name and host.
    QVERIFY(writeBytes(dir.filePath(PlanLock::fileName()),
                       QByteArray::number(gonePid) + "\nkorvelund\n" +
                           QSysInfo::machineHostName().toUtf8() + "\n"));
    PlanLock lock(dir.path());
    QCOMPARE(lock.tryTake(), PlanLock::Outcome::Taken);
}

void TestPlanLock::lockNoProcessHoldsIsTaken_data() {
    QTest::addColumn<QByteArray>("content");
    // A kill between creating the lock file and writing it leaves it empty.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("\xff\xfe\x00\x01 not a lock", 15);
    // A process id that lives on as an unrelated process after a reboot.
    QTest::newRow("a living process's id")
        << QByteArray("1\nkorvelund\n" + QSysInfo::machineHostName().toUtf8() + "\n");
}

void TestPlanLock::lockNoProcessHoldsIsTaken() {
    // Whatever the file holds, only a process that holds the lock blocks.
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(PlanLock::fileName()), content));
    PlanLock lock(dir.path());
    QCOMPARE(lock.tryTake(), PlanLock::Outcome::Taken);
    PlanLock second(dir.path());
    QCOMPARE(second.tryTake(), PlanLock::Outcome::HeldElsewhere);
}

void TestPlanLock::heldUntilItsProcessDies() {
    // Another program holds the lock file with the kernel's lock; the lock
    // is free the moment that process is gone, however it ended. (--close:
    // the shell it starts, which waits for our end of its input to close,
    // does not inherit the lock.)
    QTemporaryDir dir;
    const QString path = dir.filePath(PlanLock::fileName());
    QProcess holder;
    holder.start(QStringLiteral("flock"), {QStringLiteral("--close"), path, QStringLiteral("-c"),
                                           QStringLiteral("echo held; read line")});
    QVERIFY2(holder.waitForStarted(), "util-linux flock is missing");
    QVERIFY(holder.waitForReadyRead(10000));
    {
        PlanLock lock(dir.path());
        QCOMPARE(lock.tryTake(), PlanLock::Outcome::HeldElsewhere);
    }
    holder.kill();
    QVERIFY(holder.waitForFinished());
    PlanLock lock(dir.path());
    QCOMPARE(lock.tryTake(), PlanLock::Outcome::Taken);
}

void TestPlanLock::readOnlyStoreWritesNothing() {
    QTemporaryDir dir;
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDate base(2025, 1, 5);
    PlanTable table;
    putOrder(table, base, 1, base.addDays(30), 4, DateText(german));
    writeOrdersFile(table, ordersFilePath(dir.path()));
    QVERIFY(writeBytes(settingsFilePath(dir.path()), "[StartDateSTR]\nValue=05.01.2025\n"));
    const QStringList before = entriesOf(dir.path());
    const QByteArray orders = readBytes(ordersFilePath(dir.path()));

    RecordingMessages messages;
    WritableStore reader(dir.path(), german);
    reader.setReadOnly(true);
    messages.show(reader.readSettings());
    QVERIFY(messages.record(reader.loadOrders()).complete);
    reader.editTable([](PlanTable& table) { table.clearRow(1); });
    messages.show(reader.saveOrders());
    QVERIFY(messages.record(reader.storeCellWidth(12)).succeeded());
    QCOMPARE(messages.record(reader.rollStartDate(QDate(2026, 1, 1))).days, 0);
    QCOMPARE(readBytes(ordersFilePath(dir.path())), orders);
    QCOMPARE(entriesOf(dir.path()), before);

    // It picks up what the writer saved.
    WritableStore writer(dir.path(), german);
    messages.show(writer.readSettings());
    messages.show(writer.loadOrders().outcome);
    QVERIFY(messages.record(writer.rollStartDate(QDate(2025, 1, 20))).days > 0);
    messages.show(reader.reload());
    QCOMPARE(reader.baseDate(), writer.baseDate());
    QCOMPARE(reader.table().rowCells(1), writer.table().rowCells(1));
    QVERIFY(messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestPlanLock)
#include "tst_planlock.moc"
