// Painting the plan grid offscreen, each figure beside a stock QTableView of
// the same size and cells, run in the same process.
#include "fullplan.h"
#include "linkarrows.h"
#include "loadstripview.h"
#include "plandocument.h"
#include "plangrid.h"
#include "planmodel.h"
#include "planstore.h"
#include "plantable.h"
#include "workcalendar.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace korvelund;

namespace {

constexpr int GridWidth = 1290;
constexpr int GridHeight = 751;
const QDate Base(2026, 12, 1);

// The stock view's model: the same cells as text.
class CellTextModel : public QAbstractTableModel {
public:
    explicit CellTextModel(const PlanTable& table)
        : m_table(table) {}
    int rowCount(const QModelIndex& = {}) const override { return m_table.rowCount() - 1; }
    int columnCount(const QModelIndex& = {}) const override { return m_table.colCount() - 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return QString::fromUtf8(m_table.cell(index.column() + 1, index.row() + 1));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return orientation == Qt::Vertical ? QString::fromUtf8(m_table.cell(0, section + 1))
                                           : QVariant();
    }

private:
    const PlanTable& m_table;
};

// Bavaria's holidays and a workshop's closures over the plan's two years:
// Christmas to New Year, summer weeks, inventory and bridge days.
WorkCalendar workshopCalendar(int columnCount) {
    CalendarSettings settings;
    settings.state = FederalState::BY;
    const auto closure = [&](QDate first, QDate last, const char* text) {
        settings.closures.append({first, last, QString::fromUtf8(text)});
    };
    for (int year : {2026, 2027, 2028}) {
        closure(QDate(year, 12, 24), QDate(year + 1, 1, 1), "Betriebsruhe");
        closure(QDate(year, 3, 15), QDate(year, 3, 15), "Inventur");
        closure(QDate(year, 8, 2), QDate(year, 8, 20), "Sommerpause");
        closure(QDate(year, 5, 2), QDate(year, 5, 2), "Brückentag");
        closure(QDate(year, 10, 2), QDate(year, 10, 2), "Brückentag");
    }
    return WorkCalendar::forPlan(settings, Base, columnCount);
}

struct Plan {
    PlanStore store{QString()}; // in memory: nothing is saved
    PlanModel model{store.document()};
    WorkCalendar calendar; // outlives the grid that points to it
    PlanGrid grid;
    // With `links`, every order follows the one above it, and the last one
    // the first one too: 49 arrows, up and down, short and long.
    explicit Plan(int dayWidth, bool calendarShown, bool holidays = false, bool links = false) {
        PlanTable table;
        bench::fillFullPlan(table, 1);
        PlanSnapshot shown = store.document().snapshot();
        shown.table = table;
        shown.baseDate = Base;
        store.document().restore(shown);
        if (links) {
            PlanDocument& plan = store.document();
            for (int row = 2; row < table.rowCount(); ++row) {
                OrderAttributes follows;
                follows.predecessors = {{plan.orderId(row - 1), 0}};
                if (row == table.rowCount() - 1)
                    follows.predecessors.append({plan.orderId(1), 0});
                plan.setAttributes(plan.orderId(row), follows);
            }
        }
        if (holidays) {
            calendar = workshopCalendar(table.colCount());
            grid.setWorkCalendar(&calendar);
        }
        grid.setPlanModel(&model);
        store.setClock([] { return Base.addDays(20); });
        grid.setDayColumnWidth(dayWidth);
        grid.verticalHeader()->setFixedWidth(230);
        setCalendar(calendarShown);
        grid.resize(GridWidth, GridHeight);
        grid.show();
        if (!QTest::qWaitForWindowExposed(&grid))
            qFatal("grid not exposed");
        grid.setCurrentCell(5, 10);
        QApplication::processEvents();
    }
    void setCalendar(bool shown) { grid.setCalendarShown(shown); }
};

struct Stock {
    PlanTable table;
    CellTextModel model{table};
    QTableView view;
    explicit Stock(int dayWidth) {
        bench::fillFullPlan(table, 1);
        view.setModel(&model);
        view.horizontalHeader()->setMinimumSectionSize(1);
        view.horizontalHeader()->setDefaultSectionSize(dayWidth);
        view.verticalHeader()->setDefaultSectionSize(18);
        view.verticalHeader()->setFixedWidth(230);
        view.resize(GridWidth, GridHeight);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("view not exposed");
        view.setCurrentIndex(model.index(9, 4));
        QApplication::processEvents();
    }
};

// A full repaint: the whole widget with its headers painted into an image
// of its size, as the backing store would be.
void paintWhole(benchmark::State& state, QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        widget.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_GridFullRepaint(benchmark::State& state) {
    Plan plan(static_cast<int>(state.range(0)), state.range(1) != 0);
    paintWhole(state, plan.grid);
}

// The same with public holidays and closures shaded besides the weekends.
void BM_GridFullRepaintHolidays(benchmark::State& state) {
    Plan plan(static_cast<int>(state.range(0)), true, true);
    paintWhole(state, plan.grid);
}

// The same with the links of 49 orders drawn as arrows (beside
// BM_GridFullRepaintCalendar, the plan without them).
void BM_GridFullRepaintLinks(benchmark::State& state) {
    Plan plan(static_cast<int>(state.range(0)), true, false, true);
    if (plan.grid.picture().links().size() != 49)
        state.SkipWithError("the plan has not 49 links");
    paintWhole(state, plan.grid);
}

// The arrows alone, as a full repaint draws them over the grid's cells: the
// links of 49 orders painted into an image of the viewport's size, over the
// same block of columns and rows. What the links add to a repaint.
void BM_LinkArrowsOnly(benchmark::State& state) {
    Plan plan(static_cast<int>(state.range(0)), true, false, true);
    PlanGrid& grid = plan.grid;
    const QWidget* viewport = grid.viewport();
    const int firstColumn = grid.columnAt(0);
    const int lastColumn = grid.columnAt(viewport->width() - 1);
    const int lastRow = grid.rowAt(viewport->height() - 1);
    PlanPaintSettings settings;
    settings.baseDate = Base;
    settings.dayWidth = grid.dayColumnWidth();
    settings.links = &grid.picture().links();
    const CellBlock block{firstColumn + 1,
                          (lastColumn < 0 ? grid.model()->columnCount() - 1 : lastColumn) + 1, 1,
                          (lastRow < 0 ? grid.model()->rowCount() - 1 : lastRow) + 1,
                          QPoint(grid.columnViewportPosition(firstColumn), 0)};
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const PlanLook look = PlanLook::fromPalette(grid.palette());
    for (auto _ : state) {
        QPainter painter(&image);
        paintLinkArrows(painter, plan.store.table(), settings, look, block);
        benchmark::DoNotOptimize(image.constBits());
    }
    // How much of the viewport the arrows cover: proof that they are drawn.
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) != 0;
    }
    state.counters["arrow_pixels"] = covered;
}

