/*
 * Builds the main window around one plan store, joins its parts and sets off the start-up
 * sequence. The constructor stacks panels, grid and state line in a layout, then hands them to
 * helper objects for actions, spans, links, progress, archive and machines. Several of these get a
 * callback to showCursorOrder(), so that the fields can follow what they change. Start-up waits
 * for the first show or paint event, runs from the event loop and ends with startUpFinished(). The
 * store and the messages are held by reference and must outlive the window.
 */
#include "mainwindow.h"

#include "appicon.h"
#include "archiveactions.h"
#include "filedrops.h"
#include "importaction.h"
#include "linkactions.h"
#include "loadstripview.h"
#include "machineactions.h"
#include "neworderstarter.h"
#include "orderfieldediting.h"
#include "orderpanel.h"
#include "orderspanactions.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planstateline.h"
#include "planstore.h"
#include "pointersummary.h"
#include "progressactions.h"
#include "startup.h"
#include "summarypanel.h"
#include "windowaccessibility.h"
#include "windowactions.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace korvelund {

namespace {
// Only the size before anyone else sets one: main() gives the window the screen's available
// geometry and shows it maximized.
constexpr QSize DesignSize(1431, 599);
// A few plan rows stay visible however small the window gets.
constexpr int MinimumGridHeight = 120;
} // namespace

// Members are initialised in the order of their declaration, and the state line and the order
// panel come before m_store. Their initialisers therefore read the parameter `store`; m_store
// would not be bound yet.
MainWindow::MainWindow(PlanStore& store, UserMessages& messages, QWidget* parent)
    : QWidget(parent)
    , m_summaryPanel(new SummaryPanel)
    , m_grid(new PlanGrid)
    , m_stateLine(new PlanStateLine(store.document()))
    , m_orderPanel(new OrderPanel(store.dates().format()))
    , m_store(store)
    , m_messages(messages)
    , m_model(new PlanModel(store.document(), this))
    , m_history(new PlanHistory(store, this)) {
    setObjectName(QStringLiteral("frmKorvelundForm"));
    speakAsFrame();
    setWindowTitle(QStringLiteral("Korvelund"));
    // The same icon as the desktop entry's, for task bars and window lists.
    setWindowIcon(programIcon());

    m_grid->setObjectName(QStringLiteral("stgClient"));
    m_grid->setAccessibleName(QStringLiteral("Plan"));
    m_grid->setMinimumHeight(MinimumGridHeight);
    m_grid->setPlanModel(m_model);
    m_grid->setCalendarShown(true);
    auto* loadStrip = new LoadStripView(*m_grid);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_summaryPanel);
    // The stretch factor of 1 gives the grid the spare height; the other rows have none.
    layout->addWidget(m_grid, 1);
    layout->addWidget(loadStrip);
    layout->addWidget(m_stateLine);
    layout->addWidget(m_orderPanel);
    resize(DesignSize);

    // From the plan, Tab goes to the order's fields and buttons below it
    // first, then to the panel above.
    const QList<QWidget*> tabOrder =
        QList<QWidget*>{m_grid} + m_orderPanel->tabOrder() + m_summaryPanel->tabOrder();
    // setTabOrder() links two widgets at a time, so the loop starts at 1 and joins each widget to
    // the one before it.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Has to exist before the helpers below, which take it by reference, and before
    // connectControls(), which connects its signals.
    m_actions = new WindowActions(*this, *m_grid, *m_history, store, messages);
    auto* spans = new OrderSpanActions({*this, *m_grid, *m_history, *m_orderPanel, messages,
                                        *m_actions, [this] { showCursorOrder(); }});
    const WindowParts parts{
        *this, *m_grid, *m_history, store, messages, *m_actions, [this] { showCursorOrder(); }};
    new LinkActions({parts, spans->drag()});
    auto* progress = new ProgressActions(parts);
    // Puts the late line directly under the load strip: the strip is at index 2, so the line goes
    // in at 3 and the state line moves to 4.
    layout->insertWidget(layout->indexOf(loadStrip) + 1, progress->lateLine());
    new ArchiveActions(parts);
    new MachineActions(*this, *m_grid, *loadStrip, *m_history, store, messages, *m_actions);
    m_startUp = new StartUp({*this, store, messages, *m_grid, *m_summaryPanel, *m_orderPanel,
                             [this] { showCursorOrder(); }});
    connectControls();
    new FileDrops(*this, [this](const QString& path) { offerImport(path); });
}

