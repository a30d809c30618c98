// Speed of the exports on a full plan (49 orders over the whole plan), each
// beside a stock Qt way of writing the same content, and the command line
// as a user starts it.
#include "datetext.h"
#include "fullplan.h"
#include "importorderscommand.h"
#include "ordercalendar.h"
#include "ordercsv.h"
#include "ordercsvreader.h"
#include "ordersfile.h"
#include "planexport.h"
#include "planhistory.h"
#include "planorders.h"
#include "planstore.h"
#include "testfiles.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

using namespace korvelund;

namespace {

// The same day as the 01.03.2026 that writeEmptyPlan and BM_CommandLine write into INIFILE.INI, so
// change them together. BM_StockPdf dates a column as Base plus its number: column 1 is 2 March
// 2026.
const QDate Base(2026, 3, 1);
// Fixed instead of the current time, so that extent and caption are the same in every run.
const QDateTime ExportedAt(QDate(2026, 3, 15), QTime(14, 5));

// Builds the plan anew on each call; the benchmarks call it before their loops, so filling it is
// not timed.
PlanTable fullPlan() {
    PlanTable table;
    bench::fillFullPlan(table, 10);
    return table;
}

int pageCount(const ExportPicture& chart) {
    const int dpi = 300;
    // The paint rectangle is converted to pixels at the same dpi that layoutPages gets, so both
    // agree on the size of a page.
    return static_cast<int>(
        layoutPages(chart, planPageLayout(PaperSize::A4).paintRectPixels(dpi).size().toSizeF(), dpi)
            .pages.size());
}

ExportPicture chartOf(const PlanTable& table) {
    return ExportPicture(table, Base, exportExtent(table, Base, ExportedAt.date()),
                         ExportCaption{QStringLiteral("Plan"), ExportedAt});
}

// The wall chart: every page of a plan over two years on A4.
void BM_WallChartPdf(benchmark::State& state) {
    const PlanTable table = fullPlan();
    const ExportPicture chart = chartOf(table);
    // Kept outside the loop so that the size from the last pass is still there for the kB counter.
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = planPdf(chart, PaperSize::A4).size();
    state.counters["pages"] = pageCount(chart);
    state.counters["kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_WallChartPdf)->Unit(benchmark::kMillisecond);

// Stock: the same pages drawn plainly with QPdfWriter, a label and a
// rectangle per occupied day, a day number per day.
void BM_StockPdf(benchmark::State& state) {
    const PlanTable table = fullPlan();
    const ExportPicture chart = chartOf(table);
    const int pages = pageCount(chart);
    const PlanExtent extent = chart.extent();
    // Rounds up so that the pages hold every column: 730 columns on 12 pages give (730 + 11) / 12
    // = 61 a page, room for 732.
    const int perPage = (extent.columnCount() + pages - 1) / pages;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Set before the painter starts, so that the first page already has this layout and
        // width() and height() below measure it.
        writer.setPageLayout(planPageLayout(PaperSize::A4));
        QPainter painter(&writer);
        QFont font;
        // Device units, like the 800 and 200 below, not points.
        font.setPixelSize(40);
        painter.setFont(font);
        // 800 units on the left are kept for the labels and 200 at the top for the day numbers.
        // Whole-number division leaves a small rest unused: a width of 9000 with 61 days gives 134
        // a day and 26 units over.
        const int dayWidth = (writer.width() - 800) / perPage;
        const int rowHeight = (writer.height() - 200) / extent.rowCount();
        for (int page = 0; page < pages; ++page) {
            // The writer already stands on its first page when painting begins; a call for page 0
            // would leave a blank sheet in front.
            if (page > 0)
                writer.newPage();
            const int first = extent.firstColumn + page * perPage;
            // The last page may be shorter. With columns 1 to 730 and 61 a page, page index 11
            // starts at 672 and stops at 730 instead of 732.
            const int last = std::min(first + perPage - 1, extent.lastColumn);
            for (int column = first; column <= last; ++column)
                painter.drawText(QRect(800 + (column - first) * dayWidth, 0, dayWidth, 200),
                                 Qt::AlignCenter, QString::number(Base.addDays(column).day()));
            for (int row = extent.firstRow; row <= extent.lastRow; ++row) {
                // Rows are placed by their number, so row 1 lies directly under the day numbers.
                const int y = 200 + (row - 1) * rowHeight;
                painter.drawText(QRect(0, y, 800, rowHeight), Qt::AlignVCenter,
                                 QString::fromUtf8(table.cell(0, row)));
                for (int column = first; column <= last; ++column) {
                    const QByteArray& cell = table.cell(column, row);
                    if (cell.isEmpty())
                        continue;
                    // A taken day holds its colour as decimal text with red in the lowest byte:
                    // "255" is pure red, "65280" pure green, "16777215" white.
                    const int code = cell.toInt();
                    painter.fillRect(
                        QRect(800 + (column - first) * dayWidth, y, dayWidth, rowHeight),
                        QColor(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF));
                }
            }
        }
        // Ending the painter completes the PDF in the buffer, so this has to come before bytes is
        // used.
        painter.end();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_StockPdf)->Unit(benchmark::kMillisecond);

void BM_CalendarFile(benchmark::State& state) {
    // The orders are gathered once, before the loop; only the writing of the calendar is timed.
    const QList<PlanOrder> orders = planOrders(fullPlan(), Base, DateText::fallback());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ordersCalendar(orders, ExportCaption{QStringLiteral("Plan"), ExportedAt}));
}
BENCHMARK(BM_CalendarFile)->Unit(benchmark::kMicrosecond);

// Stock: the same fields as lines through QTextStream, nothing escaped or folded.
void BM_StockCalendarText(benchmark::State& state) {
    const QList<PlanOrder> orders = planOrders(fullPlan(), Base, DateText::fallback());
    for (auto _ : state) {
        QString text;
        QTextStream out(&text);
        out << "BEGIN:VCALENDAR\r\n";
        for (const PlanOrder& order : orders) {
            // DTEND is the day after the last one: an order of five days from 2 March 2026 gets
            // 20260307. The row number serves as UID because it differs for each order of one
            // plan.
            out << "BEGIN:VEVENT\r\nUID:" << order.row
                << "\r\nDTSTART;VALUE=DATE:" << order.firstDay.toString(QStringLiteral("yyyyMMdd"))
                << "\r\nDTEND;VALUE=DATE:"
                << order.firstDay.addDays(order.duration).toString(QStringLiteral("yyyyMMdd"))
                << "\r\nSUMMARY:" << QString::fromUtf8(order.name)
                << "\r\nCATEGORIES:" << QString::fromUtf8(order.group) << "\r\nEND:VEVENT\r\n";
        }
        out << "END:VCALENDAR\r\n";
        out.flush();
        benchmark::DoNotOptimize(text.toUtf8());
    }
}
BENCHMARK(BM_StockCalendarText)->Unit(benchmark::kMicrosecond);

void BM_CsvFile(benchmark::State& state) {
    const QList<PlanOrder> orders = planOrders(fullPlan(), Base, DateText::fallback());
    for (auto _ : state)
        benchmark::DoNotOptimize(ordersCsv(orders));
}
BENCHMARK(BM_CsvFile)->Unit(benchmark::kMicrosecond);

void BM_CsvRead(benchmark::State& state) {
    const QByteArray csv = ordersCsv(planOrders(fullPlan(), Base, DateText::fallback()));
    for (auto _ : state) {
        // The 49 stands where BM_ImportCommand passes the number of free rows; the 49 orders of
        // the full plan just fit.
        const OrderCsvReading reading = readOrderCsv(csv, 49);
        // SkipWithError marks the benchmark as failed but does not leave the function, so the rest
        // of this pass still runs.
        if (!reading.ok())
            state.SkipWithError("the reader found faults");
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_CsvRead)->Unit(benchmark::kMicrosecond);

// Stock: the same file split into lines and fields, the dates read by
// QDate::fromString, nothing checked.
void BM_StockCsvSplit(benchmark::State& state) {
    const QByteArray csv = ordersCsv(planOrders(fullPlan(), Base, DateText::fallback()));
    for (auto _ : state) {
        const QStringList lines = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
        QList<QDate> dates;
        // Starts at 1 to pass over the heading line.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList fields = lines[i].split(u';');
            // Guards the access to fields 2 and 3; an empty piece after a closing line end has a
            // single field and is passed over.
            if (fields.size() >= 4) {
                dates << QDate::fromString(fields[2], QStringLiteral("dd.MM.yyyy"))
                      << QDate::fromString(fields[3], QStringLiteral("dd.MM.yyyy"));
            }
        }
        benchmark::DoNotOptimize(dates);
    }
}
BENCHMARK(BM_StockCsvSplit)->Unit(benchmark::kMicrosecond);

// A plan of 49 free rows on Base in `folder`, as the program writes it.
void writeEmptyPlan(const QString& folder) {
    test::writePlanFiles(folder, PlanTable(), QStringLiteral("01.03.2026"));
}

// "Aus CSV importieren" as the window runs it: the 49 orders of a file read,
// checked and added through the model into an empty plan, ORDERS.TXT saved.
void BM_ImportCommand(benchmark::State& state) {
    const QByteArray csv = ordersCsv(planOrders(fullPlan(), Base, DateText::fallback()));
    QTemporaryDir folder;
    for (auto _ : state) {
        state.PauseTiming();
        writeEmptyPlan(folder.path());
        PlanStore store(folder.path());
        (void)store.readSettings();
        (void)store.loadOrders();
        PlanHistory history(store);
        state.ResumeTiming();
        const OrderCsvReading reading = readOrderCsv(csv, freeRowCount(store.table()));
        ImportOrdersCommand import(reading.orders);
        if (!history.run(import).succeeded() || import.added().size() != 49)
            state.SkipWithError("the import failed");
    }
}
BENCHMARK(BM_ImportCommand)->Unit(benchmark::kMillisecond);

// Stock: the same ORDERS.TXT written with QSaveFile, nothing read or checked.
void BM_StockSaveFile(benchmark::State& state) {
    const QByteArray content = ordersFileContent(fullPlan());
    QTemporaryDir folder;
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and commit() puts it in place of the target. The
        // checks run in order, so a failed open or a short write never reaches commit().
        QSaveFile file(folder.filePath(QStringLiteral("ORDERS.TXT")));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
            !file.commit())
            state.SkipWithError("QSaveFile failed");
    }
}
BENCHMARK(BM_StockSaveFile)->Unit(benchmark::kMillisecond);

