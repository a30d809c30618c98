// I/O errors at every system call of a save and of a roll, one after the
// other: each time the files are old or new, never mixed; the user is told
// with the system's own text whenever a change did not reach the disk (or a
// sync failed); the program goes on and saves again; and the next start
// finds exactly what the program last saved, with nothing to tell and
// nothing left over.
#include "configfolder.h"
#include "orderfixture.h"
#include "ordersfile.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "syscallfaults.h"
#include "systemerrortext.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QLocale German(QLocale::German, QLocale::Germany);
const QDate Today(2026, 3, 10);
const QDate Base = Today.addDays(-40);

QString eio() {
    return systemErrorText(EIO);
}

// A change a user makes: a new order in the first free row.
void addOrder(WritableStore& store, int startOffset) {
    store.editTable([&](PlanTable& table) {
        for (int row = 1; row < table.rowCount(); ++row) {
            if (table.isFreeRow(row)) {
                putOrder(table, store.baseDate(), row, store.baseDate().addDays(startOffset), 7,
                         DateText(German));
                return;
            }
        }
    });
}

struct Files {
    QByteArray orders;
    QByteArray settings;
    bool operator==(const Files&) const = default;
};

Files filesIn(const QString& folder) {
    return {readBytes(ordersFilePath(folder)), readBytes(settingsFilePath(folder))};
}

} // namespace

// Someone else changes the orders file while the program has it open.
void editOutside(const QString& folder) {
    QByteArray bytes = readBytes(ordersFilePath(folder));
    bytes.replace("Auftrag 2", "Extern 2");
    writeBytes(ordersFilePath(folder), bytes);
}

// An outside edit is never overwritten unless a copy of it is kept and the
// user told. Counts the copies kept since the last look (false when a copy
// and its notice do not come together, or the copy is not the outside
// version), then clears both away.
bool keptCopies(const QString& folder, const QByteArray& outside, RecordingMessages& messages,
                int* kept) {
    const QStringList copies = keptCopiesOf(folder, QStringLiteral("ORDERS.TXT"));
    const qsizetype told = messages.notices.removeIf([](const QString& notice) {
        return notice.contains(QStringLiteral("außerhalb von Korvelund geändert"));
    });
    *kept = static_cast<int>(copies.size());
    if (told != copies.size())
        return false;
    for (const QString& copy : copies) {
        if (readBytes(folder + u'/' + copy) != outside || !QFile::remove(folder + u'/' + copy))
            return false;
    }
    return true;
}

class TestInjectedFaults : public QObject {
    Q_OBJECT

private slots:
    void everyCallFails_data();
    void everyCallFails();
    void startFindsAFolderThatTakesNoWrites_data();
    void startFindsAFolderThatTakesNoWrites();

private:
    // A folder with three orders and their base date; the store that read it.
    std::unique_ptr<WritableStore> openPlan(const QString& folder, RecordingMessages& messages);
};

std::unique_ptr<WritableStore> TestInjectedFaults::openPlan(const QString& folder,
                                                            RecordingMessages& messages) {
    PlanTable table;
    putOrder(table, Base, 1, Base.addDays(50), 5, DateText(German));
    putOrder(table, Base, 2, Base.addDays(60), 10, DateText(German));
    writeOrdersFile(table, ordersFilePath(folder));
    writeBytes(settingsFilePath(folder),
               "[StartDateSTR]\nValue=" + DateText(German).toText(Base).toUtf8() +
                   "\n\n[GridCellSize]\nValue=8\n");
    // Saved a while ago: the step makes the same calls whenever it runs.
    ageFile(ordersFilePath(folder));
    ageFile(settingsFilePath(folder));
    auto store = std::make_unique<WritableStore>(folder, German);
    messages.show(store->readSettings());
    messages.show(store->loadOrders().outcome);
    return store;
}

void TestInjectedFaults::startFindsAFolderThatTakesNoWrites_data() {
    QTest::addColumn<bool>("lockFile"); // the start's lock file in the folder
    QTest::addColumn<QString>("call");  // of the check of the folder at the start
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("told");
    // Beside the lock file: nothing made, a block taken past its end.
    QTest::newRow("lock file, no fault") << true << QString() << 0 << false;
    QTest::newRow("lock file, a folder mounted read-only")
        << true << QStringLiteral("faccessat") << EROFS << true;
    QTest::newRow("lock file, no permission")
        << true << QStringLiteral("faccessat") << EACCES << true;
    QTest::newRow("lock file, no room for a block")
        << true << QStringLiteral("fallocate") << ENOSPC << true;
    QTest::newRow("lock file, the quota used up")
        << true << QStringLiteral("fallocate") << EDQUOT << true;
    QTest::newRow("lock file, an I/O error") << true << QStringLiteral("fallocate") << EIO << true;
    // A file system that cannot take a block at once: a file is made.
    QTest::newRow("lock file, no block taken at once")
        << true << QStringLiteral("fallocate") << EOPNOTSUPP << false;
    // Without a lock file a file is made, written and its block taken.
    QTest::newRow("no fault") << false << QString() << 0 << false;
    QTest::newRow("the byte not written") << false << QStringLiteral("write") << ENOSPC << true;
    QTest::newRow("no room for its block")
        << false << QStringLiteral("fallocate") << ENOSPC << true;
    QTest::newRow("the quota used up") << false << QStringLiteral("fallocate") << EDQUOT << true;
    QTest::newRow("an I/O error") << false << QStringLiteral("fallocate") << EIO << true;
    // A file system that cannot take a block at once: synced instead.
    QTest::newRow("no block taken at once")
        << false << QStringLiteral("fallocate") << EOPNOTSUPP << false;
}

