// A writer that saves and rolls in a loop is killed at random moments. After
// each kill both files must be whole, and once the next start has finished
// what the kill interrupted, the stored base date must agree with the orders
// and every order must stand on its dates.
#include "configfolder.h"
#include "orderfixture.h"
#include "ordersfile.h"
#include "planlock.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "settingsfile.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace korvelund;
using namespace korvelund::test;

class TestKillSafety : public QObject {
    Q_OBJECT

private slots:
    void killedWriterLosesNothing();
};

namespace {

// Whole: 49 lines, each ending in CR LF and holding 730 cells.
bool ordersFileWhole(const QByteArray& bytes, QString* why) {
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() != 50 || !lines.last().isEmpty()) {
        *why = QStringLiteral("%1 lines").arg(lines.size() - 1);
        return false;
    }
    for (qsizetype i = 0; i < 49; ++i) {
        if (!lines[i].endsWith('\r') || lines[i].count('\t') != 729) {
            *why = QStringLiteral("line %1 cut").arg(i + 1);
            return false;
        }
    }
    return true;
}

} // namespace

void TestKillSafety::killedWriterLosesNothing() {
    // On a memory file system the writer's syncs cost nothing, so many more of
    // its steps fall between two kills; a kill needs no sync to keep data.
    const bool memory = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir dir(memory ? QStringLiteral("/dev/shm/korvelund-kill-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/korvelund-kill-XXXXXX"));
    QVERIFY(dir.isValid());
    const QLocale german(QLocale::German, QLocale::Germany);
    const DateText dates(german);
    const QDate base(2024, 1, 10);
    PlanTable table;
    for (int row = 1; row <= 12; ++row)
        putOrder(table, base, row, base.addDays(40 * row), 20, dates);
    writeOrdersFile(table, ordersFilePath(dir.path()));
    QVERIFY(writeBytes(settingsFilePath(dir.path()), "[StartDateSTR]\nValue=10.01.2024\n"));

    QRandomGenerator random(20261214);
    int rolledAcross = 0;
    int interruptedRolls = 0; // kills between the journal and its removal
    QDate lastBase = base;
    constexpr int Kills = 300;
    // Then kills at each of the first file calls of a start: the lock's
    // creation (open, lock, truncate, write), then reading the plan.
    constexpr int StartKills = 40;
    for (int kill = 0; kill < Kills + StartKills; ++kill) {
        const int killAtCall = kill >= Kills ? 1 + (kill - Kills) % 10 : 0;
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.setReadChannel(QProcess::StandardOutput);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (killAtCall)
            environment.insert(QStringLiteral("KORVELUND_KILL_AT_CALL"),
                               QString::number(killAtCall));
        writer.setProcessEnvironment(environment);
        writer.start(QStringLiteral(KILL_WRITER),
                     {dir.path(), QString::number(random.generate() % 100000)});
        QVERIFY(writer.waitForStarted());
        if (killAtCall) {
            // It kills itself at that call.
            QVERIFY(writer.waitForFinished(30000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        }
        // Most kills hit the loop of saves and rolls, after a few finished
        // steps (half of them roll), whatever the machine's speed; every
        // fifth hits the start, which may be finishing an interrupted roll.
        else if (kill % 5 != 0) {
            const int steps = 1 + random.bounded(3); // "ready" and 0 to 2 steps
            for (int seen = 0; seen < steps;) {
                if (!writer.canReadLine())
                    QVERIFY(writer.waitForReadyRead(30000));
                while (seen < steps && writer.canReadLine()) {
                    writer.readLine();
                    ++seen;
                }
            }
        }
        if (!killAtCall) {
            QThread::usleep(random.bounded(memory ? 30000 : 100000));
            QVERIFY2(writer.state() == QProcess::Running, "the writer stopped by itself");
            ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
        }

        if (QFileInfo::exists(dir.filePath(QStringLiteral("ROLL.JOURNAL"))))
            ++interruptedRolls;
        QString why;
        QVERIFY2(ordersFileWhole(readBytes(ordersFilePath(dir.path())), &why),
                 qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(why)));
        const SettingsFile settings(settingsFilePath(dir.path()));
        QVERIFY(dates
                    .tryFromText(settings.readString(QStringLiteral("StartDateSTR"),
                                                     QStringLiteral("Value"), QString()))
                    .isValid());

        // The next start takes the lock whatever the kill left of it,
        // finishes an interrupted roll, finds nothing to repair, opens for
        // editing and rolls when the day has come.
        {
            PlanLock lock(dir.path());
            QVERIFY2(lock.tryTake() == PlanLock::Outcome::Taken,
                     qPrintable(QStringLiteral("kill %1: the lock is held").arg(kill)));
            RecordingMessages messages;
            WritableStore store(dir.path(), german);
            messages.show(store.readSettings());
            QVERIFY(messages.record(store.loadOrders()).complete);
            QVERIFY2(messages.isEmpty(),
                     qPrintable(QStringLiteral("kill %1: %2")
                                    .arg(kill)
                                    .arg((messages.errors + messages.notices).join(u'\n'))));
            QVERIFY2(ordersOnTheirDates(store.table(), store.baseDate(), dates),
                     qPrintable(QStringLiteral("kill %1").arg(kill)));
            QVERIFY(!store.isReadOnly());
            if (killAtCall) {
                // The orders at the plan's start are done and deleted, as a
                // user would; then the start rolls by the two days due.
                store.editTable([](PlanTable& table) {
                    for (int row = 1; row < table.rowCount(); ++row) {
                        if (table.isOccupied(1, row) || table.isOccupied(2, row) ||
                            table.isOccupied(3, row))
                            table.clearRow(row);
                    }
                });
                messages.show(store.saveOrders());
                QCOMPARE(messages.record(store.rollStartDate(store.baseDate().addDays(3))).days, 2);
                QVERIFY(messages.isEmpty());
            }
            if (store.baseDate() != lastBase)
                ++rolledAcross;
            lastBase = store.baseDate();
        }
        // The plan's files and nothing else; the order numbers are kept once
        // rows were deleted.
        QStringList left = entriesBesideSpare(dir.path());
        left.removeOne(QStringLiteral("AUFTRAEGE.INI"));
        QVERIFY2(left == (QStringList{QStringLiteral("INIFILE.INI"), QStringLiteral("ORDERS.TXT")}),
                 qPrintable(left.join(u' ')));
    }
    // The writer really rolled between kills, or the test proved little.
    qInfo("%d kills (%d of them at a start's first file calls), the plan rolled between %d of "
          "them, %d kills fell inside a roll",
          Kills + StartKills, StartKills, rolledAcross, interruptedRolls);
    QVERIFY2(rolledAcross > Kills / 10, qPrintable(QString::number(rolledAcross)));
}

QTEST_GUILESS_MAIN(TestKillSafety)
#include "tst_killsafety.moc"
