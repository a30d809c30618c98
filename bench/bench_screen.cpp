// The real program as a user meets it: the Release program started on an X
// server of its own (Xvfb), driven with XTest key and mouse events, its CPU
// time read from outside (all threads) from just before the event until it
// is quiet again with ORDERS.TXT written. Beside it, in the same rounds, a
// bare stock Qt table window (bench/baretablewindow.cpp) doing the nearest
// equivalent on an X server of its own.
//
// Each benchmark runs one round per repetition; the time shown is the
// program's CPU time; the counters hold the floor's figures and the ratio of
// the round. At the end a table gives medians with the 10th and 90th
// percentiles. Settings from the environment:
//   KORVELUND_BENCH_SCREEN    the screen, default 1920x1080
//   KORVELUND_BENCH_ROUNDS    rounds per benchmark, default 21
//   KORVELUND_BENCH_SETTLE_MS how long without a CPU tick counts as quiet, default 100
//   KORVELUND_BENCH_WATCHERS  watching programs of ManyWatchers, default 100
//   KORVELUND_BENCH_CALLGRIND rounds of the start-ups' instruction counts
//                             (StartUpInstructions/...), none unless set
//   KORVELUND_BENCH_CALLGRIND_KEEP a folder to keep those counts in, for
//                             callgrind_annotate
#include "callgrindcount.h"
#include "programsession.h"
#include "roundsummary.h"
#include "testfiles.h"
#include "testpostgres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using namespace korvelund;
using namespace korvelund::bench;
using namespace std::chrono_literals;

namespace {

// Labels padded to 1 KB and to 30 KB, beside real-length ones.
constexpr int LongLabelBytes[] = {1024, 30 * 1024};
const char* const SortButtons[] = {"btnSortByStart", "btnSortByEnd", "btnSortByDuration",
                                   "btnSortByName"};
const char* const SortNames[] = {"start", "end", "duration", "name"};

struct Settings {
    QSize screen{1920, 1080};
    int rounds = 21;
    std::chrono::milliseconds settle{100};
    int instructionRounds = 0;
};

const Settings& settings() {
    static const Settings read = [] {
        Settings result;
        const QStringList size =
            qEnvironmentVariable("KORVELUND_BENCH_SCREEN").split(u'x', Qt::SkipEmptyParts);
        if (size.size() == 2)
            result.screen = QSize(size[0].toInt(), size[1].toInt());
        if (const int rounds = qEnvironmentVariableIntValue("KORVELUND_BENCH_ROUNDS"); rounds > 0)
            result.rounds = rounds;
        if (const int settle = qEnvironmentVariableIntValue("KORVELUND_BENCH_SETTLE_MS");
            settle > 0)
            result.settle = std::chrono::milliseconds(settle);
        result.instructionRounds = qEnvironmentVariableIntValue("KORVELUND_BENCH_CALLGRIND");
        return result;
    }();
    return read;
}

// The benchmark running now (set by its registration), for the summary.
QString& benchmarkName() {
    static QString name;
    return name;
}

// The rounds this benchmark has run so far. Each round is a call of its own
// (one repetition), so a command that alternates (two sorts, two names) takes
// its turn from here: a local count would start again at every round, and
// from the second on the command would change nothing.
int nextRound() {
    static std::map<QString, int> rounds;
    return rounds[benchmarkName()]++;
}

RoundSummary& summary() {
    static RoundSummary kept;
    return kept;
}

// One round's figures: the program's time is the benchmark's; the rest go
// into counters and the summary.
void record(benchmark::State& state, const Measurement& ours, const Measurement& beside,
            const char* besideName = "floor") {
    const QString name = benchmarkName();
    const QString other = QString::fromLatin1(besideName);
    state.SetIterationTime(ours.cpuMs / 1000);
    state.counters["wall_ms"] = ours.wallMs;
    state.counters["x_ms"] = ours.xServerMs;
    state.counters[(other + QStringLiteral("_ms")).toStdString()] = beside.cpuMs;
    state.counters[(other + QStringLiteral("_wall_ms")).toStdString()] = beside.wallMs;
    state.counters["ratio"] = beside.cpuMs > 0 ? ours.cpuMs / beside.cpuMs : 0;
    state.counters["unfinished"] = (ours.reached ? 0 : 1) + (beside.reached ? 0 : 1);
    summary().add(name, QStringLiteral("CPU ms"), ours.cpuMs);
    summary().add(name, QStringLiteral("wall ms"), ours.wallMs);
    summary().add(name, other + QStringLiteral(" CPU ms"), beside.cpuMs);
    summary().add(name, other + QStringLiteral(" wall ms"), beside.wallMs);
    summary().add(name, QStringLiteral("CPU ratio"),
                  beside.cpuMs > 0 ? ours.cpuMs / beside.cpuMs : 0);
    summary().add(name, QStringLiteral("X server ms"), ours.xServerMs);
    // Other programs on the machine's cores: the load when the round ended.
    double load = 0;
    if (getloadavg(&load, 1) == 1)
        summary().add(name, QStringLiteral("load"), load);
    if (!ours.reached || !beside.reached)
        std::fprintf(stderr, "%s: a round did not come to rest\n", qPrintable(benchmarkName()));
}

QString floorPath() {
    return QStringLiteral(BARE_TABLE_WINDOW_PROGRAM);
}

ScreenProgram::Launch programLaunch(const PlanFolder& folder, const QStringList& arguments = {}) {
    return bench::programLaunch(folder.configHome(), arguments);
}

ScreenProgram::Launch floorLaunch(const QString& configHome, QStringList arguments = {}) {
    ScreenProgram::Launch launch;
    launch.program = floorPath();
    launch.arguments = arguments;
    launch.configHome = configHome;
    return launch;
}

// Where the program and the floor lay out their controls (the same at every
// day width and label length), probed once each on a display of its own.
const QHash<QString, QRect>& programLayout() {
    static const QHash<QString, QRect> layout = [] {
        PlanFolder folder;
        XvfbDisplay display(settings().screen);
        return ScreenProgram::layoutOf(display, programLaunch(folder),
                                       QStringLiteral("btnNewOrder"), settings().settle);
    }();
    return layout;
}

const QHash<QString, QRect>& floorLayout() {
    static const QHash<QString, QRect> layout = [] {
        QTemporaryDir config;
        XvfbDisplay display(settings().screen);
        return ScreenProgram::layoutOf(display,
                                       floorLaunch(config.path(), {QStringLiteral("--commands")}),
                                       QStringLiteral("button"), settings().settle);
    }();
    return layout;
}

// Two programs on one plan of a throw-away PostgreSQL cluster, each on its
// own display: the editor imports the full plan, the watcher follows it.
class SharedPair {
public:
    // False (and `whyNot` set) without PostgreSQL.
    bool start(int cellWidth, QString& whyNot,
               const test::TestPostgres::Settings& serverSettings = {}) {
        if (!m_server.start(&whyNot, serverSettings))
            return false;
        const QStringList shared{QStringLiteral("--server"), m_server.connection(),
                                 QStringLiteral("--plan"), QStringLiteral("Messung")};
        // The full plan moves to the server first, without a window.
        const PlanFolder full(cellWidth);
        QProcess import;
        import.start(QStringLiteral(KORVELUND_PROGRAM),
                     shared + QStringList{QStringLiteral("--import-files"),
                                          QStringLiteral("--config-dir"), full.path()});
        if (!import.waitForFinished(60000) || import.exitCode() != 0) {
            whyNot = QStringLiteral("--import-files failed: ") +
                     QString::fromUtf8(import.readAllStandardError());
            return false;
        }
        editor = std::make_unique<ProgramSession>(programLayout(), settings().screen,
                                                  settings().settle, cellWidth, 0, shared);
        watcher = std::make_unique<ProgramSession>(programLayout(), settings().screen,
                                                   settings().settle, cellWidth, 0, shared);
        this->cellWidth = cellWidth;
        // Both quiet, the watcher's offline copy written.
        std::this_thread::sleep_for(1500ms);
        watcher->session().program().settle();
        return true;
    }