void MainWindow::offerImport(const QString& path) {
    offerFileImport(path, *m_grid, *m_history, m_store, m_messages);
}

MainWindow::~MainWindow() {
    // Children lose their focus while they are destroyed; no exit handler may
    // run on a half-destroyed window.
    m_fieldEditing->stop();
    // Deleted by hand while the panels and the grid it was given still exist; as child widgets
    // they go later, in QWidget's destructor.
    delete m_startUp;
}

void MainWindow::connectControls() {
    const QList<std::pair<QPushButton*, std::function<void()>>> buttons{
        {m_orderPanel->addButton(), [this] { addOrder(); }},
        {m_orderPanel->deleteButton(), [this] { deleteOrder(); }},
        {m_orderPanel->infoButton(), [this] { showAbout(); }},
        {m_summaryPanel->sortButton(SortKey::Start), [this] { sortBy(SortKey::Start); }},
        {m_summaryPanel->sortButton(SortKey::End), [this] { sortBy(SortKey::End); }},
        {m_summaryPanel->sortButton(SortKey::Duration), [this] { sortBy(SortKey::Duration); }},
        {m_summaryPanel->sortButton(SortKey::Group), [this] { sortBy(SortKey::Group); }},
    };
    // The three viewports and the seven buttons appended below are handed to the field editing as
    // its press targets. Viewports are listed because a scroll area receives mouse presses there,
    // not on its outer widget.
    QList<QWidget*> pressTargets{m_grid->viewport(), m_grid->horizontalHeader()->viewport(),
                                 m_grid->verticalHeader()->viewport()};
    for (const auto& [button, slot] : buttons) {
        connect(button, &QPushButton::clicked, this, slot);
        pressTargets.append(button);
    }
    // textChanged, unlike textEdited, is also emitted when code sets the text, so setDayWidth()
    // does not run for typing alone.
    connect(m_summaryPanel->dayWidthField(), &QLineEdit::textChanged, this,
            &MainWindow::setDayWidth);
    connect(m_grid, &PlanGrid::cursorMoved, this, &MainWindow::showOrderAt);
    connect(m_grid, &PlanGrid::rowDragged, this, &MainWindow::moveRow);
    connect(m_actions, &WindowActions::undoRequested, this, &MainWindow::undo);
    connect(m_actions, &WindowActions::redoRequested, this, &MainWindow::redo);
    connect(m_actions, &WindowActions::deleteRequested, this, &MainWindow::deleteOrder);
    // Created before the field editing, which takes *m_newOrder by reference.
    m_newOrder =
        new NewOrderStarter(*m_actions, *m_grid, *m_orderPanel, m_store, *m_stateLine, m_messages);
    // ModuleParts::openHistory() emits this signal too, after it has run a restore, so the refresh
    // is the same as after an undo.
    connect(m_history, &PlanHistory::restored, this, &MainWindow::showRestoredPlan);
    new PointerSummary(*m_grid, *m_summaryPanel, m_store, this);

    m_fieldEditing = new OrderFieldEditing(
        {*this, *m_grid, *m_orderPanel, *m_history, m_store, m_messages, *m_newOrder},
        pressTargets);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startUpOnce();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    startUpOnce();
}

void MainWindow::startUpOnce() {
    if (!m_firstPaint)
        return;
    // Cleared before the timer is posted, not inside it: a show event followed by a paint event
    // would otherwise queue the sequence twice.
    m_firstPaint = false;
    // Posted, so that it normally runs before the first paint is handled
    // (the first frame shows the loaded plan, and the grid is painted once)
    // and outside any show or paint event, because it may open message boxes.
    QTimer::singleShot(0, this, [this] {
        m_startUp->run();
        // Loading, seeding and the start-up roll cannot be undone.
        m_history->stack().clear();
        // Emitted after the history is cleared, so that a step run by a listener stays undoable.
        Q_EMIT startUpFinished();
    });
}

} // namespace korvelund
