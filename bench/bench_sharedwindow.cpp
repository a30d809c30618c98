// A change's round trip between two windows on one shared plan: from the
// Enter in one window's name field to the other window having the row and
// repainting. Beside it the bare NOTIFY between two stock Qt SQL connections, the
// floor under it (bench_server has the same change between two bare stores).
#include "mainwindow.h"
#include "paintcounter.h"
#include "plangrid.h"
#include "planstore.h"
#include "serverplanstore.h"
#include "sharedplan.h"
#include "stocknotify.h"
#include "testpostgres.h"
#include "usermessages.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

using namespace korvelund;
using korvelund::test::PaintCounter;

namespace {

korvelund::test::TestPostgres* server = nullptr;

class SilentMessages : public UserMessages {
public:
    void showError(const QString& message) override { errors.append(message); }
    void showInformation(const QString&) override {}
    QStringList errors;
};

struct Window {
    explicit Window(const QString& plan) {
        ServerOptions options;
        options.connection = server->connection();
        options.planName = plan;
        serverStore = std::make_unique<ServerPlanStore>(options);
        store = std::make_unique<PlanStore>(dir.path());
        opened = openServerPlan(*serverStore, messages);
        if (!opened)
            return;
        shared = std::make_unique<SharedPlan>(*serverStore, messages);
        store->setPersistence(shared.get());
        window = std::make_unique<MainWindow>(*store, messages);
        shared->attach(*window);
        window->resize(1200, 700);
        opened = test::showAndWaitForStartUp(*window, 10000);
    }
    PlanGrid* grid() const { return window->findChild<PlanGrid*>(QStringLiteral("stgClient")); }

    QTemporaryDir dir;
    SilentMessages messages;
    std::unique_ptr<ServerPlanStore> serverStore;
    std::unique_ptr<PlanStore> store;
    std::unique_ptr<SharedPlan> shared;
    std::unique_ptr<MainWindow> window;
    bool opened = false;
};

// Sleeps in the event loop until `done` or five seconds have passed.
template <typename Done> bool waitUntil(Done done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

void BM_WindowToWindowRoundTrip(benchmark::State& state) {
    Window a(QStringLiteral("Fenster"));
    Window b(QStringLiteral("Fenster"));
    if (!a.opened || !b.opened) {
        state.SkipWithError("no server");
        return;
    }
    // Any paint of the other window's widgets.
    PaintCounter counter;
    counter.watchWindow(b.window.get());
    auto* name = a.window->findChild<QLineEdit*>(QStringLiteral("edtOrderName"));
    a.grid()->setCurrentCell(a.grid()->currentCell().x(), 1);
    int round = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("Runde %1").arg(++round);
        const QByteArray expected = ("|" + text + " (").toUtf8();
        name->setText(text);
        const int paintsBefore = counter.paints;
        QTest::keyClick(name, Qt::Key_Return);
        if (!waitUntil([&] {
                return b.store->table().cell(0, 1).contains(expected) &&
                       counter.paints > paintsBefore;
            })) {
            state.SkipWithError("the other window did not repaint the change");
            return;
        }
    }
    if (!a.messages.errors.isEmpty() || !b.messages.errors.isEmpty())
        state.SkipWithError("a window reported an error");
}
BENCHMARK(BM_WindowToWindowRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// Stock Qt SQL: one connection sends NOTIFY, the other hears it.
void BM_StockNotifyRoundTrip(benchmark::State& state) {
    bench::stockNotifyRoundTrip(state, server->connection());
}
BENCHMARK(BM_StockNotifyRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