// The command line as a user starts it: `korvelund --export FILE` as a
// process on a folder with the full plan, wall time from start to exit;
// `korvelund --version` is the floor of starting the program at all.
void BM_CommandLine(benchmark::State& state) {
    static const QStringList names{QStringLiteral("--version"), QStringLiteral("plan.pdf"),
                                   QStringLiteral("plan.png"),  QStringLiteral("plan.ics"),
                                   QStringLiteral("plan.csv"),  QStringLiteral("import.csv")};
    const QString name = names[state.range(0)];
    QTemporaryDir folder;
    test::writePlanFiles(folder.path(), fullPlan(), QStringLiteral("01.03.2026"));
    QStringList arguments{name};
    const bool importing = name.startsWith(QStringLiteral("import"));
    QTemporaryDir empty;
    if (importing) {
        // The full plan's orders, read into an empty plan each time.
        if (!test::writeBytes(folder.filePath(name),
                              ordersCsv(planOrders(fullPlan(), Base, DateText::fallback()))))
            state.SkipWithError("no spreadsheet");
        arguments = QStringList{QStringLiteral("--import-csv"), folder.filePath(name),
                                QStringLiteral("--config-dir"), empty.path()};
    } else if (name.contains(u'.')) {
        arguments = QStringList{QStringLiteral("--export"), folder.filePath(name),
                                QStringLiteral("--config-dir"), folder.path()};
    }
    for (auto _ : state) {
        if (importing) {
            state.PauseTiming();
            writeEmptyPlan(empty.path());
            state.ResumeTiming();
        }
        QProcess process;
        process.start(QStringLiteral(KORVELUND_PROGRAM), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            state.SkipWithError(qPrintable(QString::fromUtf8(process.readAllStandardError())));
    }
    state.SetLabel(name.toStdString());
}
BENCHMARK(BM_CommandLine)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Has to precede the QGuiApplication, which chooses its platform when constructed. The
    // processes started by BM_CommandLine inherit it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark that was skipped with an error shows in the report, not in the exit status.
    return 0;
}
