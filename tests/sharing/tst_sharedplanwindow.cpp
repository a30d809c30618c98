// The main window on a shared plan, against a real PostgreSQL server started
// for these tests in a throw-away cluster: several windows (each with a
// store of its own, as on several PCs) editing one plan.
#include "archivefile.h"
#include "calendartext.h"
#include "commandline.h"
#include "configfolder.h"
#include "datetext.h"
#include "dayspan.h"
#include "filedialoganswer.h"
#include "findcontrol.h"
#include "gridcells.h"
#include "historytext.h"
#include "mainwindow.h"
#include "ordersfile.h"
#include "paintcounter.h"
#include "paintsettle.h"
#include "plancommand.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "rescheduleordercommand.h"
#include "serverchoice.h"
#include "serverplanstore.h"
#include "serverschema.h"
#include "sharedplan.h"
#include "sqlhelpers.h"
#include "testfiles.h"
#include "testpostgres.h"
#include "testserveroptions.h"
#include "windowfixture.h"
#include "workcalendar.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUndoStack>
#include <latch>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Whether the grid has repainted plan row `row`: its label in the label
// column, and its day cells across the middle of the visible days.
bool labelRepainted(const PaintCounter& paints, PlanGrid& grid, int row) {
    QWidget* labels = grid.verticalHeader()->viewport();
    return paints.regionOf(labels).contains(
        labels->mapFrom(&grid, cellRect(grid, 0, row).center()));
}

bool cellsRepainted(const PaintCounter& paints, PlanGrid& grid, int row) {
    QWidget* cells = grid.viewport();
    const int y = cells->mapFrom(&grid, cellRect(grid, 1, row).center()).y();
    const QRegion painted = paints.regionOf(cells);
    return painted.contains(QPoint(cells->width() / 4, y)) &&
           painted.contains(QPoint(cells->width() * 3 / 4, y));
}

// One PC: its own folder, messages, server connection and window.
struct Client {
    TemporaryConfigHome home;
    RecordingMessages messages;
    std::unique_ptr<ServerPlanStore> server;
    std::unique_ptr<PlanStore> store;
    std::unique_ptr<SharedPlan> shared;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QAbstractItemModelTester> modelTester;

    QString folder() const { return home.planFolder(); }
    template <typename T> T* find(const char* name) const { return findControl<T>(*window, name); }
    PlanGrid* grid() const { return find<PlanGrid>("stgClient"); }
    const PlanTable& table() const { return store->table(); }
    // What the state line inside the window says; empty while it is hidden.
    QString stateLine() const { return serverStateLine(*window); }
};

void typeInto(QWidget* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Every day cell of the plan by row and calendar date.
QMap<std::pair<int, QDate>, QByteArray> cellsByDate(const PlanTable& table, QDate baseDate) {
    QMap<std::pair<int, QDate>, QByteArray> cells;
    for (int row = 1; row < table.rowCount(); ++row) {
        for (int col = 1; col < table.colCount(); ++col) {
            if (!table.cell(col, row).isEmpty())
                cells.insert({row, dateOfColumn(baseDate, col)}, table.cell(col, row));
        }
    }
    return cells;
}

QByteArray groupAndName(const PlanTable& table, int row) {
    const QByteArray label = table.cell(0, row);
    const qsizetype bracket = label.indexOf(" (");
    return bracket < 0 ? label : label.left(bracket);
}

// Each order's number by its group and name.
QMap<QByteArray, OrderId> numbersByOrder(const PlanTable& table) {
    QMap<QByteArray, OrderId> numbers;
    for (int row = 1; row < table.rowCount(); ++row) {
        if (!table.isFreeRow(row))
            numbers.insert(groupAndName(table, row), table.orderId(row));
    }
    return numbers;
}

// A step that sets what is known of an order, as the order fields will.
class SetProgressCommand : public PlanCommand {
public:
    SetProgressCommand(OrderId id, int progress)
        : m_id(id)
        , m_progress(progress) {}
    QString name() const override { return QStringLiteral("Fortschritt ändern"); }
    Outcome perform(PlanDocument& plan) override {
        OrderAttributes attributes = plan.attributes(m_id);
        attributes.progress = m_progress;
        attributes.dueDate = QDate(2027, 3, 1);
        plan.setAttributes(m_id, attributes);
        return {};
    }

private:
    OrderId m_id;
    int m_progress;
};

} // namespace

class TestSharedPlanWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aNewPlanStartsWithTheSamples();
    void twoWindowsEditDifferentRowsAndBothSurvive();
    void anUndoTakesBackOnlyItsOwnStep();
    void aChangeAppearsInTheOtherWindowWithinASecond();
    void aConflictOnTheSameRowIsToldAndNothingIsLost();
    void aDragReachesTheOtherWindowAsOneChange();
    void serverAndExportWritesAPdf();
    void aWindowImportIsOneTransaction();
    void aPushIsOneTransaction();
    void aRunningOrderIsRefusedOnASharedPlan();
    void theCursorRowChangedElsewhereIsRepainted();
    void aRowChangedElsewhereRepaintsOnlyThatRow();
    void theChoiceIsRememberedWithoutSecrets_data();
    void theChoiceIsRememberedWithoutSecrets();
    void offlineStartShowsTheCopyReadOnlyAndReconnects();
    void aViewerSeesThePlanLiveButCannotEdit();
    void theServerDiesMidSessionAndComesBack();
    void fiveWindowsStartingTogetherRollOnce();
    void fiveStoresRollingAtTheSameMomentRollOnce();
    void aClosureSetInOneWindowShowsInTheOther();
    void ordersKeepTheirNumbersBetweenWindows();
    void aSetUpHeldElsewhereOpensReadOnlyAndRetries();
    void aLockedTableDuringAnEditIsToldAndTheEditWaits();
    void anArchiveStepReachesTheOtherWindowAndItsUndoKeepsALaterChange();
    void aMachinesCapacitySetInOneWindowShowsInTheOther();
    void serverExportWritesTheArchiveAsTheFilesWould();

private:
    std::unique_ptr<Client> startClient(const QString& plan,
                                        const QString& database = QStringLiteral("postgres"));
    // As startClient, but the window is not shown yet: its start-up has not run.
    std::unique_ptr<Client> openClient(const QString& plan,
                                       const QString& database = QStringLiteral("postgres"));
    void renameOrder(Client& client, int row, const QString& name);
    ServerOptions serverOptions(const QString& plan) const;
    // Writes a plan whose base date is ten days before `today`, every order
    // after today; returns its version, 0 when that failed.
    qint64 seedOldPlan(const QString& plan, QDate today, ServerPlan& seed);

    TestPostgres m_postgres;
};

void TestSharedPlanWindow::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString whyNot;
    if (!startForQtDriver(m_postgres, &whyNot))
        QSKIP(qPrintable(whyNot));
}

std::unique_ptr<Client> TestSharedPlanWindow::startClient(const QString& plan,
                                                          const QString& database) {
    auto client = openClient(plan, database);
    if (!client->window)
        return client;
    if (!showAndWaitForStartUp(*client->window))
        qWarning("start-up sequence did not finish");
    return client;
}

std::unique_ptr<Client> TestSharedPlanWindow::openClient(const QString& plan,
                                                         const QString& database) {
    auto client = std::make_unique<Client>();
    ServerOptions options = quickServerOptions(m_postgres.connection(database), plan);
    options.offlineFolder = client->folder() + QStringLiteral("/kopie");
    options.offlineCopyDelayMs = 10;
    client->server = std::make_unique<ServerPlanStore>(options);
    client->store = std::make_unique<PlanStore>(client->folder());
    if (!openServerPlan(*client->server, client->messages))
        return client;
    client->shared = std::make_unique<SharedPlan>(*client->server, client->messages);
    client->store->setPersistence(client->shared.get());
    client->window = std::make_unique<MainWindow>(*client->store, client->messages);
    client->shared->attach(*client->window);
    client->modelTester = std::make_unique<QAbstractItemModelTester>(
        client->window->findChild<PlanModel*>(),
        QAbstractItemModelTester::FailureReportingMode::QtTest);
    client->window->resize(1200, 700);
    return client;
}

void TestSharedPlanWindow::renameOrder(Client& client, int row, const QString& name) {
    client.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(client.window.get()));
    client.grid()->setCurrentCell(client.grid()->currentCell().x(), row);
    auto* field = client.find<QLineEdit>("edtOrderName");
    typeInto(field, name);
    QTest::keyClick(field, Qt::Key_Return);
}

