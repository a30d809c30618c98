// Saves and rolls a plan in a loop until it is killed: the program under test
// of tst_killsafety. Usage: killwriter FOLDER SEED
// Like the program, it takes the plan's lock first. With
// KORVELUND_KILL_AT_CALL=N it kills itself at its Nth file call (the first
// ones create the lock).
#include "orderfixture.h"
#include "planlock.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "roll.h"
#include "syscallfaults.h"
#include "writablestore.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

using namespace korvelund;
using korvelund::test::WritableStore;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    test::syscallfaults::armFromEnvironment();
    const QLocale german(QLocale::German, QLocale::Germany);
    const DateText dates(german);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    PlanLock lock(folder);
    if (lock.tryTake() != PlanLock::Outcome::Taken) {
        std::fputs("the plan's lock is held\n", stderr);
        return 1;
    }
    test::RecordingMessages messages;
    WritableStore store(folder, german);
    messages.show(store.readSettings());
    if (store.ordersFileExists())
        messages.show(store.loadOrders().outcome);
    // Tell the test that the start is over: its kills aim at the loop.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    QRandomGenerator random(static_cast<quint32>(QByteArray(argv[2]).toUInt()));

    for (;;) {
        const QDate base = store.baseDate();
        const int op = random.bounded(4); // half of the steps roll
        if (firstDaysOccupied(store.table())) {
            store.editTable([](PlanTable& table) {
                for (int row = 1; row < table.rowCount(); ++row) {
                    if (table.isOccupied(1, row) || table.isOccupied(2, row))
                        table.clearRow(row);
                }
            });
            messages.show(store.saveOrders());
        } else if (op <= 1) {
            messages.show(store.rollStartDate(base.addDays(2 + random.bounded(5))).outcome);
        } else if (op == 2) {
            store.editTable([&](PlanTable& table) {
                for (int row = 1; row < table.rowCount(); ++row) {
                    if (table.isFreeRow(row)) {
                        test::putOrder(table, base, row, base.addDays(30 + random.bounded(680)),
                                       1 + random.bounded(60), dates);
                        break;
                    }
                }
            });
            messages.show(store.saveOrders());
        } else {
            const int row = 1 + random.bounded(store.table().rowCount() - 1);
            store.editTable([row](PlanTable& table) { table.clearRow(row); });
            messages.show(store.saveOrders());
        }
        if (!messages.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(messages.errors.join(u'\n')));
            return 1;
        }
        // Each finished step is told, so the test can let a few pass before
        // its kill however fast this machine is.
        std::fputs("step\n", stdout);
        std::fflush(stdout);
    }
}