    // Runs `action` in the editor (its events only; the pointer placed
    // before) and records the watcher's CPU until it has followed and is
    // quiet (`editor` columns: the program that changed the plan).
    void measure(benchmark::State& state, const std::function<void()>& action) {
        // Both watched at once, so that each one's times are its own.
        const std::vector<const WatchedProcess*> both{&watcher->session().program().process(),
                                                      &editor->session().program().process()};
        const std::vector<qint64> startCpu{both[0]->cpuNanoseconds(), both[1]->cpuNanoseconds()};
        const auto start = WatchedProcess::Clock::now();
        action();
        const auto quiet =
            WatchedProcess::waitAllQuiet(both, startCpu, start, settings().settle, start + 10s);
        const auto since = [start](WatchedProcess::Clock::time_point at) {
            return std::chrono::duration<double, std::milli>(at - start).count();
        };
        const Measurement watched{quiet[0].reached, quiet[0].cpuNanoseconds / 1e6,
                                  since(quiet[0].lastActive), 0};
        const Measurement edited{quiet[1].reached, quiet[1].cpuNanoseconds / 1e6,
                                 since(quiet[1].lastActive), 0};
        record(state, watched, edited, "editor");
        // When the watcher first woke: how long the change took to arrive.
        summary().add(benchmarkName(), QStringLiteral("first tick ms"),
                      since(quiet[0].firstActive));
        // The offline copies are written a second after the last change: the
        // watcher's CPU over the next 1.2 s (the copy, the timers) is told
        // apart, as "later ms".
        const qint64 quietCpu = both[0]->cpuNanoseconds();
        std::this_thread::sleep_for(1200ms);
        watcher->session().program().settle();
        editor->session().program().settle();
        summary().add(benchmarkName(), QStringLiteral("later ms"),
                      (both[0]->cpuNanoseconds() - quietCpu) / 1e6);
    }

    QString connection() const { return m_server.connection(); }
    qint64 serverCpuNanoseconds() const { return m_server.cpuNanoseconds(); }