// As renameOrder, but at once, without running the event loop: the window
// has not heard of other windows' changes yet.
void renameOrderAtOnce(Client& client, int row, const QString& name) {
    client.grid()->setCurrentCell(client.grid()->currentCell().x(), row);
    auto* field = client.find<QLineEdit>("edtOrderName");
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

void TestSharedPlanWindow::aNewPlanStartsWithTheSamples() {
    const auto first = startClient(QStringLiteral("Neu"));
    QVERIFY(first->window);
    QVERIFY2(first->messages.isEmpty(), qPrintable(first->messages.errors.join(u'\n')));
    QVERIFY(first->table().cell(0, 1).contains("Schlumpf"));
    QCOMPARE(first->server->table().rowCells(1), first->table().rowCells(1));
    QVERIFY(first->server->version() > 0);
    // Loading and seeding are no steps.
    QVERIFY(!first->find<QAction>("actUndo")->isEnabled());

    // The next PC finds the seeded plan and adds no samples of its own.
    const auto second = startClient(QStringLiteral("Neu"));
    for (int row = 1; row < first->table().rowCount(); ++row)
        QCOMPARE(second->table().rowCells(row), first->table().rowCells(row));
    QCOMPARE(second->store->baseDate(), first->store->baseDate());
    QVERIFY(second->window->windowTitle().contains(QStringLiteral("„Neu“ auf dem Server")));
    QVERIFY(second->find<QPushButton>("btnNewOrder")->isEnabled());
}

void TestSharedPlanWindow::twoWindowsEditDifferentRowsAndBothSurvive() {
    const auto a = startClient(QStringLiteral("Zwei"));
    const auto b = startClient(QStringLiteral("Zwei"));
    // B writes before it has heard of A's change: the server puts B's row
    // onto A's plan.
    renameOrder(*a, 1, QStringLiteral("Von A"));
    renameOrderAtOnce(*b, 2, QStringLiteral("Von B"));
    QTRY_VERIFY_WITH_TIMEOUT(a->table().cell(0, 2).contains("|Von B"), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(b->table().cell(0, 1).contains("|Von A"), 2000);
    QVERIFY(b->table().cell(0, 2).contains("|Von B"));
    QVERIFY(a->server->table().cell(0, 1).contains("|Von A"));
    QVERIFY(a->server->table().cell(0, 2).contains("|Von B"));
    QVERIFY(a->messages.errors.isEmpty());
    QVERIFY(b->messages.errors.isEmpty());
}

// A's undo takes back A's change, not B's change to another row made since,
// nor B's progress of another order.
void TestSharedPlanWindow::anUndoTakesBackOnlyItsOwnStep() {
    const auto a = startClient(QStringLiteral("Undo"));
    const auto b = startClient(QStringLiteral("Undo"));
    const QByteArray first = a->table().cell(0, 1);
    renameOrder(*a, 1, QStringLiteral("Von A"));
    QTRY_VERIFY_WITH_TIMEOUT(b->table().cell(0, 1).contains("|Von A"), 2000);
    renameOrderAtOnce(*b, 2, QStringLiteral("Von B"));
    QTRY_VERIFY_WITH_TIMEOUT(a->table().cell(0, 2).contains("|Von B"), 2000);
    a->find<QAction>("actUndo")->trigger();
    QCOMPARE(a->table().cell(0, 1), first);
    QVERIFY(a->table().cell(0, 2).contains("|Von B"));
    QCOMPARE(a->server->table().cell(0, 1), first);
    QVERIFY(a->server->table().cell(0, 2).contains("|Von B"));
    QTRY_VERIFY_WITH_TIMEOUT(b->table().cell(0, 1) == first, 2000);
    QVERIFY(b->table().cell(0, 2).contains("|Von B"));

    // The same for what is known of an order: A's undo of its "Fertig" takes
    // back only its order's, not what B set for another order since.
    const OrderId mine = a->table().orderId(1);
    const OrderId theirs = a->table().orderId(2);
    a->grid()->setCurrentCell(1, 1);
    a->find<QAction>("actProgress40")->trigger();
    QCOMPARE(a->store->document().attributes(mine).progress, 40);
    QTRY_COMPARE_WITH_TIMEOUT(b->store->document().attributes(mine).progress, 40, 2000);
    b->grid()->setCurrentCell(1, 2);
    b->find<QAction>("actProgress70")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(a->store->document().attributes(theirs).progress, 70, 2000);
    a->find<QAction>("actUndo")->trigger();
    QCOMPARE(a->store->document().attributes(mine).progress, 0);
    QCOMPARE(a->store->document().attributes(theirs).progress, 70);
    QTRY_COMPARE_WITH_TIMEOUT(b->store->document().attributes(mine).progress, 0, 2000);
    QCOMPARE(b->store->document().attributes(theirs).progress, 70);
    // A third window reads the server's plan: the same.
    const auto c = startClient(QStringLiteral("Undo"));
    QCOMPARE(c->store->document().attributes(mine).progress, 0);
    QCOMPARE(c->store->document().attributes(theirs).progress, 70);
    QVERIFY2(a->messages.errors.isEmpty(), qPrintable(a->messages.errors.join(u'\n')));
    QVERIFY2(b->messages.errors.isEmpty(), qPrintable(b->messages.errors.join(u'\n')));
}

void TestSharedPlanWindow::aChangeAppearsInTheOtherWindowWithinASecond() {
    const auto a = startClient(QStringLiteral("Live"));
    const auto b = startClient(QStringLiteral("Live"));
    // B's user stands on row 5 and is typing a name.
    b->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b->window.get()));
    b->grid()->setCurrentCell(7, 5);
    auto* typing = b->find<QLineEdit>("edtOrderName");
    typeInto(typing, QStringLiteral("halb getippt"));

    auto* model = b->window->findChild<PlanModel*>();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    PaintCounter paints;
    paints.watch(b->grid()->viewport());
    paints.watch(b->grid()->verticalHeader()->viewport());
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    // A is another PC: B stays the active window while A's user edits.
    renameOrderAtOnce(*a, 3, QStringLiteral("Neuer Name"));
    QVERIFY(a->server->table().cell(0, 3).contains("|Neuer Name"));
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(b->table().cell(0, 3).contains("|Neuer Name"), 1000);
    qInfo("the change reached the other window after %lld ms", clock.elapsed());
    // Only row 3 was announced; the cursor and the typed text stay.
    QVERIFY(!changed.isEmpty());
    for (const QList<QVariant>& signal : std::as_const(changed)) {
        QCOMPARE(signal.at(0).toModelIndex().row(), 3 - 1);
        QCOMPARE(signal.at(1).toModelIndex().row(), 3 - 1);
    }
    QCOMPARE(reset.size(), 0);
    QCOMPARE(b->grid()->currentCell().y(), 5);
    QCOMPARE(b->grid()->currentCell().x(), 7);
    QCOMPARE(typing->text(), QStringLiteral("halb getippt"));
    QVERIFY(typing->hasFocus());
    // And the other window shows it: row 3, its new name in the label column.
    QTRY_VERIFY(labelRepainted(paints, *b->grid(), 3));
    QTRY_VERIFY(cellsRepainted(paints, *b->grid(), 3));
}

// A bar dragged in one window: one change on the server (one version, one
// history entry of that row) and one row announced in the other window.
void TestSharedPlanWindow::aDragReachesTheOtherWindowAsOneChange() {
    const auto a = startClient(QStringLiteral("Ziehen"));
    const auto b = startClient(QStringLiteral("Ziehen"));
    constexpr int Row = 2;
    PlanGrid* grid = a->grid();
    const DaySpan before = orderDaySpan(a->table(), Row);
    QVERIFY(before.isValid());
    const int first = before.first;
    const int last = before.last;
    const int width = grid->dayColumnWidth();
    grid->horizontalScrollBar()->setValue(std::max(0, (first - 10) * width));
    const auto point = [&](int col) {
        return QPoint(grid->columnViewportPosition(col - 1) + width / 2,
                      grid->rowViewportPosition(Row - 1) + PlanGrid::RowHeight / 2);
    };
    const qint64 versionBefore = a->server->version();
    const int entriesBefore = static_cast<int>(a->server->history({}).size());
    auto* model = b->window->findChild<PlanModel*>();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    const int middle = (first + last) / 2;
    const int days = std::max(4, (QApplication::startDragDistance() + 2 * width) / width);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, point(middle));
    for (int step = 1; step <= days; ++step)
        QTest::mouseMove(grid->viewport(), point(middle + step));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, point(middle + days));
    QVERIFY(a->messages.errors.isEmpty());
    QCOMPARE(orderDaySpan(a->table(), Row), (DaySpan{first + days, last + days}));

    QCOMPARE(a->server->version(), versionBefore + 1);
    const QList<HistoryEntry> entries = a->server->history({});
    QCOMPARE(static_cast<int>(entries.size()), entriesBefore + 1);
    QCOMPARE(entries.first().rowNumbers(), QList<int>{Row});
    QTRY_VERIFY_WITH_TIMEOUT(b->table().rowCells(Row) == a->table().rowCells(Row), 2000);
    for (const QList<QVariant>& signal : std::as_const(changed)) {
        QCOMPARE(signal.at(0).toModelIndex().row(), Row - 1);
        QCOMPARE(signal.at(1).toModelIndex().row(), Row - 1);
    }
    QVERIFY(!changed.isEmpty());
    QVERIFY(b->messages.errors.isEmpty());
}

