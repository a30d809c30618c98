/*
 * Lets many clients edit one plan at the same time and measures how soon they hear of each other's
 * writes. One store reads the starting version; then each client thread opens its own store, meets
 * the others at a latch, and alternates between handling events and writing its row. Writers enter
 * the time of each version in a shared table, from which the planChanged handlers in the other
 * threads work out the delay. Each thread merges its private results at its end, and once all are
 * joined a fresh store compares the plan with the merged writes.
 */
#include "serverload.h"

#include "serverplanstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <map>
#include <memory>

namespace korvelund::bench {

namespace {

using Clock = std::chrono::steady_clock;

// When each version was written, as its writer saw its write return.
struct WriteTimes {
    // Guards `at`, which writers fill while handlers in other threads look up versions.
    QMutex mutex;
    QHash<qint64, Clock::time_point> at;
};

// One change the server took, kept for the comparison with the final plan.
struct Written {
    qint64 version;
    int row;
    QByteArray label;
};

} // namespace

// Takes its own copy to sort and rounds the position down, without interpolating: for 10 values
// and 0.95 the index is 0.95 * 9 = 8.55, so 8, the ninth smallest. `fraction` must lie between 0
// and 1; no values give 0.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

ServerLoad runServerLoad(const QString& connection, const QString& planName, int clients,
                         int seconds, int pauseMs) {
    ServerOptions options;
    options.connection = connection;
    options.planName = planName;
    qint64 startVersion = 0;
    {
        ServerPlanStore seeder(options);
        if (!seeder.open())
            return {};
        startVersion = seeder.version();
    }

    WriteTimes times;
    std::latch start(clients);
    std::atomic<long> written{0};
    std::atomic<long> refused{0};
    std::atomic<long> failed{0};
    QMutex merged;
    std::vector<double> notifyMs;
    std::vector<Written> writes;
    QList<QThread*> threads;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds) + std::chrono::seconds(5);
    for (int i = 0; i < clients; ++i) {
        // Everything but `i` is captured by reference, so the threads must be joined before this
        // function's locals go.
        threads << QThread::create([&, i] {
            ServerPlanStore store(options);
            const bool opened = store.open();
            std::vector<double> heard;
            std::vector<Written> mine;
            qint64 seen = store.version();
            QObject::connect(&store, &ServerPlanStore::planChanged, [&] {
                // Taken before the lock, so that waiting for the mutex does not count as delay.
                const auto now = Clock::now();
                QMutexLocker lock(&times.mutex);
                // One signal may cover several versions: with 7 seen and the store at 10, versions
                // 8, 9 and 10 are looked up.
                for (qint64 v = seen + 1; v <= store.version(); ++v) {
                    const auto at = times.at.constFind(v);
                    // A version whose writer has not yet entered its time is left out. One entered
                    // after `now` was taken would give a negative delay, which counts as 0.
                    if (at != times.at.constEnd())
                        heard.push_back(std::max(
                            0.0, std::chrono::duration<double, std::milli>(now - *at).count()));
                }
                seen = store.version();
            });
            // A client that could not open its store must arrive too, or the others would wait at
            // the latch forever.
            start.arrive_and_wait();
            if (!opened)
                return;
            const int row = i % 49 + 1;
            const auto end = Clock::now() + std::chrono::seconds(seconds);
            // The clients start spread over one pause, as people would.
            auto next = Clock::now() + std::chrono::milliseconds(pauseMs * i / clients);
            for (int edit = 0; Clock::now() < end; ++edit) {
                // Waiting in the event loop: the others' changes come in meanwhile.
                do {
                    // Runs at least once per edit, even without a pause, so that the store gets
                    // its events between two writes.
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    if (Clock::now() < next)
                        QThread::msleep(2);
                } while (Clock::now() < next);
                next = Clock::now() + std::chrono::milliseconds(pauseMs);
                PlanTable table = store.table();
                const QByteArray label =
                    "Platz " + QByteArray::number(i) + "|Änderung " + QByteArray::number(edit);
                // Moves through columns 10 to 609, then starts again at 10.
                const int col = 10 + edit % 600;
                table.clearRow(row);
                table.setCell(0, row, label);
                table.setCell(col, row, "255");
                const ServerWriteResult result = store.writeTable(table);
                if (result.outcome == ServerWriteResult::Outcome::Written) {
                    ++written;
                    const qint64 version = result.version;
                    {
                        QMutexLocker lock(&times.mutex);
                        times.at.insert(version, Clock::now());
                    }
                    mine.push_back({version, row, label});
                    // Steps past the client's own write, so that it is not taken for one heard
                    // from another client.
                    seen = std::max(seen, store.version());
                } else if (result.outcome == ServerWriteResult::Outcome::Conflict) {
                    ++refused;
                } else {
                    ++failed;
                }
            }
            // Hear the last changes of the others before leaving.
            const auto quiet = Clock::now() + std::chrono::milliseconds(500);
            while (Clock::now() < quiet && Clock::now() < deadline) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                QThread::msleep(5);
            }
            // `heard` and `mine` belong to this thread, so this is the only place where results
            // need the lock.
            QMutexLocker lock(&merged);
            notifyMs.insert(notifyMs.end(), heard.begin(), heard.end());
            writes.insert(writes.end(), mine.begin(), mine.end());
        });
        threads.last()->start();
    }
    for (QThread* thread : std::as_const(threads)) {
        // After the last wait no thread touches the shared results, and they are read below
        // without locks.
        thread->wait();
        delete thread;
    }
    ServerLoad load;
    load.seconds = seconds;
    load.written = written;
    load.refused = refused;
    load.failed = failed;
    load.notifyMs = std::move(notifyMs);

    // Each row holds the label of its newest write, and every write raised the version once.
    ServerPlanStore reader(options);
    if (!reader.open())
        return load;
    std::map<int, Written> newest;
    for (const Written& write : writes) {
        // The merged list is grouped by thread, not ordered by version, so clients sharing a row
        // are told apart by the version: the higher one stays.
        auto [it, added] = newest.emplace(write.row, write);
        if (!added && write.version > it->second.version)
            it->second = write;
    }
    load.versionsRaised = reader.version() - startVersion;
    // A version raised by anyone else during the run also makes this false.
    load.finalStateMatches = load.versionsRaised == load.written;
    for (const auto& [row, write] : newest)
        load.finalStateMatches =
            load.finalStateMatches && reader.table().cell(0, row) == write.label;
    return load;
}

} // namespace korvelund::bench