    int cellWidth = 0;
    int rounds = 0;
    bool watcherMoved = false;
    std::unique_ptr<ProgramSession> editor;
    std::unique_ptr<ProgramSession> watcher;

private:
    test::TestPostgres m_server;
};

// The program watching a shared plan as another PC's user would have it open:
// started on Qt's offscreen platform (a 1920 x 1080 screen of its own, so
// that a hundred of them need no hundred X servers), each over a
// configuration folder of its own.
class Watcher {
public:
    Watcher(const QString& connection, const QString& screenFile) {
        QDir(m_home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys()) {
            if (name.startsWith(QLatin1String("KORVELUND_")) ||
                name.startsWith(QLatin1String("QT_")) || name == QLatin1String("DISPLAY"))
                environment.remove(name);
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + screenFile);
        environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           m_home.filePath(QStringLiteral("runtime")));
        m_process = std::make_unique<WatchedProcess>(
            QStringLiteral(KORVELUND_PROGRAM),
            QStringList{QStringLiteral("--server"), connection, QStringLiteral("--plan"),
                        QStringLiteral("Messung")},
            environment, m_home.filePath(QStringLiteral("output.log")));
    }
    const WatchedProcess& process() const { return *m_process; }

private:
    QTemporaryDir m_home;
    std::unique_ptr<WatchedProcess> m_process;
};

// The editor and a first watcher (the programs of SharedPair, each on an X
// server of its own) and many more watchers on one server plan, with the
// server's CPU time at hand.
class ManyWatchers {
public:
    bool start(int cellWidth, int watchers, QString& whyNot) {
        test::TestPostgres::Settings serverSettings;
        serverSettings.maxConnections = watchers + 40;
        if (!pair.start(cellWidth, whyNot, serverSettings))
            return false;
        if (!test::writeBytes(m_screen.filePath(QStringLiteral("screen.json")),
                              R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920,
                    "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"))
            qFatal("cannot write the screen file");
        // Started ten at a time, each batch quiet before the next.
        for (int first = 1; first < watchers; first += 10) {
            const int batch = std::min(10, watchers - first);
            for (int i = 0; i < batch; ++i)
                m_watchers.push_back(std::make_unique<Watcher>(
                    pair.connection(), m_screen.filePath(QStringLiteral("screen.json"))));
            settleWatchers(int(m_watchers.size()) - batch, int(m_watchers.size()), true);
        }
        // Every offline copy written, nothing left to do.
        std::this_thread::sleep_for(1500ms);
        settleWatchers(0, int(m_watchers.size()), false);
        return true;
    }
    // Waits until the offscreen watchers first..last-1 are quiet.
    void settleWatchers(int first, int last, bool mustWake) {
        for (int i = first; i < last; ++i) {
            const WatchedProcess& process = m_watchers[size_t(i)]->process();
            const auto now = WatchedProcess::Clock::now();
            const auto quiet = process.waitQuiet(mustWake ? 0 : process.cpuNanoseconds(), now,
                                                 settings().settle, now + 60s, mustWake);
            if (!quiet.reached)
                qFatal("a watcher did not come to rest");
        }
        pair.watcher->session().program().settle();
    }
    // Every watcher, then the editor.
    std::vector<const WatchedProcess*> processes() const {
        std::vector<const WatchedProcess*> all{&pair.watcher->session().program().process()};
        for (const auto& watcher : m_watchers)
            all.push_back(&watcher->process());
        all.push_back(&pair.editor->session().program().process());
        return all;
    }

    SharedPair pair;

private:
    QTemporaryDir m_screen;
    std::vector<std::unique_ptr<Watcher>> m_watchers;
};

// The sessions a benchmark needs, kept while the next one needs them too.
class Sessions {
public:
    struct Key {
        int cellWidth;
        int labelBytes;
        auto operator<=>(const Key&) const = default;
    };
    ProgramSession& program(int cellWidth, int labelBytes = 0) {
        auto& kept = m_programs[Key{cellWidth, labelBytes}];
        if (!kept)
            kept = std::make_unique<ProgramSession>(programLayout(), settings().screen,
                                                    settings().settle, cellWidth, labelBytes);
        return *kept;
    }
    ScreenSession& floor() {
        if (!m_floor) {
            m_floorConfig = std::make_unique<QTemporaryDir>();
            m_floor = std::make_unique<ScreenSession>(
                floorLayout(), floorLaunch(m_floorConfig->path(), {QStringLiteral("--commands")}),
                settings().screen, settings().settle);
        }
        return *m_floor;
    }
    // The two programs on a shared plan at that day width; null (the
    // benchmark skipped, with the reason) without PostgreSQL.
    SharedPair* sharedPair(benchmark::State& state, int cellWidth) {
        if (!m_shared || m_shared->cellWidth != cellWidth) {
            clear();
            auto pair = std::make_unique<SharedPair>();
            QString whyNot;
            if (!pair->start(cellWidth, whyNot)) {
                state.SkipWithError(qPrintable(QStringLiteral("no PostgreSQL: ") + whyNot));
                return nullptr;
            }
            m_shared = std::move(pair);
        }
        return m_shared.get();
    }
    // The editor and `watchers` watching programs on a shared plan at that day
    // width, kept over the rounds (they take a minute to start); null (the
    // benchmark skipped, with the reason) without PostgreSQL.
    ManyWatchers* manyWatchers(benchmark::State& state, int cellWidth, int watchers) {
        if (!m_many || m_many->pair.cellWidth != cellWidth) {
            clear();
            auto many = std::make_unique<ManyWatchers>();
            QString whyNot;
            if (!many->start(cellWidth, watchers, whyNot)) {
                state.SkipWithError(qPrintable(QStringLiteral("no PostgreSQL: ") + whyNot));
                return nullptr;
            }
            m_many = std::move(many);
        }
        return m_many.get();
    }
    // Ends every program session but these.
    void keepOnly(std::initializer_list<Key> keys) {
        m_many.reset();
        m_shared.reset();
        for (auto it = m_programs.begin(); it != m_programs.end();) {
            if (std::find(keys.begin(), keys.end(), it->first) == keys.end())
                it = m_programs.erase(it);
            else
                ++it;
        }
    }
    void clear() {
        m_many.reset();
        m_shared.reset();
        m_programs.clear();
        m_floor.reset();
        m_floorConfig.reset();
    }

private:
    std::map<Key, std::unique_ptr<ProgramSession>> m_programs;
    std::unique_ptr<QTemporaryDir> m_floorConfig;
    std::unique_ptr<ScreenSession> m_floor;
    std::unique_ptr<SharedPair> m_shared;
    std::unique_ptr<ManyWatchers> m_many;
};