void TestSharedPlanWindow::aConflictOnTheSameRowIsToldAndNothingIsLost() {
    const auto a = startClient(QStringLiteral("Streit"));
    const auto b = startClient(QStringLiteral("Streit"));
    renameOrder(*a, 4, QStringLiteral("A war schneller"));
    renameOrderAtOnce(*b, 4, QStringLiteral("B kam zu spaet"));
    // B is told and shown A's plan.
    QTRY_COMPARE_WITH_TIMEOUT(b->messages.errors.size(), 1, 2000);
    QTRY_VERIFY(b->table().cell(0, 4).contains("|A war schneller"));
    QVERIFY(b->server->table().cell(0, 4).contains("|A war schneller"));
    QVERIFY(a->messages.errors.isEmpty());
    // B's own change waits on the redo side; redone on purpose, it is stored.
    QAction* redo = b->find<QAction>("actRedo");
    QVERIFY(redo->isEnabled());
    QVERIFY(redo->text().contains(QStringLiteral("Auftrag ändern")));
    redo->trigger();
    QVERIFY(b->table().cell(0, 4).contains("|B kam zu spaet"));
    QVERIFY(b->server->table().cell(0, 4).contains("|B kam zu spaet"));
    QTRY_VERIFY_WITH_TIMEOUT(a->table().cell(0, 4).contains("|B kam zu spaet"), 2000);
}

// Another PC lengthens the order under this window's cursor: the grid
// repaints it.
void TestSharedPlanWindow::theCursorRowChangedElsewhereIsRepainted() {
    const auto a = startClient(QStringLiteral("Cursorzeile"));
    const auto b = startClient(QStringLiteral("Cursorzeile"));
    b->grid()->setCurrentCell(b->grid()->currentCell().x(), 1);
    QVERIFY(waitForPaintsToSettle());
    PaintCounter paints(b->grid()->viewport());
    const QByteArray before = b->table().cell(0, 1);
    a->grid()->setCurrentCell(a->grid()->currentCell().x(), 1);
    auto* duration = a->find<QLineEdit>("edtOrderDuration");
    duration->setText(QString::number(a->find<QLineEdit>("edtOrderDuration")->text().toInt() + 3));
    QTest::keyClick(duration, Qt::Key_Return);
    QTRY_VERIFY(b->table().cell(0, 1) != before);
    QTRY_VERIFY(cellsRepainted(paints, *b->grid(), 1));
    // A new name for the same order: the label column repaints it.
    PaintCounter labels(b->grid()->verticalHeader()->viewport());
    renameOrderAtOnce(*a, 1, QStringLiteral("Runde 1"));
    QTRY_VERIFY(b->table().cell(0, 1).contains("|Runde 1 ("));
    QTRY_VERIFY(labelRepainted(labels, *b->grid(), 1));
}

// Another PC renames one order: this window repaints that row's cells and
// label, nothing else (no other row, not the date row).
void TestSharedPlanWindow::aRowChangedElsewhereRepaintsOnlyThatRow() {
    const auto a = startClient(QStringLiteral("Eine Zeile"));
    const auto b = startClient(QStringLiteral("Eine Zeile"));
    b->grid()->setCurrentCell(b->grid()->currentCell().x(), 5);
    // Whatever the start-up left to paint is painted.
    QVERIFY(waitForPaintsToSettle());
    QWidget* cells = b->grid()->viewport();
    QWidget* labels = b->grid()->verticalHeader()->viewport();
    QWidget* dates = b->grid()->horizontalHeader()->viewport();
    PaintCounter paints;
    for (QWidget* widget : {cells, labels, dates})
        paints.watch(widget);
    const QByteArray before = b->table().cell(0, 3);
    renameOrderAtOnce(*a, 3, QStringLiteral("Neu"));
    QTRY_VERIFY(b->table().cell(0, 3).contains("|Neu ("));
    QTRY_VERIFY(labelRepainted(paints, *b->grid(), 3));
    QTRY_VERIFY(cellsRepainted(paints, *b->grid(), 3));
    QVERIFY(waitForPaintsToSettle());
    // Row 3's band across the cells and the label column.
    const QRect row3 = cellRect(*b->grid(), 1, 3);
    const QRect cellsRow(0, cells->mapFrom(b->grid(), row3.topLeft()).y(), cells->width(),
                         row3.height());
    const QRect labelRow(0, cellsRow.y(), labels->width(), row3.height());
    const auto report = [](const QRegion& region) {
        QStringList rects;
        for (const QRect& rect : region)
            rects << QStringLiteral("%1,%2 %3x%4")
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(rect.width())
                         .arg(rect.height());
        return rects.join(QStringLiteral("; "));
    };
    QVERIFY2((paints.regionOf(cells) - cellsRow).isEmpty(),
             qPrintable(QStringLiteral("cells painted: ") + report(paints.regionOf(cells))));
    QVERIFY2((paints.regionOf(labels) - labelRow).isEmpty(),
             qPrintable(QStringLiteral("labels painted: ") + report(paints.regionOf(labels))));
    QVERIFY2(paints.regionOf(dates).isEmpty(),
             qPrintable(QStringLiteral("dates painted: ") + report(paints.regionOf(dates))));
    QVERIFY(b->table().cell(0, 3) != before);
}

void TestSharedPlanWindow::serverAndExportWritesAPdf() {
    {
        const auto seeded = startClient(QStringLiteral("Export"));
        QVERIFY(seeded->window);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    QProcess process;
    process.start(QStringLiteral(KORVELUND_BINARY),
                  {QStringLiteral("--server"), m_postgres.connection(), QStringLiteral("--plan"),
                   QStringLiteral("Export"), QStringLiteral("--export"), pdf,
                   QStringLiteral("--config-dir"), dir.path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray written = readBytes(pdf);
    QVERIFY(written.startsWith("%PDF-"));
    // The shared plan's orders are in it (the PDF keeps its text as text).
    QVERIFY(written.size() > 2000);

    // The server is away: the copy of the plan last seen (kept by the export
    // above) is written, and stderr and the exit code say that it is a copy,
    // and from when.
    QVERIFY(m_postgres.kill());
    QFile::remove(pdf);
    process.start(QStringLiteral(KORVELUND_BINARY),
                  {QStringLiteral("--server"), m_postgres.connection(), QStringLiteral("--plan"),
                   QStringLiteral("Export"), QStringLiteral("--export"), pdf,
                   QStringLiteral("--config-dir"), dir.path()});
    QVERIFY(process.waitForFinished(60000));
    const QString fromCopy = QString::fromUtf8(process.readAllStandardError());
    QVERIFY(m_postgres.restart());
    QCOMPARE(process.exitCode(), ExitExportedFromCopy);
    QVERIFY2(fromCopy.contains(QStringLiteral("Der Server ist nicht erreichbar")),
             qPrintable(fromCopy));
    QVERIFY2(fromCopy.contains(QStringLiteral("die Kopie des zuletzt gesehenen Plans vom ") +
                               QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))),
             qPrintable(fromCopy));
    QCOMPARE(fromCopy.count(u'\n'), 1);
    QVERIFY(QFile::exists(pdf));

    // A plan that cannot be read is exit code 2.
    process.start(QStringLiteral(KORVELUND_BINARY),
                  {QStringLiteral("--server"), QStringLiteral("host=/nirgendwo dbname=x"),
                   QStringLiteral("--export"), pdf, QStringLiteral("--config-dir"), dir.path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 2);
}

// "Aus CSV importieren…" on a server plan: all orders in one transaction,
// which the other PC sees; its undo is one more.
void TestSharedPlanWindow::aWindowImportIsOneTransaction() {
    const auto a = startClient(QStringLiteral("Einlesen"));
    const auto b = startClient(QStringLiteral("Einlesen"));
    QVERIFY(a->window && b->window);
    const qint64 version = a->server->version();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("auftraege.csv"));
    const QByteArray day = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
    QVERIFY(writeBytes(csv, "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n"
                            "Halle 2;Einlesen eins;" +
                                day + ";;2;clRed\r\n" + "Halle 2;Einlesen zwei;" + day +
                                ";;3;clBlue\r\n"));
    // The file dialog answered as a user would.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            answerFileDialog(*dialog, csv);
        }
    });
    poll.start();
    a->find<QAction>("actImportCsv")->trigger();
    QVERIFY2(a->messages.errors.isEmpty(), qPrintable(a->messages.errors.join(u'\n')));
    QCOMPARE(a->server->version(), version + 1);
    // The samples fill rows 1 to 6.
    QTRY_VERIFY_WITH_TIMEOUT(b->table().cell(0, 7).startsWith("Halle 2|Einlesen eins ("), 2000);
    QVERIFY(b->table().cell(0, 8).startsWith("Halle 2|Einlesen zwei ("));
    QCOMPARE(b->server->version(), version + 1);

    a->find<QAction>("actUndo")->trigger();
    QCOMPARE(a->server->version(), version + 2);
    QTRY_VERIFY_WITH_TIMEOUT(b->table().isFreeRow(7) && b->table().isFreeRow(8), 2000);
}

