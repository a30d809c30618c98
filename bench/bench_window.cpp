// The real main window offscreen: a command from the click until the screen
// is quiet (file writes included), and start-up to idle beside a bare Qt
// window with a table of the same cell count, run in the same process.
#include "dayspan.h"
#include "findcontrol.h"
#include "mainwindow.h"
#include "orderinfofile.h"
#include "orderlabel.h"
#include "paintcounter.h"
#include "pairedsummary.h"
#include "planfolder.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planstore.h"
#include "plantable.h"
#include "qtmessageboxes.h"
#include "recordingmessages.h"
#include "testfiles.h"
#include "watchedprocess.h"
#include "workcalendar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace korvelund;
using korvelund::test::PaintCounter;

namespace {

// The window as the program shows it on a 1920 x 1080 screen (maximized),
// as bench_screen does.
constexpr int WindowWidth = 1920;
constexpr int WindowHeight = 1080;

// Posted events (paints among them) until nothing more is pending.
void settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

using bench::PlanFolder;

// The window over a store, shown and through its start-up sequence. Its
// messages are recorded, or go to `shown` (real message boxes).
struct Window {
    test::RecordingMessages messages;
    PlanStore store;
    MainWindow form;
    explicit Window(const QString& folder, UserMessages* shown = nullptr)
        : store(folder)
        , form(store, shown ? *shown : messages) {
        bool started = false;
        PaintCounter paints(grid()->viewport());
        QObject::connect(&form, &MainWindow::startUpFinished, [&] {
            started = true;
            paintsBeforeStartUp = paints.fullPaints;
        });
        form.resize(WindowWidth, WindowHeight);
        form.show();
        for (int round = 0; !started && round < 100000; ++round)
            QCoreApplication::processEvents();
        if (!started)
            qFatal("start-up did not finish");
        settle();
        paintsAfterStartUp = paints.fullPaints - paintsBeforeStartUp;
    }
    // Full paints of the grid until the start-up sequence ran, and after it.
    int paintsBeforeStartUp = 0;
    int paintsAfterStartUp = 0;
    template <typename T> T* control(const char* name) {
        T* found = test::findControl<T>(form, name);
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    PlanGrid* grid() { return control<PlanGrid>("stgClient"); }
};

// Full paints of the grid per timed command.
void reportPaints(benchmark::State& state, int paints) {
    state.counters["full_paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}

// Alternating two sorts, so each click reorders the plan; the day width is
// the argument (as in all the commands below), the second argument the
// labels' length in bytes (0: short labels).
void BM_WindowSortClick(benchmark::State& state) {
    PlanFolder folder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Window window(folder.path());
    QPushButton* sorts[] = {window.control<QPushButton>("btnSortByName"),
                            window.control<QPushButton>("btnSortByStart")};
    PaintCounter counter(window.grid()->viewport());
    int next = 0;
    for (auto _ : state) {
        QTest::mouseClick(sorts[next], Qt::LeftButton);
        settle();
        next = 1 - next;
    }
    reportPaints(state, counter.fullPaints);
}

// Deleting the second order; its undo between runs is not timed.
void BM_WindowDeleteClick(benchmark::State& state) {
    PlanFolder folder(static_cast<int>(state.range(0)));
    Window window(folder.path());
    auto* button = window.control<QPushButton>("btnDelOrder");
    auto* undo = window.control<QAction>("actUndo");
    PaintCounter counter(window.grid()->viewport());
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.grid()->setCurrentCell(window.grid()->currentCell().x(), 2);
        settle();
        const int before = counter.fullPaints;
        state.ResumeTiming();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        state.PauseTiming();
        paints += counter.fullPaints - before;
        undo->trigger();
        settle();
        state.ResumeTiming();
    }
    reportPaints(state, paints);
}

// A new name typed into the name field (not timed), applied by Tab.
void BM_WindowApplyByTab(benchmark::State& state) {
    PlanFolder folder(static_cast<int>(state.range(0)));
    Window window(folder.path());
    auto* name = window.control<QLineEdit>("edtOrderName");
    PaintCounter counter(window.grid()->viewport());
    int paints = 0;
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        name->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, flip ? QStringLiteral("Rahmen") : QStringLiteral("Deckel"));
        flip = !flip;
        settle();
        const int before = counter.fullPaints;
        state.ResumeTiming();
        QTest::keyClick(name, Qt::Key_Tab);
        settle();
        state.PauseTiming();
        paints += counter.fullPaints - before;
        state.ResumeTiming();
    }
    reportPaints(state, paints);
}

// The window made active, as the program's is on screen: only then do
// window-wide shortcuts reach it.
void activate(Window& window) {
    window.form.activateWindow();
    if (!QTest::qWaitForWindowActive(&window.form))
        qFatal("the window did not become active");
}

// "Fertig" by key on the order of row 2: Ctrl+4 and Ctrl+6 in turn, each a
// step with AUFTRAEGE.INI written, until the screen is quiet.
void BM_WindowProgressKey(benchmark::State& state) {
    PlanFolder folder(static_cast<int>(state.range(0)));
    Window window(folder.path());
    activate(window);
    window.grid()->setCurrentCell(window.grid()->currentCell().x(), 2);
    window.grid()->setFocus();
    settle();
    const QString info =
        QFileInfo(folder.ordersFile()).dir().filePath(QStringLiteral("AUFTRAEGE.INI"));
    PaintCounter counter(window.grid()->viewport());
    bool four = true;
    bool checked = false;
    for (auto _ : state) {
        QTest::keyClick(window.grid(), four ? Qt::Key_4 : Qt::Key_6, Qt::ControlModifier);
        settle();
        if (!checked) {
            state.PauseTiming();
            if (!test::readBytes(info).contains("Fertig=40")) {
                state.SkipWithError("the key wrote no progress");
                break;
            }
            checked = true;
            state.ResumeTiming();
        }
        four = !four;
    }
    reportPaints(state, counter.fullPaints);
}

// "Auftrag archivieren" on the finished order of row 2 until the screen is
// quiet, ARCHIV.INI, ORDERS.TXT and AUFTRAEGE.INI written as one step; the
// undo between runs is not timed.
void BM_WindowArchiveStep(benchmark::State& state) {
    PlanFolder folder(static_cast<int>(state.range(0)));
    Window window(folder.path());
    activate(window);
    window.grid()->setCurrentCell(window.grid()->currentCell().x(), 2);
    window.grid()->setFocus();
    QTest::keyClick(window.grid(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    auto* archive = window.control<QAction>("actArchiveOrder");
    auto* undo = window.control<QAction>("actUndo");
    const PlanTable& table = window.store.table();
    PaintCounter counter(window.grid()->viewport());
    int paints = 0;
    for (auto _ : state) {
        const int before = counter.fullPaints;
        archive->trigger();
        settle();
        state.PauseTiming();
        paints += counter.fullPaints - before;
        if (!table.isFreeRow(2)) {
            state.SkipWithError("nothing was archived");
            break;
        }
        undo->trigger();
        settle();
        state.ResumeTiming();
    }
    reportPaints(state, paints);
}

// Ctrl+Z (or, with `redo`, Ctrl+Y after it) in the grid after a sort click;
// the sorts alternate so that each re-orders, and are not timed.
void undoOrRedo(benchmark::State& state, bool redo) {
    PlanFolder folder(static_cast<int>(state.range(0)));
    Window window(folder.path());
    // Shortcuts reach only the active window (as the program's is on screen).
    window.form.activateWindow();
    if (!QTest::qWaitForWindowActive(&window.form))
        qFatal("the window did not become active");
    QPushButton* sorts[] = {window.control<QPushButton>("btnSortByName"),
                            window.control<QPushButton>("btnSortByStart")};
    PaintCounter counter(window.grid()->viewport());
    int paints = 0;
    int next = 0;
    bool checked = false;
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(sorts[next], Qt::LeftButton);
        next = 1 - next;
        settle();
        if (redo) {
            QTest::keyClick(window.grid(), Qt::Key_Z, Qt::ControlModifier);
            settle();
        }
        const QByteArray before = checked ? QByteArray() : test::readBytes(folder.ordersFile());
        const int paintsBefore = counter.fullPaints;
        state.ResumeTiming();
        QTest::keyClick(window.grid(), redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
        settle();
        state.PauseTiming();
        paints += counter.fullPaints - paintsBefore;
        if (!checked && test::readBytes(folder.ordersFile()) == before) {
            state.SkipWithError("the key changed nothing");
            break;
        }
        checked = true;
        state.ResumeTiming();
    }
    reportPaints(state, paints);
}

void BM_WindowUndoKey(benchmark::State& state) {
    undoOrRedo(state, false);
}

void BM_WindowRedoKey(benchmark::State& state) {
    undoOrRedo(state, true);
}

// The window resized to its size and a little smaller, in turn: a full repaint.
void BM_WindowResize(benchmark::State& state) {
    PlanFolder folder(static_cast<int>(state.range(0)));
    Window window(folder.path());
    PaintCounter counter(window.grid()->viewport());
    bool smaller = false;
    for (auto _ : state) {
        smaller = !smaller;
        window.form.resize(WindowWidth - (smaller ? 64 : 0), WindowHeight - (smaller ? 48 : 0));
        settle();
    }
    reportPaints(state, counter.fullPaints);
}

// Closes the message box open at the next turn of the event loop (the one
// a command is about to open), as its OK would.
void closeTheNextBox() {
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
}

// Ctrl+N on a full plan, with the window's real message boxes: what the
// user sees that no row is free, until the screen is quiet again.
void BM_WindowNewOrderOnFullPlan(benchmark::State& state) {
    PlanFolder folder;
    QtMessageBoxes boxes;
    Window window(folder.path(), &boxes);
    for (auto _ : state) {
        // A closed box leaves no window active on the offscreen screen.
        state.PauseTiming();
        window.form.activateWindow();
        if (!QTest::qWaitForWindowActive(&window.form))
            qFatal("the window did not become active");
        settle();
        state.ResumeTiming();
        closeTheNextBox();
        QTest::keyClick(window.grid(), Qt::Key_N, Qt::ControlModifier);
        settle();
    }
    if (!window.messages.isEmpty())
        state.SkipWithError("the messages were not the window's");
}

// One real message box (an error), shown and closed: the first in the
// process pays what Qt loads once, the others what each box costs.
void BM_MessageBoxShown(benchmark::State& state) {
    QWidget parent;
    parent.show();
    QtMessageBoxes boxes;
    for (auto _ : state) {
        closeTheNextBox();
        boxes.showError(QStringLiteral("Die Datei konnte nicht gelesen werden."));
        settle();
    }
}

// From nothing to the shown, started, idle window over a full plan.
void BM_WindowStartUp(benchmark::State& state) {
    PlanFolder folder;
    int before = 0;
    int after = 0;
    for (auto _ : state) {
        auto window = std::make_unique<Window>(folder.path());
        state.PauseTiming();
        before += window->paintsBeforeStartUp;
        after += window->paintsAfterStartUp;
        window.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["paints_before_sequence"] =
        benchmark::Counter(before, benchmark::Counter::kAvgIterations);
    state.counters["paints_after_sequence"] =
        benchmark::Counter(after, benchmark::Counter::kAvgIterations);
}

// The floor: a bare window holding a 730 x 50 QTableView.
void BM_BareTableViewWindowStartUp(benchmark::State& state) {
    QStandardItemModel model(50, 730);
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        auto* view = new QTableView;
        view->setModel(&model);
        layout->addWidget(view);
        window->resize(WindowWidth, WindowHeight);
        window->show();
        settle();
        state.PauseTiming();
        window.reset();
        settle();
        state.ResumeTiming();
    }
}

// The CPU time a program reports when its start-up is over (it quits once
// idle, see probes/quitwhenidle.h), on a 1920 x 1080 offscreen screen so that
// both windows are maximized to the same size.
class StartUpRun {
public:
    StartUpRun() {
        if (!test::writeBytes(m_dir.path() + QStringLiteral("/screen.json"),
                              R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920,
                    "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"))
            qFatal("cannot write the screen file");
        QDir().mkpath(m_dir.path() + QStringLiteral("/runtime"));
        QFile::setPermissions(m_dir.path() + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    }
    QProcessEnvironment environment(const QString& configHome) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + m_dir.path() +
                               QStringLiteral("/screen.json"));
        environment.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
        environment.insert(QStringLiteral("KORVELUND_QUIT_WHEN_IDLE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           m_dir.path() + QStringLiteral("/runtime"));
        return environment;
    }
    // A file of its own for the program's output.
    QString logFile() const { return m_dir.path() + QStringLiteral("/output.log"); }
    double cpuMilliseconds(const QString& program, const QString& configHome) const {
        QProcess process;
        process.setProcessEnvironment(environment(configHome));
        process.start(program, {});
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            qFatal("%s did not start up and quit (exit code %d): %s", qPrintable(program),
                   process.exitCode(), process.readAllStandardError().constData());
        bool ok = false;
        const double milliseconds = process.readAllStandardOutput().trimmed().toDouble(&ok);
        if (!ok)
            qFatal("%s reported no CPU time", qPrintable(program));
        return milliseconds;
    }

private:
    QTemporaryDir m_dir;
};

// The program from exec to its idle window over a full plan, beside the
// floor (bench/baretablewindow.cpp) started in turn within the same run.
// The time shown is the program's CPU time; bare_ms the floor's; ratio the
// quotient of the two sums.
void BM_ProcessStartUpBesideBareWindow(benchmark::State& state) {
    PlanFolder folder;
    StartUpRun run;
    const QString configHome = QFileInfo(folder.path()).path();
    double program = 0;
    double bare = 0;
    for (auto _ : state) {
        const double own = run.cpuMilliseconds(QStringLiteral(KORVELUND_PROGRAM), configHome);
        bare += run.cpuMilliseconds(QStringLiteral(BARE_TABLE_WINDOW_PROGRAM), configHome);
        program += own;
        state.SetIterationTime(own / 1000.0);
    }
    state.counters["bare_ms"] = benchmark::Counter(bare, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = program / bare;
}

// --- This build's program beside another build of it ---

// One start to the idle window (where the probe quits), accounted from
// outside: the kernel's account of the process at its exit.
struct StartUpAccount {
    double idleCpuMs = 0; // the probe's CPU time when the window was idle
    double cpuMs = 0;     // user + system until the exit
    double wallMs = 0;    // from the spawn to the exit
    double peakMiB = 0;
    double minorFaults = 0;
};

// The probe's line among what Qt says on stderr (the same file).
double probeOutput(const QString& logFile, const QString& program) {
    QFile log(logFile);
    if (log.open(QIODevice::ReadOnly)) {
        while (!log.atEnd()) {
            bool ok = false;
            const double milliseconds = log.readLine().trimmed().toDouble(&ok);
            if (ok)
                return milliseconds;
        }
    }
    qFatal("%s reported no CPU time", qPrintable(program));
}

StartUpAccount accountedStartUp(const StartUpRun& run, const QString& program,
                                const QString& configHome) {
    QFile::remove(run.logFile());
    const auto start = test::WatchedProcess::Clock::now();
    test::WatchedProcess process(program, {}, run.environment(configHome), run.logFile());
    const test::WatchedProcess::Ended ended = process.waitForExit(30000);
    const auto end = test::WatchedProcess::Clock::now();
    if (!ended.exited || ended.status != 0)
        qFatal("%s did not start up and quit (exit code %d)", qPrintable(program), ended.status);
    StartUpAccount account;
    account.idleCpuMs = probeOutput(run.logFile(), program);
    account.cpuMs = ended.cpuMilliseconds;
    account.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    account.peakMiB = ended.peakResidentKiB / 1024.0;
    account.minorFaults = double(ended.minorFaults);
    return account;
}

// The instructions of one start, counted by valgrind's callgrind: the same
// count for the same binary, plan and environment, whatever else the
// machine is doing. Its output file's "summary:" line holds the total.
double startUpInstructions(const StartUpRun& run, const QString& program,
                           const QString& configHome) {
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        qFatal("KORVELUND_BENCH_CALLGRIND needs valgrind");
    const QString counts = QFileInfo(run.logFile()).path() + QStringLiteral("/callgrind.out");
    QFile::remove(counts);
    QFile::remove(run.logFile());
    test::WatchedProcess process(valgrind,
                                 {QStringLiteral("--tool=callgrind"),
                                  QStringLiteral("--callgrind-out-file=") + counts, program},
                                 run.environment(configHome), run.logFile());
    const test::WatchedProcess::Ended ended = process.waitForExit(600000);
    if (!ended.exited || ended.status != 0)
        qFatal("%s did not start up and quit under callgrind", qPrintable(program));
    QFile file(counts);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("callgrind wrote no counts for %s", qPrintable(program));
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("summary:"))
            return line.mid(8).trimmed().toDouble();
    }
    qFatal("no summary in the callgrind counts of %s", qPrintable(program));
}

bench::PairedSummary& pairedStartUps() {
    static bench::PairedSummary summary;
    return summary;
}

// This build's program beside another build of it (`other`, from
// KORVELUND_BENCH_OTHER_PROGRAM: the program before a change, say), started
// in turn, this one first, on the same full plan, one pair per iteration;
// the time shown is this build's CPU time until idle. The table at the end
// gives each figure per pair. With KORVELUND_BENCH_CALLGRIND=n both are then
// counted n times each under callgrind, in turn.
void BM_ProcessStartUpBesideOtherBuild(benchmark::State& state, const QString& other) {
    PlanFolder folder;
    StartUpRun run;
    const QString configHome = QFileInfo(folder.path()).path();
    const QString ours = QStringLiteral(KORVELUND_PROGRAM);
    bench::PairedSummary& summary = pairedStartUps();
    for (auto _ : state) {
        const StartUpAccount a = accountedStartUp(run, ours, configHome);
        const StartUpAccount b = accountedStartUp(run, other, configHome);
        state.SetIterationTime(a.idleCpuMs / 1000);
        summary.add(QStringLiteral("CPU ms until idle (probe)"), a.idleCpuMs, b.idleCpuMs);
        summary.add(QStringLiteral("CPU ms until exit"), a.cpuMs, b.cpuMs);
        summary.add(QStringLiteral("wall ms until exit"), a.wallMs, b.wallMs);
        summary.add(QStringLiteral("peak resident MiB"), a.peakMiB, b.peakMiB);
        summary.add(QStringLiteral("minor page faults"), a.minorFaults, b.minorFaults);
    }
    const int counted = qEnvironmentVariableIntValue("KORVELUND_BENCH_CALLGRIND");
    for (int round = 0; round < counted; ++round)
        summary.add(QStringLiteral("instructions, millions (callgrind)"),
                    startUpInstructions(run, ours, configHome) / 1e6,
                    startUpInstructions(run, other, configHome) / 1e6);
}

// --- Dragging a bar (day width in state.range(0)) ---

// The middle of day column `col` of plan row `row`, in the grid's viewport.
QPoint dayPoint(PlanGrid& grid, int col, int row) {
    return {grid.columnViewportPosition(col - 1) + grid.dayColumnWidth() / 2,
            grid.rowViewportPosition(row - 1) + PlanGrid::RowHeight / 2};
}

// The bar of row 5, its middle in view, pressed and dragged past the drag
// distance (a drag under way).
struct HeldBar {
    static constexpr int Row = 5;
    explicit HeldBar(Window& window)
        : grid(*window.grid()) {
        // Ten days into the bar, or its middle when it is shorter.
        const DaySpan bar = orderDaySpan(window.store.table(), Row);
        middle = bar.first + std::min(10, bar.days() / 2);
        const int width = grid.dayColumnWidth();
        grid.horizontalScrollBar()->setValue((middle - 1) * width - grid.viewport()->width() / 2);
        settle();
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, dayPoint(grid, middle, Row));
        step = std::max(1, (QApplication::startDragDistance() + width) / width);
        QTest::mouseMove(grid.viewport(), dayPoint(grid, middle + step, Row));
        settle();
    }
    PlanGrid& grid;
    int middle = 0;
    int step = 1;
};

// One pointer move during a drag (each a day further, back and forth) and
// the repaint it causes, in the real window over a full plan.
void BM_WindowDragPointerMove(benchmark::State& state) {
    PlanFolder folder(static_cast<int>(state.range(0)));
    Window window(folder.path());
    HeldBar held(window);
    PaintCounter counter(window.grid()->viewport());
    int offset = held.step;
    int direction = 1;
    for (auto _ : state) {
        offset += direction;
        if (offset > held.step + 20 || offset < held.step - 20)
            direction = -direction;
        QTest::mouseMove(held.grid.viewport(),
                         dayPoint(held.grid, held.middle + offset, HeldBar::Row));
        settle();
    }
    reportPaints(state, counter.fullPaints);
    QTest::keyClick(held.grid.viewport(), Qt::Key_Escape);
    QTest::mouseRelease(held.grid.viewport(), Qt::LeftButton);
}

// Beside it: the grid's plain repaint of the whole viewport.
void BM_WindowGridRepaint(benchmark::State& state) {
    PlanFolder folder(static_cast<int>(state.range(0)));
    Window window(folder.path());
    PaintCounter counter(window.grid()->viewport());
    for (auto _ : state) {
        window.grid()->viewport()->update();
        settle();
    }
    reportPaints(state, counter.fullPaints);
}

// The release of a drag that moved the bar: the command, the file written,
// the screen quiet. The drag before it and the undo after it are not timed.
void BM_WindowDragRelease(benchmark::State& state) {
    PlanFolder folder(static_cast<int>(state.range(0)));
    Window window(folder.path());
    auto* undo = window.control<QAction>("actUndo");
    PaintCounter counter(window.grid()->viewport());
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeldBar held(window);
        const QPoint to = dayPoint(held.grid, held.middle + held.step + 3, HeldBar::Row);
        QTest::mouseMove(held.grid.viewport(), to);
        settle();
        const int before = counter.fullPaints;
        state.ResumeTiming();
        QTest::mouseRelease(held.grid.viewport(), Qt::LeftButton, {}, to);
        settle();
        state.PauseTiming();
        paints += counter.fullPaints - before;
        undo->trigger();
        settle();
        state.ResumeTiming();
    }
    reportPaints(state, paints);
}

// A plan folder whose orders of rows 5 to 24 follow one another, each on
// the first working day after the one before: a chain of 20.
class ChainFolder : public PlanFolder {
public:
    static constexpr int First = HeldBar::Row;
    static constexpr int Length = 20;