Sessions& sessions() {
    static Sessions kept;
    return kept;
}

// --- Commands ------------------------------------------------------------------

// A click on a sort button; an other sort before it (untimed) makes sure it
// re-orders. The floor: its button re-orders its 49 rows.
void sortClick(benchmark::State& state, int cellWidth, int button) {
    sessions().keepOnly({{cellWidth, 0}});
    ProgramSession& ours = sessions().program(cellWidth);
    ScreenSession& floor = sessions().floor();
    const QString timed = QString::fromLatin1(SortButtons[button]);
    const QString before = QString::fromLatin1(SortButtons[(button + 1) % 4]);
    for (auto _ : state) {
        ours.session().click(before, ours.ordersWritten());
        const Measurement measured = ours.session().click(timed, ours.ordersWritten());
        record(state, measured, floor.click(QStringLiteral("button")));
    }
}

// Ctrl+Z after a sort click (untimed; the sorts alternate so that each
// re-orders). The floor: Ctrl+Z re-orders its rows.
void undoKey(benchmark::State& state, int cellWidth) {
    sessions().keepOnly({{cellWidth, 0}});
    ProgramSession& ours = sessions().program(cellWidth);
    ScreenSession& floor = sessions().floor();
    for (auto _ : state) {
        ours.session().click(QString::fromLatin1(SortButtons[nextRound() % 2]),
                             ours.ordersWritten());
        const Measurement measured = ours.session().key("z", true, ours.ordersWritten());
        record(state, measured, floor.key("z", true));
    }
}

// Ctrl+Y after a sort click and its undo (untimed).
void redoKey(benchmark::State& state, int cellWidth) {
    sessions().keepOnly({{cellWidth, 0}});
    ProgramSession& ours = sessions().program(cellWidth);
    ScreenSession& floor = sessions().floor();
    for (auto _ : state) {
        ours.session().click(QString::fromLatin1(SortButtons[nextRound() % 2]),
                             ours.ordersWritten());
        ours.session().key("z", true, ours.ordersWritten());
        const Measurement measured = ours.session().key("y", true, ours.ordersWritten());
        record(state, measured, floor.key("y", true));
    }
}

// A click on "Auftrag löschen" with the cursor on the second order of the
// plan sorted by start (so no roll follows); undone after, untimed.
void deleteClick(benchmark::State& state, int cellWidth) {
    sessions().keepOnly({{cellWidth, 0}});
    ProgramSession& ours = sessions().program(cellWidth);
    ScreenSession& floor = sessions().floor();
    for (auto _ : state) {
        ours.session().click(QStringLiteral("btnSortByStart"), ours.ordersWritten());
        const Measurement measured =
            ours.session().click(QStringLiteral("btnDelOrder"), ours.ordersWritten());
        ours.session().key("z", true, ours.ordersWritten());
        record(state, measured, floor.click(QStringLiteral("button")));
    }
}

// A new name typed into the name field (untimed), applied by Tab. The floor:
// Tab out of its line edit writes the text into the current row.
void applyByTab(benchmark::State& state, int cellWidth) {
    sessions().keepOnly({{cellWidth, 0}});
    ProgramSession& ours = sessions().program(cellWidth);
    ScreenSession& floor = sessions().floor();
    for (auto _ : state) {
        const QString name = nextRound() % 2 ? QStringLiteral("Rahmen") : QStringLiteral("Deckel");
        ours.session().typeInto(QStringLiteral("edtOrderName"), name);
        const Measurement measured = ours.session().key("Tab", false, ours.ordersWritten());
        floor.typeInto(QStringLiteral("edit"), name);
        record(state, measured, floor.key("Tab", false));
    }
}

// "Fertig" by key on the current order: Ctrl+4 and Ctrl+5 in turn, each a
// step with AUFTRAEGE.INI written. The floor: Tab out of its line edit
// writes a text into the current row (typed before, untimed).
void progressKey(benchmark::State& state, int cellWidth) {
    sessions().keepOnly({{cellWidth, 0}});
    ProgramSession& ours = sessions().program(cellWidth);
    ScreenSession& floor = sessions().floor();
    for (auto _ : state) {
        const bool four = nextRound() % 2 == 0;
        const Measurement measured =
            ours.session().key(four ? "4" : "5", true, ours.orderInfoWritten());
        floor.typeInto(QStringLiteral("edit"), four ? QStringLiteral("40") : QStringLiteral("60"));
        record(state, measured, floor.key("Tab", false));
    }
}