// A move that pushes its successor is one change on the server: one version,
// one entry of the history with both rows, and the other window shows both.
// (The link itself is this window's: the server keeps no links yet.)
void TestSharedPlanWindow::aPushIsOneTransaction() {
    const auto a = startClient(QStringLiteral("Schieben"));
    const auto b = startClient(QStringLiteral("Schieben"));
    QVERIFY(a->window && b->window);
    PlanDocument& plan = a->store->document();
    // The third sample follows the second one.
    plan.takeAsSaved([&] {
        OrderAttributes follows;
        follows.predecessors = {{plan.orderId(2), 0}};
        plan.setAttributes(plan.orderId(3), follows);
    });
    const DaySpan second = orderDaySpan(a->table(), 2);
    const DaySpan third = orderDaySpan(a->table(), 3);
    const int days = third.last - second.first + 3; // well past the third's start
    const qint64 version = a->server->version();
    const int entries = static_cast<int>(a->server->history({}).size());
    RescheduleOrderCommand move(SpanChange::Move, 2,
                                DaySpan{second.first + days, second.last + days});
    QVERIFY(a->window->findChild<PlanHistory*>()->run(move).isEmpty());
    QCOMPARE(move.name(), QStringLiteral("Auftrag verschieben (1 Nachfolger mitverschoben)"));
    QVERIFY(orderDaySpan(a->table(), 3).first > second.last + days);
    QCOMPARE(a->server->version(), version + 1);
    const QList<HistoryEntry> history = a->server->history({});
    QCOMPARE(static_cast<int>(history.size()), entries + 1);
    QCOMPARE(history.first().rowNumbers(), (QList<int>{2, 3}));
    QTRY_VERIFY_WITH_TIMEOUT(b->table().rowCells(3) == a->table().rowCells(3), 2000);
    QCOMPARE(b->table().rowCells(2), a->table().rowCells(2));
    QVERIFY(a->messages.errors.isEmpty() && b->messages.errors.isEmpty());
}

// The server keeps the plan's first day for everybody: an order dragged
// before it is refused with a message, and nothing reaches the server.
void TestSharedPlanWindow::aRunningOrderIsRefusedOnASharedPlan() {
    const auto a = startClient(QStringLiteral("Laufend"));
    QVERIFY(a->window);
    const qint64 version = a->server->version();
    const PlanTable before = a->server->table();
    const DaySpan bar = orderDaySpan(a->table(), 1);
    RescheduleOrderCommand move(SpanChange::Move, 1, DaySpan{bar.first - bar.last - 2, -2});
    (void)a->window->findChild<PlanHistory*>()->run(move);
    QTRY_VERIFY_WITH_TIMEOUT(!a->messages.errors.isEmpty(), 2000);
    QVERIFY2(a->messages.errors.first().contains(QStringLiteral("kann hier nicht eingetragen "
                                                                "werden")),
             qPrintable(a->messages.errors.first()));
    QCOMPARE(a->server->version(), version);
    QTRY_VERIFY_WITH_TIMEOUT(a->table().sameCells(before), 2000);
    QCOMPARE(a->store->baseDate(), a->server->baseDate());
}

void TestSharedPlanWindow::theChoiceIsRememberedWithoutSecrets_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "host=server dbname=korvelund user=werkstatt"
                           << "host=server dbname=korvelund user=werkstatt";
    QTest::newRow("password") << "host=server password=geheim user=werkstatt"
                              << "host=server user=werkstatt";
    QTest::newRow("quoted password") << "password='ge heim\\'x' host=server"
                                     << "host=server";
    QTest::newRow("upper case, spaces") << "host=s PASSWORD = geheim"
                                        << "host=s";
    QTest::newRow("escaped blank") << "host=server password=Werk\\ geheim7 user=werkstatt"
                                   << "host=server user=werkstatt";
    QTest::newRow("uri") << "postgresql://werkstatt:geheim7@server:5433/korvelund"
                         << "user=werkstatt host=server port=5433 dbname=korvelund";
    QTest::newRow("uri in capitals") << "POSTGRESQL://werkstatt:geheim7@server/korvelund"
                                     << "user=werkstatt host=server dbname=korvelund";
    QTest::newRow("sslpassword") << "host=server sslpassword=geheim7 sslkey=/a.key"
                                 << "host=server sslkey=/a.key";
    QTest::newRow("sslpassword, other spelling") << "host=server SSLPassword='ge heim'"
                                                 << "host=server";
    QTest::newRow("uri, sslpassword parameter")
        << "postgres://werkstatt@server/korvelund?sslpassword=geheim7&sslmode=require"
        << "user=werkstatt host=server dbname=korvelund sslmode=require";
}

void TestSharedPlanWindow::theChoiceIsRememberedWithoutSecrets() {
    QFETCH(QString, given);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    QCOMPARE(storeServerChoice(dir.path(), ServerChoice{given, QStringLiteral("Halle 2")}),
             QString());
    const QString choice = serverChoicePath(dir.path());
    QVERIFY(QFile::exists(choice));
    QVERIFY(!readBytes(choice).contains("geheim"));
    // It names the server and the user: for its owner only.
    QCOMPARE(modeOf(choice) & ~0600u, 0u);
    const ServerChoice read = readServerChoice(dir.path());
    QCOMPARE(read.connection, stored);
    QCOMPARE(read.planName, QStringLiteral("Halle 2"));
    // Clearing it goes back to the files.
    QCOMPARE(storeServerChoice(dir.path(), ServerChoice{}), QString());
    QVERIFY(!QFile::exists(serverChoicePath(dir.path())));
    QVERIFY(!readServerChoice(dir.path()).isSet());
}

void TestSharedPlanWindow::aViewerSeesThePlanLiveButCannotEdit() {
    const auto planner = startClient(QStringLiteral("Lesend"));
    QVERIFY(planner->window);
    QString error;
    QVERIFY2(executeSql(m_postgres.connection(),
                        QStringLiteral("CREATE ROLE betrachter LOGIN PASSWORD 'geheim'; "
                                       "GRANT USAGE ON SCHEMA korvelund TO betrachter; "
                                       "GRANT SELECT ON ALL TABLES IN SCHEMA korvelund TO "
                                       "betrachter"),
                        &error),
             qPrintable(error));

    auto viewer = std::make_unique<Client>();
    ServerOptions options = serverOptions(QStringLiteral("Lesend"));
    options.connection =
        m_postgres.connection(QStringLiteral("postgres"), QStringLiteral("betrachter"));
    viewer->server = std::make_unique<ServerPlanStore>(options);
    viewer->server->setPassword(QStringLiteral("geheim"));
    viewer->store = std::make_unique<PlanStore>(viewer->folder());
    QVERIFY2(openServerPlan(*viewer->server, viewer->messages),
             qPrintable(viewer->messages.errors.join(u'\n')));
    viewer->shared = std::make_unique<SharedPlan>(*viewer->server, viewer->messages);
    viewer->store->setPersistence(viewer->shared.get());
    viewer->window = std::make_unique<MainWindow>(*viewer->store, viewer->messages);
    viewer->shared->attach(*viewer->window);
    QVERIFY(showAndWaitForStartUp(*viewer->window));

    QVERIFY2(
        viewer->window->windowTitle().endsWith(QStringLiteral("nur lesen – keine Schreibrechte")),
        qPrintable(viewer->window->windowTitle()));
    QVERIFY2(viewer->stateLine().contains(QStringLiteral("keine Schreibrechte")),
             qPrintable(viewer->stateLine()));
    QVERIFY(planner->stateLine().isEmpty());
    QVERIFY2(viewer->messages.errors.isEmpty(), qPrintable(viewer->messages.errors.join(u'\n')));
    QVERIFY(!viewer->find<QPushButton>("btnNewOrder")->isEnabled());
    QVERIFY(!viewer->find<QLineEdit>("edtOrderName")->isEnabled());
    QVERIFY(!viewer->find<QAction>("actDeleteOrder")->isEnabled());
    QCOMPARE(viewer->table().rowCells(1), planner->table().rowCells(1));

    // The planner's change reaches the viewer's window.
    renameOrder(*planner, 2, QStringLiteral("Sichtbar fuer alle"));
    QTRY_VERIFY_WITH_TIMEOUT(viewer->table().cell(0, 2).contains("Sichtbar fuer alle"), 1000);
}

