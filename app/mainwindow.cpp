#include "mainwindow.h"

#include "appicon.h"
#include "fieldexitwatcher.h"
#include "neworderstarter.h"
#include "orderpanel.h"
#include "orderspanactions.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planstore.h"
#include "startup.h"
#include "summarypanel.h"
#include "windowactions.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korvelund {

namespace {
constexpr QSize DesignSize(1431, 599);
// A few plan rows stay visible however small the window gets.
constexpr int MinimumGridHeight = 120;
} // namespace

MainWindow::MainWindow(PlanStore& store, UserMessages& messages, QWidget* parent)
    : QWidget(parent)
    , pnlTop(new SummaryPanel)
    , stgClient(new PlanGrid)
    , pnlButton(new OrderPanel(store.dates().format()))
    , m_store(store)
    , m_messages(messages)
    , m_model(new PlanModel(store.document(), this))
    , m_history(new PlanHistory(store, this)) {
    setObjectName(QStringLiteral("frmKorvelundForm"));
    setWindowTitle(QStringLiteral("Korvelund"));
    // The same icon as the desktop entry's, for task bars and window lists.
    setWindowIcon(programIcon());

    stgClient->setObjectName(QStringLiteral("stgClient"));
    stgClient->setAccessibleName(QStringLiteral("Plan"));
    stgClient->setMinimumHeight(MinimumGridHeight);
    stgClient->setPlanModel(m_model);
    stgClient->setCalendarShown(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(stgClient, 1);
    layout->addWidget(pnlButton);
    resize(DesignSize);

    const QList<QWidget*> tabOrder =
        QList<QWidget*>{stgClient} + pnlTop->tabOrder() + pnlButton->tabOrder();
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    m_actions = new WindowActions(*this, *stgClient, *m_history, store, messages);
    new OrderSpanActions({*this, *stgClient, *m_history, *pnlButton, messages, *m_actions,
                          [this] { showCursorOrder(); }});
    m_startUp = new StartUp(
        {*this, store, messages, *stgClient, *pnlTop, *pnlButton, [this] { showCursorOrder(); }});
    connectHandlers();
}

MainWindow::~MainWindow() {
    // Children lose their focus while they are destroyed; no exit handler may
    // run on a half-destroyed window.
    m_fieldWatcher->stop();
    delete m_startUp;
}

void MainWindow::connectHandlers() {
    const QList<std::pair<QPushButton*, void (MainWindow::*)()>> buttons{
        {pnlButton->addButton(), &MainWindow::btnNewOrderClick},
        {pnlButton->deleteButton(), &MainWindow::btnDelOrderClick},
        {pnlButton->infoButton(), &MainWindow::btnViewInfoClick},
        {pnlTop->sortButton(SortKey::Start), &MainWindow::btnSortByStartClick},
        {pnlTop->sortButton(SortKey::End), &MainWindow::btnSortByEndClick},
        {pnlTop->sortButton(SortKey::Duration), &MainWindow::btnSortByDurationClick},
        {pnlTop->sortButton(SortKey::Group), &MainWindow::btnSortByNameClick},
    };
    QList<QWidget*> pressTargets{stgClient->viewport(), stgClient->horizontalHeader()->viewport(),
                                 stgClient->verticalHeader()->viewport()};
    for (const auto& [button, handler] : buttons) {
        connect(button, &QPushButton::clicked, this, handler);
        pressTargets.append(button);
    }
    connect(pnlTop->dayWidthField(), &QLineEdit::textChanged, this, &MainWindow::edtGridSizeChange);
    connect(stgClient, &PlanGrid::cursorMoved, this, &MainWindow::stgClientBeforeSelection);
    connect(stgClient, &PlanGrid::pointerMoved, this, &MainWindow::stgClientMouseMove);
    connect(stgClient, &PlanGrid::rowDragged, this, &MainWindow::stgClientColRowMoved);
    connect(m_actions, &WindowActions::undoRequested, this, &MainWindow::undoClick);
    connect(m_actions, &WindowActions::redoRequested, this, &MainWindow::redoClick);
    connect(m_actions, &WindowActions::deleteRequested, this, &MainWindow::btnDelOrderClick);
    new NewOrderStarter(*m_actions, *stgClient, *pnlButton, m_store, m_messages);
    connect(m_history, &PlanHistory::restored, this, &MainWindow::showRestoredPlan);

    // Leaving an order field applies it; Enter applies it and stays, Escape
    // puts the stored value back.
    m_fieldWatcher = new FieldExitWatcher(pnlButton->fieldWidgets(), pressTargets, this);
    connect(m_fieldWatcher, &FieldExitWatcher::fieldLeft, this, &MainWindow::leaveOrderField);
    connect(m_fieldWatcher, &FieldExitWatcher::enterPressed, this, &MainWindow::leaveOrderField);
    connect(m_fieldWatcher, &FieldExitWatcher::escapePressed, this, &MainWindow::restoreOrderField);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormPaint();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    FormPaint();
}

void MainWindow::FormPaint() {
    if (!FirstPaint)
        return;
    FirstPaint = false;
    // Posted, so that it normally runs before the first paint is handled
    // (the first frame shows the loaded plan, and the grid is painted once)
    // and outside any show or paint event, because it may open message boxes.
    QTimer::singleShot(0, this, [this] {
        m_startUp->run();
        // Loading, seeding and the start-up roll cannot be undone.
        m_history->stack().clear();
        Q_EMIT startUpFinished();
    });
}

} // namespace korvelund