    explicit ChainFolder(int cellWidth)
        : PlanFolder(cellWidth) {
        test::WritableStore store(path());
        (void)store.readSettings();
        (void)store.loadOrders();
        PlanDocument& plan = store.document();
        const QDate base = plan.baseDate();
        const WorkCalendar calendar;
        PlanTable table = plan.table();
        QDate start = calendar.workingDayFrom(base.addDays(20));
        for (int row = First; row < First + Length; ++row) {
            const QByteArray code = table.cell(orderDaySpan(table, row).first, row);
            const QByteArray label = table.cell(0, row);
            const QDate last = start.addDays(4);
            table.setCell(0, row,
                          buildOrderLabel(QString::fromUtf8(labelGroup(label)),
                                          QString::fromUtf8(labelName(label)), start, 5,
                                          store.dates()));
            for (int col = 1; col < table.colCount(); ++col) {
                const QDate day = dateOfColumn(base, col);
                table.setCell(col, row, day >= start && day <= last ? code : QByteArray());
            }
            start = calendar.workingDayAfter(last);
        }
        QMap<OrderId, OrderAttributes> attributes;
        for (int row = First + 1; row < First + Length; ++row)
            attributes[table.orderId(row)].predecessors = {{table.orderId(row - 1), 0}};
        QFile orders(ordersFile());
        QFile info(path() + QStringLiteral("/AUFTRAEGE.INI"));
        if (!orders.open(QIODevice::WriteOnly) || !info.open(QIODevice::WriteOnly))
            qFatal("cannot write the chain's files");
        orders.write(ordersFileContent(table));
        info.write(OrderInfo::content(table, plan.nextOrderId(), attributes));
    }
};

// The release of a drag of the chain's first order three days later, which
// pushes the 19 after it: the command, the pushes, the files written, the
// screen quiet. Beside BM_WindowDragRelease, the same release without links.
void BM_WindowDragReleasePushingAChain(benchmark::State& state) {
    ChainFolder folder(static_cast<int>(state.range(0)));
    Window window(folder.path());
    auto* undo = window.control<QAction>("actUndo");
    auto& steps = window.form.findChild<PlanHistory*>()->stack();
    PaintCounter counter(window.grid()->viewport());
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeldBar held(window);
        const QPoint to = dayPoint(held.grid, held.middle + held.step + 3, HeldBar::Row);
        QTest::mouseMove(held.grid.viewport(), to);
        settle();
        const int before = counter.fullPaints;
        state.ResumeTiming();
        QTest::mouseRelease(held.grid.viewport(), Qt::LeftButton, {}, to);
        settle();
        state.PauseTiming();
        paints += counter.fullPaints - before;
        if (steps.undoText() !=
            QStringLiteral("Auftrag verschieben (19 Nachfolger mitverschoben)")) {
            state.SkipWithError(qPrintable(QStringLiteral("the step was ") + steps.undoText()));
            break;
        }
        undo->trigger();
        settle();
        state.ResumeTiming();
    }
    reportPaints(state, paints);
}

} // namespace