void TestSharedPlanWindow::offlineStartShowsTheCopyReadOnlyAndReconnects() {
    auto first = startClient(QStringLiteral("Offline"));
    QVERIFY(first->window);
    const QString copyFolder = first->server->options().offlineFolder;
    const PlanTable seen = first->table();
    // The PC ends its session: the copy is written.
    first->modelTester.reset();
    first->window.reset();
    first->shared.reset();
    first->server.reset();

    QVERIFY(m_postgres.kill());
    auto client = std::make_unique<Client>();
    ServerOptions options;
    options.connection = m_postgres.connection();
    options.planName = QStringLiteral("Offline");
    options.offlineFolder = copyFolder;
    options.reconnectIntervalMs = 200;
    client->server = std::make_unique<ServerPlanStore>(options);
    client->store = std::make_unique<PlanStore>(client->folder());
    QVERIFY2(openServerPlan(*client->server, client->messages),
             qPrintable(client->messages.errors.join(u'\n')));
    client->shared = std::make_unique<SharedPlan>(*client->server, client->messages);
    client->store->setPersistence(client->shared.get());
    client->window = std::make_unique<MainWindow>(*client->store, client->messages);
    client->shared->attach(*client->window);
    QVERIFY(showAndWaitForStartUp(*client->window));

    QVERIFY(client->window->windowTitle().contains(QStringLiteral("keine Verbindung, nur lesen")));
    // The state line gives the reason, the copy's time and that it heals by itself.
    const QString state = client->stateLine();
    QVERIFY2(state.contains(QStringLiteral("Der Server ist nicht erreichbar")), qPrintable(state));
    QVERIFY2(state.contains(QStringLiteral("Kopie vom ") +
                            client->server->copyTime().toLocalTime().toString(
                                QStringLiteral("dd.MM.yyyy HH:mm"))),
             qPrintable(state));
    QVERIFY2(state.contains(QStringLiteral("von selbst wiederhergestellt")), qPrintable(state));
    QVERIFY(client->find<QWidget>("btnOtherServer")->isHidden());
    // The start-up itself changes nothing, so nothing is refused.
    QVERIFY2(client->messages.errors.isEmpty(), qPrintable(client->messages.errors.join(u'\n')));
    for (int row = 1; row < seen.rowCount(); ++row)
        QCOMPARE(client->table().rowCells(row), seen.rowCells(row));
    QVERIFY(!client->find<QPushButton>("btnNewOrder")->isEnabled());
    QVERIFY(!client->find<QLineEdit>("edtOrderName")->isEnabled());
    QVERIFY(!client->find<QAction>("actDeleteOrder")->isEnabled());

    // The server comes back: the window says so and can edit again.
    QVERIFY(m_postgres.restart());
    QTRY_VERIFY_WITH_TIMEOUT(client->server->isOnline(), 15000);
    QTRY_VERIFY(client->stateLine().contains(QStringLiteral("wieder da")));
    QVERIFY2(client->messages.isEmpty(), qPrintable(client->messages.notices.join(u'\n')));
    QVERIFY(!client->window->windowTitle().contains(QStringLiteral("keine Verbindung")));
    QVERIFY(client->find<QPushButton>("btnNewOrder")->isEnabled());
    renameOrder(*client, 1, QStringLiteral("Wieder online"));
    QVERIFY(client->server->table().cell(0, 1).contains("|Wieder online"));
}

void TestSharedPlanWindow::theServerDiesMidSessionAndComesBack() {
    const auto a = startClient(QStringLiteral("Ausfall"));
    const auto b = startClient(QStringLiteral("Ausfall"));
    QVERIFY(a->window && b->window);
    const PlanTable shown = a->table();
    const QByteArray before = shown.cell(0, 2);
    QVERIFY(!before.isEmpty());

    // B's user stands in a field of an order and changes nothing there.
    b->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b->window.get()));
    b->grid()->setCurrentCell(b->grid()->currentCell().x(), 3);
    b->find<QLineEdit>("edtOrderName")->setFocus();
    QTRY_VERIFY(b->find<QLineEdit>("edtOrderName")->hasFocus());

    QVERIFY(m_postgres.kill());
    // A's user edits before the window has noticed: the edit is refused, in
    // German, and the plan shown is the last one seen.
    renameOrderAtOnce(*a, 2, QStringLiteral("Im Ausfall"));
    QTRY_COMPARE(a->messages.errors.size(), 1);
    const QString refusal = a->messages.errors.constFirst();
    QVERIFY2(refusal.contains(QStringLiteral("Keine Verbindung zum Server")), qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral("nicht gespeichert")), qPrintable(refusal));
    QVERIFY(a->messages.notices.isEmpty());
    QCOMPARE(a->table().cell(0, 2), before);
    QCOMPARE(a->server->table().cell(0, 2), before);

    // Both windows go read-only and say so; both keep the plan on screen.
    for (Client* client : {a.get(), b.get()}) {
        QTRY_VERIFY_WITH_TIMEOUT(
            client->window->windowTitle().contains(QStringLiteral("keine Verbindung, nur lesen")),
            5000);
        QVERIFY(!client->server->isOnline());
        QVERIFY(!client->find<QPushButton>("btnNewOrder")->isEnabled());
        QVERIFY(!client->find<QLineEdit>("edtOrderName")->isEnabled());
        QVERIFY(!client->find<QAction>("actDeleteOrder")->isEnabled());
        QVERIFY(!client->find<QAction>("actRedo")->isEnabled());
        for (int row = 1; row < shown.rowCount(); ++row)
            QCOMPARE(client->table().rowCells(row), shown.rowCells(row));
    }
    // Each window's line tells the state; B, which changed nothing, is told
    // of no refused change.
    for (Client* client : {a.get(), b.get()}) {
        QTRY_VERIFY(client->stateLine().contains(QStringLiteral("Keine Verbindung zum Server")));
        QVERIFY2(client->stateLine().contains(QStringLiteral("von selbst wiederhergestellt")),
                 qPrintable(client->stateLine()));
    }
    QCOMPARE(b->messages.errors.size(), 0);

    // The server comes back: each window reconnects by itself and says so in
    // its line, not in a box.
    QVERIFY(m_postgres.restart());
    for (Client* client : {a.get(), b.get()}) {
        QTRY_VERIFY_WITH_TIMEOUT(client->server->isOnline(), 15000);
        QTRY_VERIFY(client->stateLine().contains(QStringLiteral("wieder da")));
        QVERIFY(client->messages.notices.isEmpty());
        QVERIFY(!client->window->windowTitle().contains(QStringLiteral("keine Verbindung")));
        QVERIFY(client->find<QPushButton>("btnNewOrder")->isEnabled());
    }
    QCOMPARE(a->messages.errors.size(), 1);

    // The refused edit waits on A's redo side; redone, it is stored and
    // reaches B.
    QAction* redo = a->find<QAction>("actRedo");
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QVERIFY(a->server->table().cell(0, 2).contains("|Im Ausfall"));
    QTRY_VERIFY_WITH_TIMEOUT(b->table().cell(0, 2).contains("|Im Ausfall"), 2000);
    // A new edit from B reaches A as well.
    renameOrder(*b, 3, QStringLiteral("Nach dem Ausfall"));
    QVERIFY(b->server->table().cell(0, 3).contains("|Nach dem Ausfall"));
    QTRY_VERIFY_WITH_TIMEOUT(a->table().cell(0, 3).contains("|Nach dem Ausfall"), 2000);
    QCOMPARE(a->messages.errors.size(), 1);
    QCOMPARE(b->messages.errors.size(), 0);
}

