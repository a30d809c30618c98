// Speed of saving, loading and rolling a full plan.
#include "ordersfile.h"
#include "planstore.h"
#include "plantable.h"
#include "roll.h"
#include "writablestore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace korvelund;
using korvelund::test::WritableStore;

namespace {

// Every one of the 49 order rows is an order and every day cell is taken:
// the largest file a standard plan writes.
PlanTable fullTable() {
    PlanTable table;
    // Starts at 1 because row 0 is no order; in each row, column 0 holds the label and the day
    // cells follow from column 1.
    for (int row = 1; row < table.rowCount(); ++row) {
        table.setCell(0, row,
                      "Maschine " + QByteArray::number(row) +
                          "|Gehäuse links (05.03.2021 - 09.03.2021)");
        // Eight digits, the longest decimal form of a 24-bit value, so each day cell costs as many
        // bytes as a colour can.
        for (int col = 1; col < table.colCount(); ++col)
            table.setCell(col, row, "16777215");
    }
    return table;
}

// Orders in the right half of the plan, so that a roll moves every row.
PlanTable rollableTable(int firstColumn) {
    PlanTable table;
    for (int row = 1; row < table.rowCount(); ++row) {
        table.setCell(0, row, "Gruppe|Auftrag " + QByteArray::number(row));
        // Each row starts one day after the row above: with firstColumn 400, row 1 takes columns
        // 401 to 420 and row 49 takes 449 to 468. The bound on colCount() cuts off a run that
        // would leave the table.
        for (int col = firstColumn + row; col < firstColumn + row + 20 && col < table.colCount();
             ++col)
            table.setCell(col, row, "255");
    }
    return table;
}

void BM_OrdersFileContent(benchmark::State& state) {
    const PlanTable table = fullTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(ordersFileContent(table));
    // Measured after the loop, so this extra serialisation stays out of the time; it turns the
    // result into bytes per second.
    state.SetBytesProcessed(state.iterations() * ordersFileContent(table).size());
}
BENCHMARK(BM_OrdersFileContent);

void BM_WriteOrdersFile(benchmark::State& state) {
    const PlanTable table = fullTable();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ORDERS.TXT"));
    for (auto _ : state)
        writeOrdersFile(table, path);
    state.SetBytesProcessed(state.iterations() * ordersFileContent(table).size());
}
BENCHMARK(BM_WriteOrdersFile)->Unit(benchmark::kMicrosecond);

void BM_ReadOrdersFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ORDERS.TXT"));
    writeOrdersFile(fullTable(), path);
    bool told = false;
    for (auto _ : state) {
        // A new table per iteration, so no load starts from the cells of the one before; building
        // it is part of the time.
        PlanTable table;
        const LoadResult result = readOrdersFile(table, path);
        // Keeps a problem from any iteration until the check after the loop.
        told = told || !result.outcome.isEmpty();
        benchmark::DoNotOptimize(result);
    }
    if (told)
        state.SkipWithError("the load reported a problem");
}
BENCHMARK(BM_ReadOrdersFile)->Unit(benchmark::kMicrosecond);

// Start-up after 300 days away: one roll writes both files once.
void BM_RollStartDate300Days(benchmark::State& state) {
    const QDate today(2025, 6, 15);
    const PlanTable orders = rollableTable(400);
    QTemporaryDir dir;
    for (auto _ : state) {
        // The roll changes the store's dates and cells, so each iteration needs a store set back
        // to the old start, built untimed.
        state.PauseTiming();
        WritableStore store(dir.path(), QLocale(QLocale::German, QLocale::Germany));
        store.editTable([&](PlanTable& table) { table = orders; });
        // 301 days back for a roll of 300: the start goes from 18.08.2024 to 14.06.2025, the day
        // before `today`.
        store.setBaseDate(today.addDays(-301));
        state.ResumeTiming();
        if (store.rollStartDate(today).days != 300)
            state.SkipWithError("the roll did not move 300 days");
    }
}
BENCHMARK(BM_RollStartDate300Days)->Unit(benchmark::kMicrosecond);

void BM_DaysToRoll(benchmark::State& state) {
    const PlanTable table = rollableTable(400);
    const QDate today(2025, 6, 15);
    // Seen from a start 700 days back, the orders in columns 401 to 468 all lie before `today`.
    // The table is const, so nothing needs resetting between iterations.
    for (auto _ : state)
        benchmark::DoNotOptimize(daysToRoll(table, today.addDays(-700), today));
}
BENCHMARK(BM_DaysToRoll);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows; an argument still left, such as a mistyped
    // filter, ends the program before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