// The plan in use: a third of the orders under way and due, two of the
// twelve machines running two orders at once, one of them down for a week.
void useThePlan(Plan& plan) {
    PlanDocument& document = plan.store.document();
    for (int row = 1; row < document.table().rowCount(); row += 3) {
        OrderAttributes known;
        known.progress = row % 100;
        known.dueDate = Base.addDays(row * 13);
        document.setAttributes(document.orderId(row), known);
    }
    CalendarSettings settings = plan.calendar.settings();
    for (const char* group : {"Maschine 1", "Maschine 5"})
        settings.setMachine({QString::fromLatin1(group), 2});
    settings.closures.append({Base.addDays(30), Base.addDays(36), QStringLiteral("Wartung"),
                              QStringLiteral("Maschine 5")});
    document.setCalendar(settings);
    plan.calendar = WorkCalendar::forPlan(settings, Base, document.table().colCount());
    plan.grid.setWorkCalendar(&plan.calendar);
}

// Grid and strip in a window; `strip`: what the repaint paints, the window
// or the strip alone.
void repaintWithStrip(benchmark::State& state, bool shown, bool stripAlone) {
    Plan plan(static_cast<int>(state.range(0)), true, true);
    useThePlan(plan);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&plan.grid);
    auto* strip = new LoadStripView(plan.grid);
    layout->addWidget(strip);
    strip->setVisible(shown);
    window.resize(GridWidth, GridHeight + (shown ? strip->height() : 0));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("window not exposed");
    QApplication::processEvents();
    if (stripAlone)
        paintWhole(state, *strip);
    else
        paintWhole(state, window);
    layout->removeWidget(&plan.grid);
    plan.grid.setParent(nullptr);
}