void TestInjectedFaults::startFindsAFolderThatTakesNoWrites() {
    QFETCH(bool, lockFile);
    QFETCH(QString, call);
    QFETCH(int, error);
    QFETCH(bool, told);
    const QByteArray lockBytes = "held\n";
    const auto startIn = [&](const QString& folder) {
        writeBytes(settingsFilePath(folder),
                   "[StartDateSTR]\nValue=" + DateText(German).toText(Base).toUtf8() +
                       "\n\n[GridCellSize]\nValue=8\n");
        if (lockFile)
            writeBytes(folder + QStringLiteral("/KORVELUND.LOCK"), lockBytes);
        return std::make_unique<WritableStore>(folder, German);
    };
    const QRegularExpression madeFile(QStringLiteral("^mk.?stemp"));
    // The calls of a start without a fault.
    QStringList names;
    {
        QTemporaryDir dir;
        auto store = startIn(dir.path());
        RecordingMessages messages;
        syscallfaults::arm(0, 0);
        messages.show(store->readSettings());
        syscallfaults::disarm();
        names = syscallfaults::calls();
        QCOMPARE(messages.errors, QStringList());
    }
    const qsizetype made = names.indexOf(madeFile);
    if (lockFile) {
        // Nothing made: the permissions asked, a block taken and given back.
        QVERIFY2(made < 0, qPrintable(names.join(u' ')));
        const qsizetype asked = names.indexOf(QStringLiteral("faccessat"));
        QVERIFY2(asked >= 0, qPrintable(names.join(u' ')));
        QCOMPARE(names.mid(asked + 1, 2),
                 (QStringList{QStringLiteral("fallocate"), QStringLiteral("fallocate")}));
    } else {
        // The check is the first thing written after its file is made.
        QVERIFY2(made >= 0, qPrintable(names.join(u' ')));
        QCOMPARE(names.mid(made + 1, 2),
                 (QStringList{QStringLiteral("write"), QStringLiteral("fallocate")}));
    }
    // Where a block is taken at once, the start waits for no sync.
    QVERIFY2(!names.contains(QStringLiteral("fsync")), qPrintable(names.join(u' ')));

    QTemporaryDir dir;
    auto store = startIn(dir.path());
    RecordingMessages messages;
    const int failAt =
        call.isEmpty() ? 0 : int(names.indexOf(call, std::max(made, qsizetype(0)))) + 1;
    syscallfaults::arm(failAt, error);
    messages.show(store->readSettings());
    syscallfaults::disarm();
    const QStringList calledNow = syscallfaults::calls();
    if (told) {
        QCOMPARE(messages.errors.size(), 1);
        // (A fault that lasts is told as a folder that cannot be used.)
        QVERIFY2(messages.errors.first().contains(systemErrorText(error)),
                 qPrintable(messages.errors.first()));
    } else {
        QCOMPARE(messages.errors, QStringList());
    }
    if (error == EOPNOTSUPP) {
        // The next way: a file made (beside the lock file), or a sync.
        if (lockFile)
            QVERIFY2(calledNow.mid(failAt).indexOf(madeFile) >= 0,
                     qPrintable(calledNow.join(u' ')));
        else
            QCOMPARE(calledNow.value(failAt), QStringLiteral("fsync"));
    }
    // The check leaves nothing behind, and the lock file as it was.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("PROBE*")}, QDir::Files), QStringList());
    if (lockFile)
        QCOMPARE(readBytes(dir.path() + QStringLiteral("/KORVELUND.LOCK")), lockBytes);
}

void TestInjectedFaults::everyCallFails_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("save") << QStringLiteral("save");
    QTest::newRow("roll") << QStringLiteral("roll");
    QTest::newRow("width") << QStringLiteral("width");
    QTest::newRow("save over an outside edit") << QStringLiteral("outside edit");
}