// The window resized (as a window manager would), so everything repaints.
void resizeRepaint(benchmark::State& state, int cellWidth) {
    sessions().keepOnly({{cellWidth, 0}});
    ProgramSession& ours = sessions().program(cellWidth);
    ScreenSession& floor = sessions().floor();
    for (auto _ : state) {
        const Measurement measured = ours.session().resize();
        record(state, measured, floor.resize());
    }
}

// --- Start-up ------------------------------------------------------------------

// From the spawn until the window is shown and the process quiet, paired
// per round with the bare table window (bench/baretablewindow.cpp) at the
// place and size the program's window took in that round, each on a display
// of its own that stays up between rounds.
struct StartUpDisplays {
    explicit StartUpDisplays(QSize screen)
        : ours(screen)
        , floor(screen) {}
    XvfbDisplay ours;
    XvfbDisplay floor;
};

StartUpDisplays& startUpDisplays(QSize screen) {
    static std::map<std::pair<int, int>, std::unique_ptr<StartUpDisplays>> displays;
    auto& kept = displays[{screen.width(), screen.height()}];
    if (!kept)
        kept = std::make_unique<StartUpDisplays>(screen);
    return *kept;
}

StartUpDisplays& startUpDisplays() {
    return startUpDisplays(settings().screen);
}

// A start as the rounds see it: its cost, where its window was, and the
// process's largest resident set when it was quiet with its window shown.
struct Started {
    Measurement measured;
    QRect window;
    double peakMiB = 0;
};

Started startUp(XvfbDisplay& display, const ScreenProgram::Launch& launch) {
    ScreenProgram program(display, launch, settings().settle);
    Started started;
    started.measured = program.waitStarted();
    started.window = program.input().geometryOf(program.window());
    started.peakMiB = program.process().peakResidentKiB() / 1024.0;
    program.close();
    return started;
}

QString geometryArgument(const QRect& window) {
    return QStringLiteral("%1x%2+%3+%4")
        .arg(window.width())
        .arg(window.height())
        .arg(window.x())
        .arg(window.y());
}

// The floor in the program's window's place and size (the screen's when
// the program showed none).
ScreenProgram::Launch floorBeside(const QString& configHome, const QRect& programWindow) {
    if (programWindow.isEmpty())
        return floorLaunch(configHome);
    return floorLaunch(configHome, {QStringLiteral("--geometry"), geometryArgument(programWindow)});
}

using StartPlan = PlanFolder::Plan;

const char* planName(StartPlan plan) {
    return plan == StartPlan::Sample ? "sample" : "full";
}

// A plan folder as the rounds start from: the sample plan made by the
// program's own first start (untimed), or the full plan.
std::unique_ptr<PlanFolder> startFolder(StartPlan plan, int cellWidth, XvfbDisplay& display) {
    auto folder = std::make_unique<PlanFolder>(cellWidth, 0, plan);
    if (plan == StartPlan::Sample)
        startUp(display, programLaunch(*folder));
    return folder;
}

void addRatio(benchmark::State& state, const QString& quantity, double ours, double floor) {
    const double ratio = floor > 0 ? ours / floor : 0;
    state.counters[quantity.toStdString()] = ratio;
    summary().add(benchmarkName(), quantity, ratio);
}

void startUpBesideFloor(benchmark::State& state, StartPlan plan, int cellWidth, QSize screen) {
    sessions().clear();
    StartUpDisplays& displays = startUpDisplays(screen);
    const auto folder = startFolder(plan, cellWidth, displays.ours);
    QTemporaryDir floorConfig;
    for (auto _ : state) {
        const Started ours = startUp(displays.ours, programLaunch(*folder));
        const Started floor = startUp(displays.floor, floorBeside(floorConfig.path(), ours.window));
        record(state, ours.measured, floor.measured);
        addRatio(state, QStringLiteral("wall ratio"), ours.measured.wallMs, floor.measured.wallMs);
        state.counters["peak_MiB"] = ours.peakMiB;
        state.counters["floor_peak_MiB"] = floor.peakMiB;
        summary().add(benchmarkName(), QStringLiteral("peak MiB"), ours.peakMiB);
        summary().add(benchmarkName(), QStringLiteral("floor peak MiB"), floor.peakMiB);
        addRatio(state, QStringLiteral("peak ratio"), ours.peakMiB, floor.peakMiB);
        if (ours.window != floor.window)
            qFatal("the floor's window (%s) is not the program's (%s)",
                   qPrintable(geometryArgument(floor.window)),
                   qPrintable(geometryArgument(ours.window)));
    }
}

