#include "mainwindow.h"

#include "anchoredpanel.h"
#include "appicon.h"
#include "elidinglineedit.h"
#include "exportactions.h"
#include "fieldexitwatcher.h"
#include "geometrydump.h"
#include "ordercolorbox.h"
#include "ordercolors.h"
#include "ordercommands.h"
#include "orderdateedit.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planstore.h"
#include "serverchoicedialog.h"
#include "typedlengthlimit.h"
#include "updownbuttons.h"
#include "usermessages.h"
#include "wrappingbutton.h"

#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace korvelund {

namespace {

constexpr int DesignWidth = 1431;
constexpr int MaxTypedLength = 64;
constexpr int MinimumGridHeight = 120;

// The widest day summary the fields are sized for: the longest wording with
// three-digit numbers.
QLineEdit* summaryField() {
    auto* field = new ElidingLineEdit;
    field->setWidestText(QStringLiteral("00.00.0000, 000 Tage seit Ende, kein Auftrag aktiv"));
    return field;
}

// The arrows of spin buttons are named after the value they change.
void nameUpDownButtons(UpDownButtons* buttons, const QString& valueName) {
    buttons->setAccessibleName(valueName + QStringLiteral(" einstellen"));
    for (auto* arrow : buttons->findChildren<QToolButton*>()) {
        const bool up = arrow->arrowType() == Qt::UpArrow;
        arrow->setAccessibleName(valueName +
                                 (up ? QStringLiteral(" erhöhen") : QStringLiteral(" verringern")));
    }
}

QLabel* label(const QString& text) {
    return new QLabel(text);
}

QPushButton* button(const QString& text) {
    auto* result = new WrappingButton(text);
    result->setFocusPolicy(Qt::StrongFocus);
    return result;
}

} // namespace

