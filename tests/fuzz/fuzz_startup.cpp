// libFuzzer target: the whole start-up without the window. The input becomes
// ORDERS.TXT and INIFILE.INI in a folder of their own; then the lock, the
// settings, the orders, the roll, a save and a stored width run as at a
// start, and a second start follows. Byte 0: bit 0 no settings file, bit 1
// no orders file, bit 2 a lock file left by a kill; bytes 1 and 2: the
// length of the settings (little-endian); the rest the orders file.
//
// What must hold whatever the files held: a file the store would not take is
// never replaced; a copy kept aside is the file as it was; what the program
// writes is a plan as it writes it, which the next start reads whole, even
// when the save fails (a full disk) after the orders were written.
#include "configfolder.h"
#include "fileread.h"
#include "ordersfilecheck.h"
#include "planlock.h"
#include "planstore.h"
#include "usermessages.h"
#include "writablestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using namespace korvelund;

class QuietMessages : public UserMessages {
public:
    void showError(const QString&) override {}
    void showInformation(const QString&) override {}
};

// One folder per process, emptied for every input; in memory when there is
// room there (the harness's own writes must not fail for want of space).
const QString& folder() {
    static const QString path = [] {
        const QString memory = QStringLiteral("/dev/shm");
        const QStorageInfo room(memory);
        const bool inMemory = QFileInfo(memory).isWritable() && room.isValid() &&
                              room.bytesAvailable() > 256 * 1024 * 1024;
        const QString base = inMemory ? memory : QDir::tempPath();
        return base + QStringLiteral("/korvelund-fuzz-%1").arg(::getpid());
    }();
    return path;
}

void write(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
}

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

QStringList copiesIn(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("ORDERS.TXT.bak-*")}, QDir::Files);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const QString dir = folder();
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const size_t settingsSize = std::min<size_t>(size - 3, data[1] | (data[2] << 8));
    const QByteArrayView settings(reinterpret_cast<const char*>(data + 3), qsizetype(settingsSize));
    const QByteArrayView orders(reinterpret_cast<const char*>(data + 3 + settingsSize),
                                qsizetype(size - 3 - settingsSize));
    const bool withSettings = !(data[0] & 1);
    const bool withOrders = !(data[0] & 2);
    if (withSettings)
        write(settingsFilePath(dir), settings);
    if (withOrders)
        write(ordersFilePath(dir), orders);
    if (data[0] & 4)
        write(dir + QStringLiteral("/KORVELUND.LOCK"), "123\nkorvelund\n");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QDate today(2026, 3, 10);
    QuietMessages messages;
    bool savedWhole = false;
    {
        PlanLock lock(dir);
        require(lock.tryTake() == PlanLock::Outcome::Taken, "the lock no process holds");
        // The first edits as the store's tests make them: a save, a width.
        test::WritableStore store(dir, german);
        messages.show(store.readSettings());
        if (store.ordersFileExists())
            messages.show(store.loadOrders().outcome);
        messages.show(store.rollStartDate(today).outcome);
        // A step that saves the orders as they stand and a new day width.
        store.document().setDayWidth(12);
        store.document().markUnsaved({.orders = true, .dayWidth = true});
        const Outcome saved = store.save();
        messages.show(saved);

        const QByteArray now = readFile(ordersFilePath(dir)).bytes;
        if (store.isReadOnly()) {
            require(!withOrders || now == orders, "a file the store did not take was replaced");
        } else if (saved.succeeded() || now != (withOrders ? orders.toByteArray() : QByteArray())) {
            // Saved, or a save that failed (a full disk, say) after the orders were
            // written: never a torn file either way.
            savedWhole = true;
            const OrdersFileCheck check = checkOrdersFile(now, false);
            require(check.kind == OrdersFileCheck::Kind::AsWritten,
                    "what the program wrote is not a plan as it writes it");
        }
        for (const QString& copy : copiesIn(dir))
            require(readFile(dir + u'/' + copy).bytes == orders, "the copy is not the original");
    }

    // The next start reads what was written whole, and has nothing to keep
    // aside. (After a failed save it meets the first start's file again.)
    PlanStore next(dir, german);
    messages.show(next.readSettings());
    if (next.ordersFileExists()) {
        const qsizetype copies = copiesIn(dir).size();
        const LoadResult loaded = next.loadOrders();
        messages.show(loaded.outcome);
        if (savedWhole && !next.isReadOnly())
            require(loaded.complete && copiesIn(dir).size() == copies,
                    "the next start found the plan damaged");
    }
    return 0;
}