void TestSharedPlanWindow::fiveWindowsStartingTogetherRollOnce() {
    const QString planName = QStringLiteral("Rollen");
    const QDate today(2026, 3, 16);
    ServerPlan seed;
    const qint64 seededVersion = seedOldPlan(planName, today, seed);
    QVERIFY(seededVersion > 0);
    const auto seededCells = cellsByDate(seed.table, seed.baseDate);

    // Five PCs have read the old plan before any of them rolls.
    constexpr int Windows = 5;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < Windows; ++i) {
        clients.push_back(openClient(planName));
        QVERIFY(clients.back()->window);
        clients.back()->store->setClock([today] { return today; });
        QCOMPARE(clients.back()->server->baseDate(), seed.baseDate);
    }
    std::vector<std::unique_ptr<QSignalSpy>> started;
    for (const auto& client : clients) {
        started.push_back(
            std::make_unique<QSignalSpy>(client->window.get(), &MainWindow::startUpFinished));
        client->window->show();
    }
    for (const auto& spy : started)
        QTRY_COMPARE_WITH_TIMEOUT(spy->size(), 1, 10000);

    for (const auto& client : clients) {
        // Today stands in day column 1.
        QTRY_COMPARE(dayColumn(client->store->baseDate(), today), 1);
        QVERIFY2(client->messages.isEmpty(), qPrintable(client->messages.errors.join(u'\n')));
        QCOMPARE(client->server->version(), seededVersion + 1);
        QCOMPARE(client->server->baseDate(), client->store->baseDate());
        QCOMPARE(cellsByDate(client->table(), client->store->baseDate()), seededCells);
        QCOMPARE(client->store->cellWidth(), seed.dayWidth);
        // Loading and the roll are no steps.
        QVERIFY(!client->find<QAction>("actUndo")->isEnabled());
    }
    ServerPlanStore after(serverOptions(planName));
    QVERIFY(after.open());
    QCOMPARE(after.version(), seededVersion + 1);
    QCOMPARE(cellsByDate(after.table(), after.baseDate()), seededCells);
}

// The same start-up path without windows, each store in a thread of its own
// (as on five PCs), all rolling at the same moment.
void TestSharedPlanWindow::fiveStoresRollingAtTheSameMomentRollOnce() {
    const QString planName = QStringLiteral("Zugleich");
    const QDate today(2026, 3, 16);
    ServerPlan seed;
    const qint64 seededVersion = seedOldPlan(planName, today, seed);
    QVERIFY(seededVersion > 0);
    const auto seededCells = cellsByDate(seed.table, seed.baseDate);

    constexpr int Stores = 5;
    struct Seen {
        bool opened = false;
        int days = -1;
        QMap<std::pair<int, QDate>, QByteArray> cells;
        QDate serverBase;
        qint64 version = 0;
        QStringList errors;
    };
    Seen seen[Stores];
    std::latch start(Stores);
    QList<QThread*> threads;
    const ServerOptions options = serverOptions(planName);
    for (int i = 0; i < Stores; ++i) {
        threads << QThread::create([&, i] {
            QTemporaryDir dir;
            RecordingMessages messages;
            ServerPlanStore server(options);
            seen[i].opened = openServerPlan(server, messages);
            SharedPlan shared(server, messages);
            PlanStore store(dir.path());
            store.setPersistence(&shared);
            store.setClock([today] { return today; });
            // As the window's start-up: settings, orders, then the roll.
            messages.show(store.readSettings());
            if (store.ordersFileExists())
                messages.show(store.loadOrders().outcome);
            start.arrive_and_wait();
            seen[i].days = messages.record(store.rollStartDate(today)).days;
            seen[i].cells = cellsByDate(store.table(), store.baseDate());
            seen[i].serverBase = server.baseDate();
            seen[i].version = server.version();
            seen[i].errors = messages.errors;
        });
        threads.last()->start();
    }
    for (QThread* thread : std::as_const(threads)) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }

    int rolled = 0;
    for (const Seen& one : seen) {
        QVERIFY(one.opened);
        QVERIFY2(one.errors.isEmpty(), qPrintable(one.errors.join(u'\n')));
        QVERIFY(one.days >= 0);
        rolled += one.days > 0 ? 1 : 0;
        // The store that rolled shows the rolled plan; the others show the
        // plan they loaded until the window follows the server. Either way
        // every order stands on its dates.
        QCOMPARE(one.cells, seededCells);
        QCOMPARE(dayColumn(one.serverBase, today), 1);
        QCOMPARE(one.version, seededVersion + 1);
    }
    QCOMPARE(rolled, 1);
}

ServerOptions TestSharedPlanWindow::serverOptions(const QString& plan) const {
    ServerOptions options;
    options.connection = m_postgres.connection();
    options.planName = plan;
    return options;
}

qint64 TestSharedPlanWindow::seedOldPlan(const QString& plan, QDate today, ServerPlan& seed) {
    seed = ServerPlan{};
    seed.baseDate = today.addDays(-10);
    seed.dayWidth = 14;
    // Every order lies after today: the roll goes until today stands in day
    // column 1.
    const auto place = [&seed](int row, const QByteArray& label, int first, int days,
                               const QByteArray& color) {
        seed.table.setCell(0, row, label);
        for (int col = first; col < first + days; ++col)
            seed.table.setCell(col, row, color);
    };
    place(1, "Halle|Welle", 12, 4, "255");
    place(2, "Halle|Rahmen", 20, 10, "65280");
    place(5, "Montage|Deckel", 40, 3, "16711680");
    ServerPlanStore seeder(serverOptions(plan));
    if (!seeder.open() || seeder.fillEmptyPlan(seed).outcome != ServerWriteResult::Outcome::Written)
        return 0;
    return seeder.version();
}