// The instructions of a start (callgrind), the program's and the floor's at
// the program's window's place and size, one of each per round: the counts
// repeat to well within 0.1 %, so a few rounds show it.
void startUpInstructions(benchmark::State& state, StartPlan plan, int cellWidth) {
    sessions().clear();
    StartUpDisplays& displays = startUpDisplays();
    const auto folder = startFolder(plan, cellWidth, displays.ours);
    QTemporaryDir floorConfig;
    // Where the window goes, from a start as the others (untimed).
    const QRect window = startUp(displays.ours, programLaunch(*folder)).window;
    for (auto _ : state) {
        const double ours = callgrindInstructions(displays.ours, programLaunch(*folder)) / 1e6;
        const double floor =
            callgrindInstructions(displays.floor, floorBeside(floorConfig.path(), window)) / 1e6;
        state.SetIterationTime(ours / 1000);
        state.counters["instructions_M"] = ours;
        state.counters["floor_instructions_M"] = floor;
        summary().add(benchmarkName(), QStringLiteral("instructions M"), ours);
        summary().add(benchmarkName(), QStringLiteral("floor instructions M"), floor);
        addRatio(state, QStringLiteral("instructions ratio"), ours, floor);
        double load = 0;
        if (getloadavg(&load, 1) == 1)
            summary().add(benchmarkName(), QStringLiteral("load"), load);
    }
}

// --- Long labels ---------------------------------------------------------------

// Start-up with long labels beside the same plan with real-length labels.
void startUpLongLabels(benchmark::State& state, int labelBytes) {
    sessions().clear();
    PlanFolder longLabels(8, labelBytes);
    PlanFolder shortLabels(8);
    for (auto _ : state) {
        const Measurement measured =
            startUp(startUpDisplays().ours, programLaunch(longLabels)).measured;
        const Measurement beside =
            startUp(startUpDisplays().floor, programLaunch(shortLabels)).measured;
        record(state, measured, beside, "short");
        addRatio(state, QStringLiteral("wall ratio"), measured.wallMs, beside.wallMs);
    }
}

// The instructions of a start with long labels beside one with real-length
// labels (callgrind), one of each per round.
void startUpInstructionsLongLabels(benchmark::State& state, int labelBytes) {
    sessions().clear();
    PlanFolder longLabels(8, labelBytes);
    PlanFolder shortLabels(8);
    for (auto _ : state) {
        const double ours =
            callgrindInstructions(startUpDisplays().ours, programLaunch(longLabels)) / 1e6;
        const double beside =
            callgrindInstructions(startUpDisplays().floor, programLaunch(shortLabels)) / 1e6;
        state.SetIterationTime(ours / 1000);
        state.counters["instructions_M"] = ours;
        state.counters["short_instructions_M"] = beside;
        summary().add(benchmarkName(), QStringLiteral("instructions M"), ours);
        summary().add(benchmarkName(), QStringLiteral("short instructions M"), beside);
        addRatio(state, QStringLiteral("instructions ratio"), ours, beside);
    }
}

// A sort click with long labels beside the same click with real-length labels.
void sortClickLongLabels(benchmark::State& state, int labelBytes) {
    sessions().keepOnly({{8, 0}, {8, labelBytes}});
    ProgramSession& longLabels = sessions().program(8, labelBytes);
    ProgramSession& shortLabels = sessions().program(8);
    for (auto _ : state) {
        const QString button = QString::fromLatin1(SortButtons[nextRound() % 2]);
        const Measurement measured = longLabels.session().click(button, longLabels.ordersWritten());
        const Measurement beside = shortLabels.session().click(button, shortLabels.ordersWritten());
        record(state, measured, beside, "short");
    }
}

// --- Pictures ------------------------------------------------------------------

struct Run {
    WatchedProcess::Ended ended;
    double wallMs = 0;
};

Run runToEnd(const QString& program, const QStringList& arguments, const QString& log) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    const auto start = WatchedProcess::Clock::now();
    WatchedProcess process(program, arguments, environment, log);
    Run run;
    run.ended = process.waitForExit(120000);
    run.wallMs =
        std::chrono::duration<double, std::milli>(WatchedProcess::Clock::now() - start).count();
    if (!run.ended.exited || run.ended.status != 0)
        qFatal("%s %s failed", qPrintable(program), qPrintable(arguments.join(u' ')));
    return run;
}

// `korvelund --export plan.png` of the full plan: wall and CPU time, peak
// memory; beside it the stock table rendered into a PNG of the same size.
void exportPng(benchmark::State& state, int cellWidth) {
    sessions().clear();
    PlanFolder folder(cellWidth);
    QTemporaryDir out;
    const QString picture = out.filePath(QStringLiteral("plan.png"));
    const QString floorPicture = out.filePath(QStringLiteral("floor.png"));
    const QString log = out.filePath(QStringLiteral("output.log"));
    for (auto _ : state) {
        const Run ours = runToEnd(
            QStringLiteral(KORVELUND_PROGRAM),
            {QStringLiteral("--export"), picture, QStringLiteral("--config-dir"), folder.path()},
            log);
        const QSize size = QImageReader(picture).size();
        const Run floor = runToEnd(floorPath(),
                                   {QStringLiteral("--export"), floorPicture,
                                    QString::number(size.width()), QString::number(size.height())},
                                   log);
        Measurement measured{true, ours.ended.cpuMilliseconds, ours.wallMs, 0};
        Measurement beside{true, floor.ended.cpuMilliseconds, floor.wallMs, 0};
        record(state, measured, beside);
        const QString name = benchmarkName();
        state.counters["peak_MiB"] = ours.ended.peakResidentKiB / 1024.0;
        state.counters["floor_peak_MiB"] = floor.ended.peakResidentKiB / 1024.0;
        state.counters["png_width"] = size.width();
        state.counters["png_height"] = size.height();
        summary().add(name, QStringLiteral("peak MiB"), ours.ended.peakResidentKiB / 1024.0);
        summary().add(name, QStringLiteral("floor peak MiB"), floor.ended.peakResidentKiB / 1024.0);
        summary().add(name, QStringLiteral("picture px"), size.width());
    }
}

