// A change's round trip through a PostgreSQL server: one client writes, the
// other hears of it and has the new plan loaded. Beside it, the bare round
// trip of a NOTIFY between two Qt SQL connections, the floor under it.
#include "eventwait.h"
#include "planchange.h"
#include "serverload.h"
#include "serverplanstore.h"
#include "stocknotify.h"
#include "testpostgres.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace korvelund;
using korvelund::bench::waitFor;

namespace {

korvelund::test::TestPostgres* server = nullptr;

// 49 orders of 30 days each: a busy plan.
ServerPlan busyPlan() {
    ServerPlan plan;
    plan.baseDate = QDate(2025, 1, 1);
    for (int row = 1; row < plan.table.rowCount(); ++row) {
        plan.table.setCell(0, row,
                           "Maschine " + QByteArray::number(row) +
                               "|Gehäuse links (05.03.2025 - 04.04.2025)");
        for (int col = row * 10; col < row * 10 + 30; ++col)
            plan.table.setCell(col, row, "16711680");
    }
    return plan;
}

void BM_ChangeRoundTrip(benchmark::State& state) {
    const bool withOfflineCopy = state.range(0) != 0;
    QTemporaryDir copies;
    ServerOptions options;
    options.connection = server->connection();
    options.planName = QStringLiteral("Rundlauf %1").arg(state.range(0));
    ServerOptions watcherOptions = options;
    if (withOfflineCopy)
        watcherOptions.offlineFolder = copies.filePath(QStringLiteral("kopie"));

    ServerPlanStore writer(options);
    ServerPlanStore watcher(watcherOptions);
    if (!writer.open() || !watcher.open()) {
        state.SkipWithError("no server");
        return;
    }
    if (writer.isNewPlan())
        writer.fillEmptyPlan(busyPlan());
    waitFor(&watcher, &ServerPlanStore::planChanged,
            [&] { return watcher.version() == writer.version(); });

    int heard = 0;
    QObject::connect(&watcher, &ServerPlanStore::planChanged, [&heard] { ++heard; });
    int round = 0;
    for (auto _ : state) {
        // Move one order by a day, back and forth, as a change of its dates would.
        PlanTable edit = writer.table();
        const int row = 1 + round++ % 49;
        const int first = row * 10;
        const bool atStart = !edit.cell(first, row).isEmpty();
        edit.setCell(atStart ? first : first + 30, row, QByteArray());
        edit.setCell(atStart ? first + 30 : first, row, "16711680");
        const int before = heard;
        if (!writer.writeTable(edit).saved()) {
            state.SkipWithError("write failed");
            return;
        }
        if (!waitFor(&watcher, &ServerPlanStore::planChanged, [&] { return heard > before; })) {
            state.SkipWithError("the other client heard nothing");
            return;
        }
    }
    if (watcher.ordersFileBytes() != writer.ordersFileBytes())
        state.SkipWithError("the clients disagree");
}
BENCHMARK(BM_ChangeRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Many clients editing one plan for a while, without pause or at a person's
// pace (a change every `pause` ms): changes per second, refusals, how soon the
// others have each change, and whether the plan at the end holds every row's
// last written change.
void BM_ManyClientsEditing(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const int seconds = static_cast<int>(state.range(1));
    const int pauseMs = static_cast<int>(state.range(2));
    bench::ServerLoad load;
    for (auto _ : state)
        load = bench::runServerLoad(server->connection(),
                                    QStringLiteral("Last %1 %2").arg(clients).arg(pauseMs), clients,
                                    seconds, pauseMs);
    if (load.written == 0) {
        state.SkipWithError("nothing written");
        return;
    }
    state.counters["changes_per_s"] = static_cast<double>(load.written) / load.seconds;
    state.counters["written"] = static_cast<double>(load.written);
    state.counters["refused"] = static_cast<double>(load.refused);
    state.counters["failed"] = static_cast<double>(load.failed);
    state.counters["notify_p50_ms"] = bench::percentile(load.notifyMs, 0.5);
    state.counters["notify_p99_ms"] = bench::percentile(load.notifyMs, 0.99);
    state.counters["versions_raised"] = static_cast<double>(load.versionsRaised);
    state.counters["final_state_ok"] = load.finalStateMatches ? 1 : 0;
    if (!load.finalStateMatches)
        state.SkipWithError("the plan at the end is not the sum of the written changes");
}
BENCHMARK(BM_ManyClientsEditing)
    ->ArgNames({"clients", "seconds", "pause_ms"})
    ->Args({50, 30, 0})
    ->Args({50, 30, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Stock Qt SQL: one connection sends NOTIFY, the other hears it.
void BM_StockNotifyRoundTrip(benchmark::State& state) {
    bench::stockNotifyRoundTrip(state, server->connection());
}
BENCHMARK(BM_StockNotifyRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// How long a client with the program's own settings takes to notice that the
// server is gone (killed as in a crash), and to find it back once it accepts
// connections again.
void BM_LossAndReturn(benchmark::State& state) {
    ServerOptions options;
    options.connection = server->connection();
    options.planName = QStringLiteral("Ausfall");
    ServerPlanStore store(options);
    if (!store.open()) {
        state.SkipWithError("no server");
        return;
    }
    double lostMs = 0;
    double backMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        bool lost = false;
        bool back = false;
        const auto onLost =
            QObject::connect(&store, &ServerPlanStore::connectionLost, [&] { lost = true; });
        const auto onBack =
            QObject::connect(&store, &ServerPlanStore::reconnected, [&] { back = true; });
        clock.start();
        server->kill();
        waitFor(&store, &ServerPlanStore::connectionLost, [&] { return lost; });
        lostMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        server->restart();
        clock.restart();
        waitFor(&store, &ServerPlanStore::reconnected, [&] { return back; });
        backMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        QObject::disconnect(onLost);
        QObject::disconnect(onBack);
        if (!lost || !back) {
            state.SkipWithError("the loss or the return was not seen within 5 s");
            return;
        }
    }
    state.counters["lost_ms"] = lostMs / static_cast<double>(state.iterations());
    state.counters["back_ms"] = backMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LossAndReturn)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    korvelund::test::TestPostgres postgres;
    QString whyNot;
    if (!postgres.start(&whyNot)) {
        fprintf(stderr, "PostgreSQL: %s\n", qPrintable(whyNot));
        return 0;
    }
    server = &postgres;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