// The grid with the load strip under it, as the window holds them (the days
// of Bavaria and the workshop shaded); with the second argument 0 the strip
// is hidden, so the two figures of a width differ by what the strip adds to
// a full repaint.
void BM_GridFullRepaintLoadStrip(benchmark::State& state) {
    repaintWithStrip(state, state.range(1) != 0, false);
}

// The strip's own full repaint: what it adds to the window's.
void BM_LoadStripRepaint(benchmark::State& state) {
    repaintWithStrip(state, true, true);
}

void BM_StockTableFullRepaint(benchmark::State& state) {
    Stock stock(static_cast<int>(state.range(0)));
    paintWhole(state, stock.view);
}

// One arrow key and the paint it causes, alternating right and left.
template <typename View> void pressArrows(benchmark::State& state, View& view) {
    bool right = true;
    for (auto _ : state) {
        QTest::keyClick(&view, right ? Qt::Key_Right : Qt::Key_Left);
        QApplication::processEvents();
        right = !right;
    }
}

void BM_GridArrowKey(benchmark::State& state) {
    Plan plan(static_cast<int>(state.range(0)), false);
    pressArrows(state, plan.grid);
}

void BM_StockTableArrowKey(benchmark::State& state) {
    Stock stock(static_cast<int>(state.range(0)));
    pressArrows(state, stock.view);
}

// From nothing to a shown, painted, idle grid with a full plan.
void BM_GridStartUp(benchmark::State& state) {
    for (auto _ : state) {
        auto plan = std::make_unique<Plan>(8, false);
        benchmark::DoNotOptimize(plan.get());
    }
}

// The floor: a bare window holding a 730 x 50 table.
void BM_BareTableWindowStartUp(benchmark::State& state) {
    for (auto _ : state) {
        auto window = std::make_unique<QTableWidget>(50, 730);
        window->resize(GridWidth, GridHeight);
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
    }
}

void repaintArguments(benchmark::internal::Benchmark* bench) {
    for (int width = 1; width <= 24; ++width)
        bench->Args({width, 0});
}

// The window always shows the calendar: every width with it.
void calendarArguments(benchmark::internal::Benchmark* bench) {
    for (int width = 1; width <= 24; ++width)
        bench->Args({width, 1});
}

// Each width without the strip, then with it: the pair runs side by side.
void stripArguments(benchmark::internal::Benchmark* bench) {
    for (int width = 1; width <= 24; ++width) {
        bench->Args({width, 0});
        bench->Args({width, 1});
    }
}

} // namespace

BENCHMARK(BM_GridFullRepaint)->Apply(repaintArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFullRepaint)
    ->Name("BM_GridFullRepaintCalendar")
    ->Apply(calendarArguments)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFullRepaintHolidays)->DenseRange(1, 24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFullRepaintLinks)->DenseRange(1, 24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkArrowsOnly)->DenseRange(1, 24)->Unit(benchmark::kMillisecond);
// The process's CPU: Qt fills tall areas on threads of its own.
BENCHMARK(BM_GridFullRepaintLoadStrip)
    ->Apply(stripArguments)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_LoadStripRepaint)
    ->DenseRange(1, 24)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_StockTableFullRepaint)->DenseRange(1, 24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridArrowKey)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockTableArrowKey)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridStartUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTableWindowStartUp)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