// --- The shared plan -------------------------------------------------------------

// A sort clicked in the editor; the watcher's CPU until it has followed and
// is quiet again.
void remoteSort(benchmark::State& state, int cellWidth) {
    SharedPair* pair = sessions().sharedPair(state, cellWidth);
    if (!pair)
        return;
    for (auto _ : state) {
        const QString button = QString::fromLatin1(SortButtons[pair->rounds++ % 2]);
        pair->editor->session().pointAt(button);
        pair->measure(state, [&] { pair->editor->session().input().click(); });
    }
}

// One row changed in the editor: a new name typed into its name field
// (untimed), applied by Tab. The watcher's cursor stands on another order,
// as another user's would.
void remoteRowChange(benchmark::State& state, int cellWidth) {
    SharedPair* pair = sessions().sharedPair(state, cellWidth);
    if (!pair)
        return;
    if (!pair->watcherMoved) {
        for (int down = 0; down < 3; ++down)
            pair->watcher->session().key("Down", false);
        pair->watcherMoved = true;
    }
    for (auto _ : state) {
        const QString name =
            pair->rounds++ % 2 ? QStringLiteral("Rahmen") : QStringLiteral("Deckel");
        pair->editor->session().typeInto(QStringLiteral("edtOrderName"), name);
        pair->measure(state, [&] { pair->editor->session().input().key("Tab"); });
    }
}

// A new name applied by Tab in the editor; every watcher's CPU until it has
// followed and is quiet, the wall time until the slowest of them is (from
// the Tab), and the server's CPU over the same span.
void manyWatchers(benchmark::State& state, int cellWidth) {
    const int asked = qEnvironmentVariableIntValue("KORVELUND_BENCH_WATCHERS");
    ManyWatchers* many = sessions().manyWatchers(state, cellWidth, asked > 0 ? asked : 100);
    if (!many)
        return;
    SharedPair& pair = many->pair;
    const std::vector<const WatchedProcess*> all = many->processes();
    const size_t watchers = all.size() - 1;
    const QString name = benchmarkName();
    // Every watcher of every round is one sample of these; the tail matters.
    summary().showTail(QStringLiteral("watcher CPU ms"));
    summary().showTail(QStringLiteral("watcher wall ms"));
    summary().showTail(QStringLiteral("slowest wall ms"));
    for (auto _ : state) {
        const QString text =
            pair.rounds++ % 2 ? QStringLiteral("Rahmen") : QStringLiteral("Deckel");
        pair.editor->session().typeInto(QStringLiteral("edtOrderName"), text);
        std::vector<qint64> startCpu;
        for (const WatchedProcess* process : all)
            startCpu.push_back(process->cpuNanoseconds());
        const qint64 serverStart = pair.serverCpuNanoseconds();
        const auto start = WatchedProcess::Clock::now();
        pair.editor->session().input().key("Tab");
        const auto quiet =
            WatchedProcess::waitAllQuiet(all, startCpu, start, settings().settle, start + 20s);
        const double serverMs = (pair.serverCpuNanoseconds() - serverStart) / 1e6;
        const auto since = [start](WatchedProcess::Clock::time_point at) {
            return std::chrono::duration<double, std::milli>(at - start).count();
        };
        double roundSlowest = 0;
        double roundCpu = 0;
        int unfinished = 0;
        for (size_t i = 0; i < watchers; ++i) {
            unfinished += quiet[i].reached ? 0 : 1;
            const double cpu = quiet[i].cpuNanoseconds / 1e6;
            const double wall = since(quiet[i].lastActive);
            roundCpu += cpu;
            roundSlowest = std::max(roundSlowest, wall);
            summary().add(name, QStringLiteral("watcher CPU ms"), cpu);
            summary().add(name, QStringLiteral("watcher wall ms"), wall);
            summary().add(name, QStringLiteral("watcher woke ms"), since(quiet[i].firstActive));
        }
        state.SetIterationTime(roundCpu / double(watchers) / 1000);
        state.counters["slowest_wall_ms"] = roundSlowest;
        state.counters["server_ms"] = serverMs;
        state.counters["unfinished"] = unfinished;
        summary().add(name, QStringLiteral("slowest wall ms"), roundSlowest);
        summary().add(name, QStringLiteral("server CPU ms"), serverMs);
        summary().add(name, QStringLiteral("editor CPU ms"), quiet[watchers].cpuNanoseconds / 1e6);
        double load = 0;
        if (getloadavg(&load, 1) == 1)
            summary().add(name, QStringLiteral("load"), load);
        if (unfinished > 0)
            std::fprintf(stderr, "%s: %d watchers did not come to rest\n", qPrintable(name),
                         unfinished);
        // The offline copies are written a second after a change.
        std::this_thread::sleep_for(1200ms);
        many->settleWatchers(0, int(watchers) - 1, false);
        pair.editor->session().program().settle();
    }
}