MainWindow::MainWindow(PlanStore& store, UserMessages& messages, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_messages(messages)
    , m_model(new PlanModel(store, this))
    , m_history(new PlanHistory(store, *m_model, messages, this)) {
    setObjectName(QStringLiteral("frmKorvelundForm"));
    setWindowTitle(QStringLiteral("Korvelund"));
    buildLayout();
    connectHandlers();
    createActions();
}

MainWindow::~MainWindow() {
    // Children lose their focus while they are destroyed; no exit handler may
    // run on a half-destroyed window.
    m_fieldWatcher->stop();
}

void MainWindow::buildLayout() {
    using Anchor = AnchoredPanel::Anchor;
    pnlTop = new AnchoredPanel(DesignWidth, 50);
    stgClient = new PlanGrid;
    pnlButton = new AnchoredPanel(DesignWidth, 65);
    stgClient->setPlanModel(m_model);
    stgClient->setAccessibleName(QStringLiteral("Plan"));
    // A few plan rows stay visible however small the window gets.
    stgClient->setMinimumHeight(MinimumGridHeight);

    // The same icon as the desktop entry's, for task bars and window lists.
    setWindowIcon(programIcon());
    stgClient->setCalendarShown(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(stgClient, 1);
    layout->addWidget(pnlButton);
    resize(DesignWidth, 599);

    lblShowDate = label(QStringLiteral("Daten über &Maus:"));
    edtShowDate = summaryField();
    lblShowDateCur = label(QStringLiteral("Daten über &Cursor:"));
    edtShowDateCur = summaryField();
    lblGridSize = label(QStringLiteral("&Breite der Zellen"));
    edtGridSize = new QLineEdit(QStringLiteral("8"));
    UpDownGridSize = new UpDownButtons(edtGridSize, 0, 100, 8);
    btnSortByStart = button(QStringLiteral("Nach Startdatum sortieren"));
    btnSortByEnd = button(QStringLiteral("Nach Enddatum sortieren"));
    btnSortByDuration = button(QStringLiteral("Nach Auftragsdauer sortieren"));
    btnSortByName = button(QStringLiteral("Nach Auftragsgruppe sortieren"));

    pnlTop->place(lblShowDate, 16, 8, 93, 15);
    pnlTop->place(edtShowDate, 16, 24, 232, 23, Anchor::LeftElastic);
    pnlTop->place(lblShowDateCur, 264, 8, 99, 15);
    pnlTop->place(edtShowDateCur, 264, 24, 256, 23, Anchor::LeftElastic);
    pnlTop->place(lblGridSize, 536, 8, 85, 15);
    pnlTop->place(edtGridSize, 536, 24, 48, 23);
    pnlTop->place(UpDownGridSize, 584, 24, 17, 23);
    pnlTop->place(btnSortByStart, 694, 8, 180, 39, Anchor::Right);
    pnlTop->place(btnSortByEnd, 878, 8, 180, 39, Anchor::Right);
    pnlTop->place(btnSortByDuration, 1062, 8, 180, 39, Anchor::Right);
    pnlTop->place(btnSortByName, 1246, 8, 180, 39, Anchor::Right);

    lblOrderStart = label(QStringLiteral("Auftrags&start"));
    dtpOrderStart = new OrderDateEdit(m_store.dates().format());
    lblOrderDuration = label(QStringLiteral("Auftrags&dauer"));
    edtOrderDuration = new QLineEdit(QStringLiteral("60"));
    edtOrderDuration->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), edtOrderDuration));
    udwOrderDuration = new UpDownButtons(edtOrderDuration, 0, 999, 60);
    lblOrderName = label(QStringLiteral("Auftrags&name (Ohne Datum)"));
    edtOrderName = new QLineEdit(QStringLiteral("Auftragsname"));
    new TypedLengthLimit(edtOrderName, MaxTypedLength);
    lblOrderColor = label(QStringLiteral("Auftrags&farbe"));
    cbxOrderColor = new OrderColorBox;
    lblOrderPlace = label(QStringLiteral("Auftrags&gruppe (Maschine, Standort, Art, etc.)"));
    edtOrderKind = new QLineEdit(QStringLiteral("Gruppe"));
    new TypedLengthLimit(edtOrderKind, MaxTypedLength);
    btnNewOrder = button(QStringLiteral("Auftrag duplizieren"));
    btnDelOrder = button(QStringLiteral("Auftrag löschen"));
    btnViewInfo = button(QStringLiteral("Informationen und Hilfe"));

    // Design positions; a control whose text needs more room than designed
    // (a four-digit year, a long caption) pushes the columns right of it.
    pnlButton->place(lblOrderStart, 8, 8, 68, 15);
    pnlButton->place(dtpOrderStart, 8, 32, 79, 23);
    pnlButton->place(lblOrderDuration, 101, 8, 75, 15);
    pnlButton->place(edtOrderDuration, 101, 32, 80, 23);
    pnlButton->place(udwOrderDuration, 181, 32, 17, 23);
    pnlButton->place(lblOrderName, 216, 8, 154, 15);
    pnlButton->place(edtOrderName, 216, 32, 200, 23);
    pnlButton->place(lblOrderColor, 432, 8, 72, 15);
    pnlButton->place(cbxOrderColor, 432, 31, 160, 22);
    pnlButton->place(lblOrderPlace, 608, 8, 243, 15);
    pnlButton->place(edtOrderKind, 608, 32, 200, 23);
    pnlButton->place(btnNewOrder, 879, 8, 179, 48, Anchor::Right);
    pnlButton->place(btnDelOrder, 1064, 8, 179, 48, Anchor::Right);
    pnlButton->place(btnViewInfo, 1248, 8, 179, 48, Anchor::Right);

    // Names for screen readers: each field is called by its caption (without
    // the colon); the captions' mnemonics (Alt+letter) move to the fields.
    const QList<std::tuple<QLabel*, QWidget*, QString>> captions{
        {lblShowDate, edtShowDate, QStringLiteral("Daten über Maus")},
        {lblShowDateCur, edtShowDateCur, QStringLiteral("Daten über Cursor")},
        {lblGridSize, edtGridSize, QStringLiteral("Breite der Zellen")},
        {lblOrderStart, dtpOrderStart, QStringLiteral("Auftragsstart")},
        {lblOrderDuration, edtOrderDuration, QStringLiteral("Auftragsdauer")},
        {lblOrderName, edtOrderName, QStringLiteral("Auftragsname (Ohne Datum)")},
        {lblOrderColor, cbxOrderColor, QStringLiteral("Auftragsfarbe")},
        {lblOrderPlace, edtOrderKind,
         QStringLiteral("Auftragsgruppe (Maschine, Standort, Art, etc.)")},
    };
    for (const auto& [caption, field, name] : captions) {
        caption->setBuddy(field);
        field->setAccessibleName(name);
    }
    nameUpDownButtons(UpDownGridSize, QStringLiteral("Breite der Zellen"));
    nameUpDownButtons(udwOrderDuration, QStringLiteral("Auftragsdauer"));

    const QList<QWidget*> tabOrder{
        stgClient,      edtShowDate,      edtShowDateCur,    edtGridSize,
        btnSortByStart, btnSortByEnd,     btnSortByDuration, btnSortByName,
        dtpOrderStart,  edtOrderDuration, edtOrderName,      cbxOrderColor,
        edtOrderKind,   btnNewOrder,      btnDelOrder,       btnViewInfo};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    const QList<QPair<QObject*, const char*>> names{
        {pnlTop, "pnlTop"},
        {stgClient, "stgClient"},
        {pnlButton, "pnlButton"},
        {lblShowDate, "lblShowDate"},
        {edtShowDate, "edtShowDate"},
        {lblShowDateCur, "lblShowDateCur"},
        {edtShowDateCur, "edtShowDateCur"},
        {lblGridSize, "lblGridSize"},
        {edtGridSize, "edtGridSize"},
        {UpDownGridSize, "UpDownGridSize"},
        {btnSortByStart, "btnSortByStart"},
        {btnSortByEnd, "btnSortByEnd"},
        {btnSortByDuration, "btnSortByDuration"},
        {btnSortByName, "btnSortByName"},
        {lblOrderStart, "lblOrderStart"},
        {dtpOrderStart, "dtpOrderStart"},
        {lblOrderDuration, "lblOrderDuration"},
        {edtOrderDuration, "edtOrderDuration"},
        {udwOrderDuration, "udwOrderDuration"},
        {lblOrderName, "lblOrderName"},
        {edtOrderName, "edtOrderName"},
        {lblOrderColor, "lblOrderColor"},
        {cbxOrderColor, "cbxOrderColor"},
        {lblOrderPlace, "lblOrderPlace"},
        {edtOrderKind, "edtOrderKind"},
        {btnNewOrder, "btnNewOrder"},
        {btnDelOrder, "btnDelOrder"},
        {btnViewInfo, "btnViewInfo"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
    writeGeometryOnRequest(this);
}

void MainWindow::connectHandlers() {
    auto bind = [this](auto* sender, auto signal, void (MainWindow::*handler)()) {
        connect(sender, signal, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    bind(btnNewOrder, &QPushButton::clicked, &MainWindow::btnNewOrderClick);
    bind(btnDelOrder, &QPushButton::clicked, &MainWindow::btnDelOrderClick);
    bind(btnViewInfo, &QPushButton::clicked, &MainWindow::btnViewInfoClick);
    bind(btnSortByStart, &QPushButton::clicked, &MainWindow::btnSortByStartClick);
    bind(btnSortByEnd, &QPushButton::clicked, &MainWindow::btnSortByEndClick);
    bind(btnSortByDuration, &QPushButton::clicked, &MainWindow::btnSortByDurationClick);
    bind(btnSortByName, &QPushButton::clicked, &MainWindow::btnSortByNameClick);
    bind(edtGridSize, &QLineEdit::textChanged, &MainWindow::edtGridSizeChange);
    // Enter on a focused button presses it, as Space does.
    for (QPushButton* button : {btnSortByStart, btnSortByEnd, btnSortByDuration, btnSortByName,
                                btnNewOrder, btnDelOrder, btnViewInfo})
        button->setAutoDefault(true);

    connect(stgClient, &PlanGrid::beforeSelection, this,
            [this](int aCol, int aRow) { guarded([&] { stgClientBeforeSelection(aCol, aRow); }); });
    connect(stgClient, &PlanGrid::pointerMoved, this,
            [this](const QPoint& position) { guarded([&] { stgClientMouseMove(position); }); });
    connect(stgClient, &PlanGrid::rowMoved, this, [this](int fromRow, int toRow) {
        guarded([&] { stgClientColRowMoved(fromRow, toRow); });
    });

    // Leaving an order field applies it; Enter applies it and stays, Escape
    // puts the stored value back.
    m_fieldWatcher = new FieldExitWatcher(
        orderFieldWidgets(),
        {stgClient->viewport(), stgClient->horizontalHeader()->viewport(),
         stgClient->verticalHeader()->viewport(), btnSortByStart, btnSortByEnd, btnSortByDuration,
         btnSortByName, btnNewOrder, btnDelOrder, btnViewInfo},
        this);
    connect(m_fieldWatcher, &FieldExitWatcher::fieldLeft, this, &MainWindow::leaveOrderField);
    connect(m_fieldWatcher, &FieldExitWatcher::enterPressed, this, &MainWindow::leaveOrderField);
    connect(m_fieldWatcher, &FieldExitWatcher::escapePressed, this,
            [this](QWidget* field) { guarded([&] { restoreOrderField(field); }); });

    connect(m_history, &PlanHistory::restored, this,
            [this] { guarded([this] { showRestoredPlan(); }); });
}

void MainWindow::createActions() {
    m_undoAction = m_history->stack().createUndoAction(this, QStringLiteral("Rückgängig:"));
    m_undoAction->setObjectName(QStringLiteral("actUndo"));
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redoAction = m_history->stack().createRedoAction(this, QStringLiteral("Wiederholen:"));
    m_redoAction->setObjectName(QStringLiteral("actRedo"));
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Undo and redo work wherever the focus is in the window; a text field
    // takes Ctrl+Z for its own typing first.
    for (QAction* action : {m_undoAction, m_redoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }

    m_deleteAction = new QAction(QStringLiteral("Auftrag löschen"), this);
    m_deleteAction->setObjectName(QStringLiteral("actDeleteOrder"));
    m_deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    m_deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    stgClient->addAction(m_deleteAction);
    connect(m_deleteAction, &QAction::triggered, this,
            [this] { guarded([this] { btnDelOrderClick(); }); });

    // Today and the ways off the screen (PDF, PNG, print) work from anywhere
    // in the window, and stand in the grid's menu as well.
    stgClient->todayAction()->setShortcutContext(Qt::WindowShortcut);
    addAction(stgClient->todayAction());
    m_exportActions = createExportActions(*this, m_store, m_messages);
    addActions(m_exportActions);

    m_sharedPlanAction = new QAction(QStringLiteral("Gemeinsamer Plan…"), this);
    m_sharedPlanAction->setObjectName(QStringLiteral("actSharedPlan"));
    connect(m_sharedPlanAction, &QAction::triggered, this,
            [this] { guarded([this] { chooseSharedPlan(); }); });

    stgClient->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(stgClient, &QWidget::customContextMenuRequested, this, &MainWindow::showGridMenu);
}

QMenu* MainWindow::createGridMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gridMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_undoAction);
    menu->addAction(m_redoAction);
    menu->addSeparator();
    menu->addAction(m_deleteAction);
    menu->addSeparator();
    menu->addAction(stgClient->todayAction());
    menu->addSeparator();
    menu->addActions(m_exportActions);
    menu->addSeparator();
    menu->addAction(m_sharedPlanAction);
    return menu;
}

void MainWindow::showGridMenu(const QPoint& position) {
    createGridMenu()->popup(stgClient->viewport()->mapToGlobal(position));
}

void MainWindow::chooseSharedPlan() {
    openServerChoiceDialog(this, m_store.configFolder(), m_messages);
}

QList<QWidget*> MainWindow::orderFieldWidgets() const {
    return {edtOrderKind, edtOrderName, edtOrderDuration, dtpOrderStart, cbxOrderColor};
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormPaint();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    FormPaint();
}

QDate MainWindow::today() const {
    return m_store.timeline().today();
}

OrderFields MainWindow::orderFields() const {
    OrderFields fields;
    fields.group = edtOrderKind->text();
    fields.name = edtOrderName->text();
    fields.start = dtpOrderStart->date();
    fields.duration = edtOrderDuration->text();
    fields.colorIndex = cbxOrderColor->currentIndex();
    return fields;
}

void MainWindow::showOrderFields(const OrderFields& fields) {
    edtOrderKind->setText(fields.group);
    edtOrderName->setText(fields.name);
    if (fields.start.isValid())
        dtpOrderStart->setDate(fields.start);
    edtOrderDuration->setText(fields.duration);
    if (fields.colorIndex >= 0 && fields.colorIndex < cbxOrderColor->count())
        cbxOrderColor->setCurrentIndex(fields.colorIndex);
}

void MainWindow::fitLabelColumn(int startWidth) {
    int width = startWidth;
    const PlanTable& table = m_store.table();
    for (int row = 1; row < table.rowCount(); ++row)
        width = std::max(width, stgClient->textWidth(table.cell(0, row)) + 8);
    stgClient->setLabelColumnWidth(width);
}

} // namespace korvelund