BENCHMARK(BM_WindowDragPointerMove)
    ->Arg(1)
    ->Arg(8)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_WindowGridRepaint)
    ->Arg(1)
    ->Arg(8)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_WindowDragRelease)
    ->Arg(1)
    ->Arg(8)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_WindowDragReleasePushingAChain)
    ->Arg(1)
    ->Arg(8)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

BENCHMARK(BM_ProcessStartUpBesideBareWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);
BENCHMARK(BM_WindowSortClick)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({24, 0})
    ->Args({8, 30 * 1024});
BENCHMARK(BM_WindowUndoKey)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Arg(1)
    ->Arg(8)
    ->Arg(24);
BENCHMARK(BM_WindowRedoKey)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Arg(1)
    ->Arg(8)
    ->Arg(24);
BENCHMARK(BM_WindowDeleteClick)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Arg(1)
    ->Arg(8)
    ->Arg(24);
BENCHMARK(BM_WindowApplyByTab)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Arg(1)
    ->Arg(8)
    ->Arg(24);
BENCHMARK(BM_WindowProgressKey)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Arg(1)
    ->Arg(8)
    ->Arg(24);
BENCHMARK(BM_WindowArchiveStep)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Arg(1)
    ->Arg(8)
    ->Arg(24);
BENCHMARK(BM_WindowResize)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Arg(1)
    ->Arg(8)
    ->Arg(24);
BENCHMARK(BM_WindowNewOrderOnFullPlan)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_MessageBoxShown)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_WindowStartUp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_BareTableViewWindowStartUp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Another build to pair this one's start-up with; KORVELUND_BENCH_ROUNDS
    // pairs (21 unless set).
    const QString other = qEnvironmentVariable("KORVELUND_BENCH_OTHER_PROGRAM");
    if (!other.isEmpty()) {
        const int rounds = qEnvironmentVariableIntValue("KORVELUND_BENCH_ROUNDS");
        benchmark::RegisterBenchmark(
            "BM_ProcessStartUpBesideOtherBuild",
            [other](benchmark::State& state) { BM_ProcessStartUpBesideOtherBuild(state, other); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(rounds > 0 ? rounds : 21);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!pairedStartUps().isEmpty())
        std::printf("\nStart-up to idle, %s beside %s, per pair: median (10th to 90th "
                    "percentile)\n\n%s",
                    KORVELUND_PROGRAM, qPrintable(other),
                    qPrintable(pairedStartUps().table(QStringLiteral("this build"),
                                                      QStringLiteral("other build"))));
    return 0;
}