void TestInjectedFaults::everyCallFails() {
    QFETCH(QString, operation);
    const bool outsideEdit = operation == u"outside edit";
    const auto act = [&](WritableStore& store, RecordingMessages& messages) {
        if (operation == u"save" || outsideEdit) {
            addOrder(store, 80);
            messages.show(store.saveOrders());
        } else if (operation == u"roll") {
            messages.show(store.rollStartDate(Today).outcome);
        } else {
            messages.show(store.storeCellWidth(12));
        }
    };

    // Once without a fault: what the files hold before and after, and how
    // many calls the step makes.
    Files before;
    Files after;
    int callCount = 0;
    QStringList names;
    {
        QTemporaryDir dir;
        RecordingMessages messages;
        auto store = openPlan(dir.path(), messages);
        if (outsideEdit)
            editOutside(dir.path());
        before = filesIn(dir.path());
        syscallfaults::arm(0, EIO);
        act(*store, messages);
        callCount = syscallfaults::disarm();
        names = syscallfaults::calls();
        after = filesIn(dir.path());
        QCOMPARE(messages.errors, QStringList());
        QCOMPARE(messages.notices.size(), outsideEdit ? 1 : 0);
        QVERIFY(!(after == before));
    }
    QVERIFY(callCount > 5);
    // Every rename or removal is followed by a sync of its folder, so a power
    // cut after the step keeps it.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i] == u"rename" || names[i] == u"unlink")
            QVERIFY2(names.mid(i + 1, 2) ==
                         (QStringList{QStringLiteral("open"), QStringLiteral("fsync")}),
                     qPrintable(QStringLiteral("call %1: %2").arg(i + 1).arg(names.join(u' '))));
    }
    qInfo("%s: %d calls: %s", qPrintable(operation), callCount, qPrintable(names.join(u' ')));

    int toldOld = 0;
    for (int failAt = 1; failAt <= callCount; ++failAt) {
        const QString call =
            QStringLiteral("call %1 (%2)").arg(failAt).arg(names.value(failAt - 1));
        QTemporaryDir dir;
        RecordingMessages messages;
        auto store = openPlan(dir.path(), messages);
        if (outsideEdit)
            editOutside(dir.path());
        syscallfaults::arm(failAt, EIO);
        act(*store, messages);
        syscallfaults::disarm();
        int kept = 0;
        if (outsideEdit) {
            QVERIFY2(keptCopies(dir.path(), before.orders, messages, &kept), qPrintable(call));
            QVERIFY2(kept == 1 || readBytes(ordersFilePath(dir.path())) == before.orders,
                     qPrintable(call));
        }

        // Old or new, never mixed.
        const Files now = filesIn(dir.path());
        QVERIFY2(now == before || now == after, qPrintable(call));
        const bool changed = now == after;
        // Told with the system's text when the step did not land, or a sync
        // failed; never told of a failure that did not happen.
        const bool mustTell = !changed || names.value(failAt - 1).contains(QStringLiteral("sync"));
        if (mustTell) {
            QVERIFY2(!messages.errors.isEmpty(), qPrintable(call));
            ++toldOld;
        }
        for (const QString& error : std::as_const(messages.errors))
            QVERIFY2(error.contains(eio()), qPrintable(call + u' ' + error));
        QVERIFY2(messages.notices.isEmpty(), qPrintable(call + u' ' + messages.notices.join(u' ')));
        // The store knows which it was.
        if (operation == u"roll")
            QVERIFY2((store->baseDate() != Base) == changed, qPrintable(call));

        // The program goes on: the next change is saved.
        messages.clear();
        addOrder(*store, 120);
        messages.show(store->saveOrders());
        messages.show(store->storeCellWidth(10));
        if (outsideEdit) {
            const int keptBefore = kept;
            QVERIFY2(keptCopies(dir.path(), before.orders, messages, &kept), qPrintable(call));
            QVERIFY2(keptBefore + kept == 1, qPrintable(call)); // kept once, now or then
        }
        QVERIFY2(messages.isEmpty(),
                 qPrintable(call + u' ' + (messages.errors + messages.notices).join(u' ')));
        const PlanTable last = store->table();
        const QDate lastBase = store->baseDate();
        store.reset();

        // The next start finds exactly that, says nothing, and nothing is left over.
        RecordingMessages nextMessages;
        WritableStore next(dir.path(), German);
        nextMessages.show(next.readSettings());
        QVERIFY2(nextMessages.record(next.loadOrders()).complete, qPrintable(call));
        QVERIFY2(nextMessages.isEmpty(),
                 qPrintable(call + u' ' + (nextMessages.errors + nextMessages.notices).join(u' ')));
        QVERIFY2(next.baseDate() == lastBase, qPrintable(call));
        QVERIFY2(next.cellWidth() == 10, qPrintable(call));
        for (int row = 1; row < last.rowCount(); ++row)
            QVERIFY2(next.table().rowCells(row) == last.rowCells(row),
                     qPrintable(call + QStringLiteral(" row %1").arg(row)));
        // A temporary whose removal failed is left to the next start, which
        // runs as another process and removes it (this one still runs).
        QStringList left = entriesBesideSpare(dir.path());
        const QString ours =
            QStringLiteral(".korvelund-%1-").arg(QCoreApplication::applicationPid());
        const qsizetype temporaries =
            left.removeIf([&](const QString& name) { return name.contains(ours); });
        QVERIFY2(temporaries == 0 || names.value(failAt - 1) == u"unlink", qPrintable(call));
        QVERIFY2(left == (QStringList{QStringLiteral("INIFILE.INI"), QStringLiteral("ORDERS.TXT")}),
                 qPrintable(call + u' ' + left.join(u' ')));
    }
    QVERIFY(toldOld > 0);
}

QTEST_GUILESS_MAIN(TestInjectedFaults)
#include "tst_injectedfaults.moc"