// The calendar lives with the server plan: a closure added in one window's
// dialog shows in the other window within a second, its undo as well, and
// no KALENDER.INI is written on either PC.
void TestSharedPlanWindow::aClosureSetInOneWindowShowsInTheOther() {
    const auto a = startClient(QStringLiteral("Kalender"));
    const auto b = startClient(QStringLiteral("Kalender"));
    QVERIFY(a->window && b->window);
    const QDate closed = a->store->baseDate().addDays(20);
    QVERIFY(b->grid()->workCalendar());
    QVERIFY(b->grid()->workCalendar()->kind(closed) != DayKind::Closure);

    a->window->findChild<QAction*>(QStringLiteral("actCalendar"))->trigger();
    auto* dialog = a->window->findChild<QDialog*>(QStringLiteral("dlgCalendar"));
    QVERIFY(dialog);
    dialog->findChild<QDateEdit*>(QStringLiteral("dtpClosureFirst"))->setDate(closed);
    dialog->findChild<QDateEdit*>(QStringLiteral("dtpClosureLast"))->setDate(closed);
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edtClosureText")),
                     QStringLiteral("Inventur"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnClosureAdd")),
                      Qt::LeftButton);
    QVERIFY2(a->messages.errors.isEmpty(), qPrintable(a->messages.errors.join(u'\n')));
    QCOMPARE(a->grid()->workCalendar()->kind(closed), DayKind::Closure);
    QTRY_COMPARE_WITH_TIMEOUT(b->grid()->workCalendar()->kind(closed), DayKind::Closure, 1000);
    QCOMPARE(b->grid()->workCalendar()->day(closed).closures,
             QStringList{QStringLiteral("Inventur")});
    QCOMPARE(readCalendarText(b->server->calendarContent()).settings.closures.size(), 1);
    dialog->close();

    // Undone in A: gone in B too.
    a->window->findChild<QAction*>(QStringLiteral("actUndo"))->trigger();
    QVERIFY(a->messages.errors.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(b->grid()->workCalendar()->kind(closed) != DayKind::Closure, 1000);
    for (const Client* client : {a.get(), b.get()})
        QVERIFY(!QFile::exists(client->folder() + QStringLiteral("/KALENDER.INI")));
    QVERIFY(b->messages.errors.isEmpty());
}

// Every order keeps its number on every PC through a sort and a row drag in
// one window, an undo and a redo there, a restart of the other window, and a
// new order; what one window knows of an order the other knows too.
void TestSharedPlanWindow::ordersKeepTheirNumbersBetweenWindows() {
    const auto a = startClient(QStringLiteral("Nummern"));
    auto b = startClient(QStringLiteral("Nummern"));
    QVERIFY(a->window && b->window);
    const QMap<QByteArray, OrderId> numbers = numbersByOrder(a->table());
    QCOMPARE(numbers.size(), 6);
    QCOMPARE(QSet<OrderId>(numbers.cbegin(), numbers.cend()).size(), 6);
    QCOMPARE(b->table(), a->table());
    const auto sameEverywhere = [&] {
        QTRY_COMPARE_WITH_TIMEOUT(b->table(), a->table(), 2000);
        QCOMPARE(a->server->table(), a->table());
        QCOMPARE(numbersByOrder(a->table()), numbers);
    };

    const auto rowOrder = [&] {
        QList<OrderId> ids;
        for (int row = 1; row <= 6; ++row)
            ids << a->table().orderId(row);
        return ids;
    };
    const QList<OrderId> unsorted = rowOrder();
    a->find<QPushButton>("btnSortByDuration")->click();
    QVERIFY(rowOrder() != unsorted);
    sameEverywhere();
    const OrderId dragged = a->table().orderId(1);
    a->grid()->verticalHeader()->moveSection(0, 3);
    QCOMPARE(a->table().orderId(4), dragged);
    sameEverywhere();
    a->find<QAction>("actUndo")->trigger();
    QCOMPARE(a->table().orderId(1), dragged);
    sameEverywhere();
    a->find<QAction>("actRedo")->trigger();
    QCOMPARE(a->table().orderId(4), dragged);
    sameEverywhere();

    auto* history = a->window->findChild<PlanHistory*>();
    QVERIFY(history);
    SetProgressCommand progress(dragged, 40);
    QVERIFY(history->run(progress).succeeded());
    QTRY_COMPARE_WITH_TIMEOUT(b->store->document().attributes(dragged).progress, 40, 2000);
    QCOMPARE(b->store->document().attributes(dragged).dueDate, QDate(2027, 3, 1));
    QVERIFY2(a->messages.isEmpty() && b->messages.isEmpty(),
             qPrintable(a->messages.errors.join(u'\n') + b->messages.errors.join(u'\n')));

    // The other PC starts its window again: the same numbers, the same attributes.
    b.reset();
    const auto c = startClient(QStringLiteral("Nummern"));
    QCOMPARE(c->table(), a->table());
    QCOMPARE(c->store->document().allAttributes(), a->store->document().allAttributes());
    QCOMPARE(c->store->document().nextOrderId(), a->store->document().nextOrderId());

    // A new order gets the next number on both.
    const OrderId next = a->store->document().nextOrderId();
    a->grid()->setCurrentCell(a->grid()->currentCell().x(), 2);
    a->find<QPushButton>("btnNewOrder")->click();
    QCOMPARE(a->table().orderId(7), next);
    QTRY_COMPARE_WITH_TIMEOUT(c->table(), a->table(), 2000);
    QCOMPARE(c->store->document().nextOrderId(), next + 1);
}

// Another login holds the lock of setting up the database (any login may
// take it) while the database still needs setting up: the window opens
// within the lock's bound, read-only, says why in its state line, and opens
// the plan for editing by itself once the lock is gone, seeded and rolled
// as a start would have.
void TestSharedPlanWindow::aSetUpHeldElsewhereOpensReadOnlyAndRetries() {
    const QString database = QStringLiteral("einrichten");
    QVERIFY(m_postgres.createDatabase(database));
    // A login with no right in the plan's database but to connect.
    {
        QSqlDatabase admin =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        admin.setConnectOptions(m_postgres.connection());
        QVERIFY(admin.open());
        QVERIFY(QSqlQuery(admin).exec(
            QStringLiteral("CREATE ROLE zaungast LOGIN PASSWORD 'nur schauen'")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    const QString name = QStringLiteral("lock-holder");
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        holder.setConnectOptions(m_postgres.connection(database, QStringLiteral("zaungast")));
        holder.setPassword(QStringLiteral("nur schauen"));
        QVERIFY2(holder.open(), qPrintable(holder.lastError().text()));
        QVERIFY(QSqlQuery(holder).exec(
            QStringLiteral("SELECT pg_advisory_lock(%1)").arg(ServerSchema::MigrationLockKey)));

        QElapsedTimer clock;
        clock.start();
        const auto client = startClient(QStringLiteral("Plan"), database);
        QVERIFY(client->window);
        qInfo("the window opened after %lld ms", clock.elapsed());
        QVERIFY(clock.elapsed() < 6000);
        QVERIFY(!client->server->isOnline());
        QVERIFY(!client->find<QPushButton>("btnNewOrder")->isEnabled());
        QVERIFY2(client->stateLine().startsWith(
                     QStringLiteral("Die Datenbank wird gerade von einem anderen PC "
                                    "eingerichtet.")),
                 qPrintable(client->stateLine()));
        QVERIFY(client->window->windowTitle().contains(QStringLiteral("nur lesen")));
        QVERIFY2(client->messages.isEmpty(), qPrintable(client->messages.errors.join(u'\n')));
        // Still held: it stays so, and the window answers meanwhile.
        QTest::qWait(700);
        QVERIFY(!client->server->isOnline());

        QVERIFY(QSqlQuery(holder).exec(
            QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(ServerSchema::MigrationLockKey)));
        QTRY_VERIFY_WITH_TIMEOUT(client->server->isOnline(), 5000);
        QTRY_VERIFY(client->find<QPushButton>("btnNewOrder")->isEnabled());
        QVERIFY(!client->stateLine().contains(QStringLiteral("eingerichtet")));
        QVERIFY(client->server->mayWrite());
        // What the start could not do on the server is done now: the new
        // plan gets the samples and stands on today, in both.
        QTRY_VERIFY(client->table().cell(0, 1).contains("Schlumpf"));
        QCOMPARE(client->server->table().rowCells(1), client->table().rowCells(1));
        const QDate today = client->store->timeline().today();
        QVERIFY(client->server->baseDate() < today);
        QVERIFY(client->server->baseDate().daysTo(today) < client->table().colCount() - 1);
        QCOMPARE(client->store->baseDate(), client->server->baseDate());
        renameOrderAtOnce(*client, 1, QStringLiteral("Endlich"));
        QVERIFY(client->server->table().cell(0, 1).contains("|Endlich"));
        QVERIFY(client->messages.errors.isEmpty());
    }
    QSqlDatabase::removeDatabase(name);
}

// A table locked by another session (a psql left open in a transaction)
// while a window edits: the edit gives up within the server's bound instead
// of freezing the window, the state line (no box) says it was not saved, and
// the edit waits under "Wiederholen" until the lock is gone.
void TestSharedPlanWindow::aLockedTableDuringAnEditIsToldAndTheEditWaits() {
    const auto a = startClient(QStringLiteral("Gesperrt"));
    const auto b = startClient(QStringLiteral("Gesperrt"));
    QVERIFY(a->window && b->window);
    const QString name = QStringLiteral("table-locker");
    {
        QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        locker.setConnectOptions(m_postgres.connection());
        QVERIFY(locker.open());
        QVERIFY(locker.transaction());
        QVERIFY(QSqlQuery(locker).exec(QStringLiteral("LOCK TABLE korvelund.plan_rows")));

        QElapsedTimer clock;
        clock.start();
        renameOrderAtOnce(*a, 2, QStringLiteral("Gesperrt geändert"));
        qInfo("the edit came back after %lld ms", clock.elapsed());
        QVERIFY(clock.elapsed() < 6000);
        QTRY_VERIFY_WITH_TIMEOUT(
            a->stateLine().contains(
                QStringLiteral("Der Server ist beschäftigt; die Änderung wurde nicht gespeichert")),
            3000);
        QVERIFY2(a->messages.errors.isEmpty(), qPrintable(a->messages.errors.join(u'\n')));
        QTRY_VERIFY(!a->table().cell(0, 2).contains("|Gesperrt geändert"));
        QAction* redo = a->find<QAction>("actRedo");
        QVERIFY(redo->isEnabled());
        QVERIFY(a->server->isOnline());

        QVERIFY(locker.rollback());
        redo->trigger();
        QVERIFY(a->server->table().cell(0, 2).contains("|Gesperrt geändert"));
        QTRY_VERIFY_WITH_TIMEOUT(b->table().cell(0, 2).contains("|Gesperrt geändert"), 3000);
        QVERIFY(a->messages.errors.isEmpty());
    }
    QSqlDatabase::removeDatabase(name);
}

// Fertig and Liefertermin set in one window show in the other; an order
// archived there leaves its row in the other window and appears in its open
// "Archiv…"; the undo brings it back on both and keeps what the other PC
// changed meanwhile; brought back from the other window's dialog, it
// returns in the first. The server's history names each step.
void TestSharedPlanWindow::anArchiveStepReachesTheOtherWindowAndItsUndoKeepsALaterChange() {
    const auto a = startClient(QStringLiteral("Archiv"));
    const auto b = startClient(QStringLiteral("Archiv"));
    QVERIFY(a->window && b->window);
    QVERIFY(a->shared->keepsArchive());
    const OrderId done = a->table().orderId(1);
    const QByteArray label = a->table().cell(0, 1);
    a->grid()->setCurrentCell(a->grid()->currentCell().x(), 1);
    a->find<QAction>("actProgress50")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(b->store->document().attributes(done).progress, 50, 2000);
    auto* history = a->window->findChild<PlanHistory*>();
    QVERIFY(history);
    SetProgressCommand finished(done, 100);
    QVERIFY(history->run(finished).succeeded());
    QTRY_COMPARE_WITH_TIMEOUT(b->store->document().attributes(done).progress, 100, 2000);
    QCOMPARE(b->store->document().attributes(done).dueDate, QDate(2027, 3, 1));

    b->find<QAction>("actArchive")->trigger();
    auto* dialog = b->window->findChild<QDialog*>(QStringLiteral("dlgArchive"));
    QVERIFY(dialog && dialog->isVisible());
    auto* list = dialog->findChild<QTableWidget*>(QStringLiteral("tblArchive"));
    QCOMPARE(list->rowCount(), 0);
    a->find<QAction>("actArchiveOrder")->trigger();
    QVERIFY2(a->messages.isEmpty(), qPrintable(a->messages.errors.join(u'\n')));
    QVERIFY(a->table().isFreeRow(1));
    QTRY_VERIFY_WITH_TIMEOUT(b->table().isFreeRow(1), 2000);
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(b->store->document().archive(), a->store->document().archive());
    const ArchivedOrder entry = b->store->document().archive().constFirst();
    QCOMPARE(entry.order.id, done);
    QCOMPARE(entry.order.progress, 100);
    QCOMPARE(entry.order.dueDate, QDate(2027, 3, 1));
    QVERIFY(!b->store->document().allAttributes().contains(done));

    // B changes another order afterwards; A's undo leaves that change.
    renameOrder(*b, 3, QStringLiteral("Von B"));
    QTRY_VERIFY_WITH_TIMEOUT(a->table().cell(0, 3).contains("|Von B"), 2000);
    a->find<QAction>("actUndo")->trigger();
    QCOMPARE(a->table().cell(0, 1), label);
    QCOMPARE(a->table().orderId(1), done);
    QVERIFY(a->store->document().archive().isEmpty());
    QVERIFY(a->table().cell(0, 3).contains("|Von B"));
    QTRY_COMPARE_WITH_TIMEOUT(b->table(), a->table(), 2000);
    QCOMPARE(list->rowCount(), 0);
    QVERIFY(b->store->document().archive().isEmpty());
    QCOMPARE(b->store->document().attributes(done).progress, 100);
    QCOMPARE(a->server->table(), a->table());

    // Archived again, then brought back from B's dialog: A follows.
    a->find<QAction>("actRedo")->trigger();
    QVERIFY(a->table().isFreeRow(1));
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 1, 2000);
    list->selectRow(0);
    dialog->findChild<QPushButton*>(QStringLiteral("btnArchiveRestore"))->click();
    QCOMPARE(list->rowCount(), 0);
    const int row = b->table().rowOfOrder(done);
    QVERIFY(row >= 1);
    QCOMPARE(b->table().cell(0, row), label);
    QTRY_COMPARE_WITH_TIMEOUT(a->table(), b->table(), 2000);
    QVERIFY(a->store->document().archive().isEmpty());
    QCOMPARE(a->store->document().attributes(done), b->store->document().attributes(done));
    dialog->close();

    const QList<HistoryEntry> recorded = a->server->history({});
    QVERIFY(recorded.size() >= 5);
    const QString number = QStringLiteral("Nr. %1 „").arg(done);
    const auto named = [&](qsizetype index, const QString& step) {
        return describeHistoryEntry(recorded[index])
            .startsWith(step + QStringLiteral(": ") + number);
    };
    QVERIFY(named(0, QStringLiteral("Aus dem Archiv zurückholen")));
    QVERIFY(named(1, QStringLiteral("Auftrag archivieren")));
    QVERIFY(named(2, QStringLiteral("Aus dem Archiv zurückholen")));
    QVERIFY(named(4, QStringLiteral("Auftrag archivieren")));
    QVERIFY2(a->messages.isEmpty() && b->messages.isEmpty(),
             qPrintable(a->messages.errors.join(u'\n') + b->messages.errors.join(u'\n')));
}

// A machine's capacity is part of the calendar kept with the server plan:
// set in one window's "Maschinen…", it shows in the other, its undo as
// well, and neither PC writes KALENDER.INI.
void TestSharedPlanWindow::aMachinesCapacitySetInOneWindowShowsInTheOther() {
    const auto a = startClient(QStringLiteral("Maschinen"));
    const auto b = startClient(QStringLiteral("Maschinen"));
    QVERIFY(a->window && b->window);
    a->find<QAction>("actMachines")->trigger();
    auto* dialog = a->window->findChild<QDialog*>(QStringLiteral("dlgMachines"));
    QVERIFY(dialog && dialog->isVisible());
    auto* machines = dialog->findChild<QTableWidget*>(QStringLiteral("tblMachines"));
    QVERIFY(machines->rowCount() >= 1);
    machines->selectRow(0);
    const QString group = machines->item(0, 0)->text();
    const auto capacityIn = [&](const Client& client) {
        for (const MachineSettings& machine : client.store->document().calendar().machines) {
            if (machine.group.compare(group, Qt::CaseInsensitive) == 0)
                return machine.capacity;
        }
        return MachineSettings::DefaultCapacity;
    };
    QCOMPARE(capacityIn(*b), MachineSettings::DefaultCapacity);
    dialog->findChild<QSpinBox*>(QStringLiteral("spnCapacity"))->setValue(3);
    QVERIFY2(a->messages.isEmpty(), qPrintable(a->messages.errors.join(u'\n')));
    QCOMPARE(capacityIn(*a), 3);
    QTRY_COMPARE_WITH_TIMEOUT(capacityIn(*b), 3, 2000);
    QCOMPARE(readCalendarText(b->server->calendarContent()).settings.machines,
             a->store->document().calendar().machines);
    dialog->close();

    a->find<QAction>("actUndo")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(capacityIn(*b), MachineSettings::DefaultCapacity, 2000);
    // A later window reads the server's calendar.
    QVERIFY(b->store->document().calendar().machines.isEmpty());
    for (const Client* client : {a.get(), b.get()})
        QVERIFY(!QFile::exists(client->folder() + QStringLiteral("/KALENDER.INI")));
    QVERIFY(a->messages.isEmpty() && b->messages.isEmpty());
}

// "--export archiv.csv --archive" from a server plan writes the archive as
// an export from the same plan in files does, byte for byte.
void TestSharedPlanWindow::serverExportWritesTheArchiveAsTheFilesWould() {
    const auto a = startClient(QStringLiteral("Archiv exportiert"));
    QVERIFY(a->window);
    auto* history = a->window->findChild<PlanHistory*>();
    QVERIFY(history);
    const QList<OrderId> finished{a->table().orderId(2), a->table().orderId(4)};
    for (OrderId id : finished) {
        SetProgressCommand done(id, 100);
        QVERIFY(history->run(done).succeeded());
    }
    a->find<QAction>("actArchiveFinished")->trigger();
    QVERIFY2(a->messages.isEmpty(), qPrintable(a->messages.errors.join(u'\n')));
    const OrderArchive archive = a->store->document().archive();
    QCOMPARE(archive.size(), 2);

    QTemporaryDir dir;
    const QString files = dir.filePath(QStringLiteral("dateien"));
    QVERIFY(QDir().mkpath(files));
    QVERIFY(writeBytes(ordersFilePath(files), ordersFileContent(a->table())));
    QVERIFY(
        writeBytes(QDir(files).filePath(ArchiveFile::fileName()), ArchiveFile::content(archive)));
    const auto exportCsv = [&](const QStringList& from, const QString& path) {
        QProcess process;
        process.start(
            QStringLiteral(KORVELUND_BINARY),
            from + QStringList{QStringLiteral("--export"), path, QStringLiteral("--archive")});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            qWarning("export: %s", process.readAllStandardError().constData());
        return readBytes(path);
    };
    const QByteArray fromServer =
        exportCsv({QStringLiteral("--server"), m_postgres.connection(), QStringLiteral("--plan"),
                   QStringLiteral("Archiv exportiert"), QStringLiteral("--config-dir"),
                   dir.filePath(QStringLiteral("server"))},
                  dir.filePath(QStringLiteral("server.csv")));
    const QByteArray fromFiles = exportCsv({QStringLiteral("--config-dir"), files},
                                           dir.filePath(QStringLiteral("dateien.csv")));
    QVERIFY(!fromFiles.isEmpty());
    for (const ArchivedOrder& entry : archive)
        QVERIFY2(fromFiles.contains(entry.order.name), fromFiles.constData());
    QCOMPARE(fromServer, fromFiles);
}

QTEST_MAIN(TestSharedPlanWindow)
#include "tst_sharedplanwindow.moc"