// --- Registration ----------------------------------------------------------------

template <typename Function>
void add(const QString& name, Function function, int rounds = settings().rounds) {
    benchmark::RegisterBenchmark(qPrintable(name),
                                 [name, function](benchmark::State& state) {
                                     benchmarkName() = name;
                                     function(state);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(rounds)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "p10", [](const std::vector<double>& v) { return RoundSummary::percentile(v, 0.1); })
        ->ComputeStatistics(
            "p90", [](const std::vector<double>& v) { return RoundSummary::percentile(v, 0.9); });
}

void registerAll() {
    const int widths[] = {1, 8, 24};
    const StartPlan plans[] = {StartPlan::Sample, StartPlan::Full};
    for (const StartPlan plan : plans) {
        for (const int width : widths) {
            const QString name =
                QStringLiteral("StartUp/%1/%2px").arg(QLatin1String(planName(plan))).arg(width);
            add(name, [plan, width](benchmark::State& s) {
                startUpBesideFloor(s, plan, width, settings().screen);
            });
        }
    }
    // Memory on a smaller screen too: the window and its backing store shrink,
    // the rest does not.
    const QSize smallScreen(1280, 720);
    if (smallScreen != settings().screen) {
        for (const StartPlan plan : plans)
            add(QStringLiteral("StartUp/%1/8px/1280x720").arg(QLatin1String(planName(plan))),
                [plan, smallScreen](benchmark::State& s) {
                    startUpBesideFloor(s, plan, 8, smallScreen);
                });
    }
    for (const int labelBytes : LongLabelBytes) {
        add(QStringLiteral("StartUp/%1KBLabels/8px").arg(labelBytes / 1024),
            [labelBytes](benchmark::State& s) { startUpLongLabels(s, labelBytes); });
    }
    for (const int width : widths) {
        const QString px = QStringLiteral("/%1px").arg(width);
        for (int button = 0; button < 4; ++button)
            add(QStringLiteral("SortClick/") + QLatin1String(SortNames[button]) + px,
                [width, button](benchmark::State& s) { sortClick(s, width, button); });
        add(QStringLiteral("Undo") + px, [width](benchmark::State& s) { undoKey(s, width); });
        add(QStringLiteral("Redo") + px, [width](benchmark::State& s) { redoKey(s, width); });
        add(QStringLiteral("DeleteClick") + px,
            [width](benchmark::State& s) { deleteClick(s, width); });
        add(QStringLiteral("ApplyByTab") + px,
            [width](benchmark::State& s) { applyByTab(s, width); });
        add(QStringLiteral("ResizeRepaint") + px,
            [width](benchmark::State& s) { resizeRepaint(s, width); });
        add(QStringLiteral("ProgressKey") + px,
            [width](benchmark::State& s) { progressKey(s, width); });
    }
    for (const int labelBytes : LongLabelBytes) {
        add(QStringLiteral("SortClick/%1KBLabels/8px").arg(labelBytes / 1024),
            [labelBytes](benchmark::State& s) { sortClickLongLabels(s, labelBytes); });
    }
    for (const int width : widths) {
        const QString px = QStringLiteral("/%1px").arg(width);
        add(QStringLiteral("ExportPng") + px,
            [width](benchmark::State& s) { exportPng(s, width); });
    }
    for (const int width : widths) {
        const QString px = QStringLiteral("/%1px").arg(width);
        add(QStringLiteral("RemoteRowChange") + px,
            [width](benchmark::State& s) { remoteRowChange(s, width); });
        add(QStringLiteral("RemoteSort") + px,
            [width](benchmark::State& s) { remoteSort(s, width); });
    }
    for (const int width : widths) {
        add(QStringLiteral("ManyWatchers/%1px").arg(width),
            [width](benchmark::State& s) { manyWatchers(s, width); });
    }
    // Only when asked for (KORVELUND_BENCH_CALLGRIND rounds): a count takes
    // half a minute.
    if (settings().instructionRounds == 0)
        return;
    for (const StartPlan plan : plans) {
        for (const int width : widths) {
            const QString name = QStringLiteral("StartUpInstructions/%1/%2px")
                                     .arg(QLatin1String(planName(plan)))
                                     .arg(width);
            add(
                name, [plan, width](benchmark::State& s) { startUpInstructions(s, plan, width); },
                settings().instructionRounds);
        }
    }
    for (const int labelBytes : LongLabelBytes) {
        add(
            QStringLiteral("StartUpInstructions/%1KBLabels/8px").arg(labelBytes / 1024),
            [labelBytes](benchmark::State& s) { startUpInstructionsLongLabels(s, labelBytes); },
            settings().instructionRounds);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sessions().clear();
    std::printf(
        "\nMedians (10th to 90th percentile) per round, screen %dx%d, settle %lld ms:\n\n%s",
        settings().screen.width(), settings().screen.height(),
        static_cast<long long>(settings().settle.count()), qPrintable(summary().table()));
    return 0;
}
