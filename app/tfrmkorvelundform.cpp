/*
 * Builds the planner's main window and routes its events to the handlers. The constructor lays out
 * the controls and only then connects them; the first paint queues the start-up sequence. The
 * order fields have no change signals connected: an event filter tracks which field is being
 * edited in m_fieldBeingEdited and applies it when it is left. Handlers run inside guarded(). Once
 * m_closing is set, the filter does nothing more.
 */
#include "tfrmkorvelundform.h"

#include "anchoredpanel.h"
#include "ordercolorbox.h"
#include "ordercolors.h"
#include "ordercommands.h"
#include "orderdateedit.h"
#include "plangrid.h"
#include "planmodel.h"
#include "planstore.h"
#include "typedlengthlimit.h"
#include "updownbuttons.h"
#include "usermessages.h"

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace korvelund {

namespace {

// Shared by both panels and the window's first size, so the coordinates below hold for an
// unstretched window.
constexpr int DesignWidth = 1431;
constexpr int MaxTypedLength = 64;

QLabel* label(const QString& text) {
    return new QLabel(text);
}

QPushButton* button(const QString& text) {
    auto* result = new QPushButton(text);
    result->setFocusPolicy(Qt::StrongFocus);
    return result;
}

} // namespace

// The layout comes first because connectHandlers() needs the controls to exist. It also means that
// the texts set while building, such as the width "8", call no handler.
TfrmKorvelundForm::TfrmKorvelundForm(PlanStore& store, UserMessages& messages, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_messages(messages)
    , m_model(new PlanModel(store.table(), this)) {
    setObjectName(QStringLiteral("frmKorvelundForm"));
    setWindowTitle(QStringLiteral("Korvelund"));
    buildLayout();
    connectHandlers();
}

TfrmKorvelundForm::~TfrmKorvelundForm() {
    // Children lose their focus while they are destroyed; no exit handler may
    // run on a half-destroyed window.
    m_closing = true;
}

void TfrmKorvelundForm::buildLayout() {
    pnlTop = new AnchoredPanel(DesignWidth, 50);
    stgClient = new PlanGrid;
    pnlButton = new AnchoredPanel(DesignWidth, 65);
    stgClient->setPlanModel(m_model);
    stgClient->setBaseDate(m_store.baseDate());
    stgClient->setCalendarShown(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    // The grid alone has a stretch factor, so it takes the height the window gains.
    layout->addWidget(stgClient, 1);
    layout->addWidget(pnlButton);
    resize(DesignWidth, 599);

    lblShowDate = label(QStringLiteral("Daten über Maus:"));
    edtShowDate = new QLineEdit;
    lblShowDateCur = label(QStringLiteral("Daten über Cursor:"));
    edtShowDateCur = new QLineEdit;
    lblGridSize = label(QStringLiteral("Breite der Zellen"));
    edtGridSize = new QLineEdit(QStringLiteral("8"));
    // The arrows work on the field given to them; 0 and 100 match the range used for the width,
    // and 8 is the text the field starts with.
    UpDownGridSize = new UpDownButtons(edtGridSize, 0, 100, 8);
    btnSortByStart = button(QStringLiteral("Nach Startdatum sortieren"));
    btnSortByEnd = button(QStringLiteral("Nach Enddatum sortieren"));
    btnSortByDuration = button(QStringLiteral("Nach Auftragsdauer sortieren"));
    btnSortByName = button(QStringLiteral("Nach Auftragsgruppe sortieren"));
    // The summaries are written by the program only.
    edtShowDate->setReadOnly(true);
    edtShowDateCur->setReadOnly(true);

    pnlTop->place(lblShowDate, 16, 8, 160, 15);
    pnlTop->place(edtShowDate, 16, 24, 232, 23);
    pnlTop->place(lblShowDateCur, 264, 8, 160, 15);
    pnlTop->place(edtShowDateCur, 264, 24, 256, 23);
    pnlTop->place(lblGridSize, 536, 8, 120, 15);
    pnlTop->place(edtGridSize, 536, 24, 48, 23);
    pnlTop->place(UpDownGridSize, 584, 24, 17, 23);
    // Wider than 180 px: the German captions need the room.
    pnlTop->place(btnSortByStart, 630, 8, 196, 39, true);
    // Each button starts 4 px after the one before: 630 + 196 = 826, then 830. The last ends at
    // 1230 + 196 = 1426, inside the 1431 of the design.
    pnlTop->place(btnSortByEnd, 830, 8, 196, 39, true);
    pnlTop->place(btnSortByDuration, 1030, 8, 196, 39, true);
    pnlTop->place(btnSortByName, 1230, 8, 196, 39, true);

    lblOrderStart = label(QStringLiteral("Auftragsstart"));
    dtpOrderStart = new OrderDateEdit(m_store.dates().format());
    lblOrderDuration = label(QStringLiteral("Auftragsdauer"));
    edtOrderDuration = new QLineEdit(QStringLiteral("60"));
    // The pattern keeps out signs and letters but allows an empty field, so code reading the
    // duration must cope with an empty text. It checks typing only; setText() is not held to it.
    edtOrderDuration->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), edtOrderDuration));
    udwOrderDuration = new UpDownButtons(edtOrderDuration, 0, 999, 60);
    lblOrderName = label(QStringLiteral("Auftragsname (Ohne Datum)"));
    edtOrderName = new QLineEdit(QStringLiteral("Auftragsname"));
    new TypedLengthLimit(edtOrderName, MaxTypedLength);
    lblOrderColor = label(QStringLiteral("Auftragsfarbe"));
    cbxOrderColor = new OrderColorBox;
    lblOrderPlace = label(QStringLiteral("Auftragsgruppe (Maschine, Standort, Art, etc.)"));
    edtOrderKind = new QLineEdit(QStringLiteral("Gruppe"));
    new TypedLengthLimit(edtOrderKind, MaxTypedLength);
    btnNewOrder = button(QStringLiteral("Auftrag duplizieren"));
    btnDelOrder = button(QStringLiteral("Auftrag löschen"));
    btnViewInfo = button(QStringLiteral("Informationen und Hilfe"));

    // The fields sit a little wider apart than 180 px buttons would need:
    // a four-digit year and the German captions take the room.
    pnlButton->place(lblOrderStart, 8, 8, 100, 15);
    // Each field stands under its caption at the same left edge, and the arrows touch the duration
    // field: 118 + 80 = 198.
    pnlButton->place(dtpOrderStart, 8, 32, 102, 23);
    pnlButton->place(lblOrderDuration, 118, 8, 100, 15);
    pnlButton->place(edtOrderDuration, 118, 32, 80, 23);
    pnlButton->place(udwOrderDuration, 198, 32, 17, 23);
    pnlButton->place(lblOrderName, 230, 8, 200, 15);
    pnlButton->place(edtOrderName, 230, 32, 200, 23);
    pnlButton->place(lblOrderColor, 446, 8, 160, 15);
    pnlButton->place(cbxOrderColor, 446, 31, 160, 24);
    pnlButton->place(lblOrderPlace, 622, 8, 300, 15);
    pnlButton->place(edtOrderKind, 622, 32, 200, 23);
    pnlButton->place(btnNewOrder, 879, 8, 179, 48, true);
    pnlButton->place(btnDelOrder, 1064, 8, 179, 48, true);
    pnlButton->place(btnViewInfo, 1248, 8, 179, 48, true);

    // The order follows the screen from the grid through the upper panel to the lower one. Both
    // pairs of arrows are left out, as their fields can be typed in.
    const QList<QWidget*> tabOrder{
        stgClient,      edtShowDate,      edtShowDateCur,    edtGridSize,
        btnSortByStart, btnSortByEnd,     btnSortByDuration, btnSortByName,
        dtpOrderStart,  edtOrderDuration, edtOrderName,      cbxOrderColor,
        edtOrderKind,   btnNewOrder,      btnDelOrder,       btnViewInfo};
    // Each call links one pair, so the loop starts at 1 and 16 controls make 15 links. Qt needs
    // both controls of a pair in the same window, so this comes after the placing.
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
    // The object names equal the member names, so a control can be found by name with findChild().
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
}

void TfrmKorvelundForm::connectHandlers() {
    // Connects a signal to a handler without parameters. The lambda takes none either, so Qt drops
    // the signal's own arguments, such as the checked flag of clicked().
    auto bind = [this](auto* sender, auto signal, void (TfrmKorvelundForm::*handler)()) {
        connect(sender, signal, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    bind(btnNewOrder, &QPushButton::clicked, &TfrmKorvelundForm::btnNewOrderClick);
    bind(btnDelOrder, &QPushButton::clicked, &TfrmKorvelundForm::btnDelOrderClick);
    bind(btnViewInfo, &QPushButton::clicked, &TfrmKorvelundForm::btnViewInfoClick);
    bind(btnSortByStart, &QPushButton::clicked, &TfrmKorvelundForm::btnSortByStartClick);
    bind(btnSortByEnd, &QPushButton::clicked, &TfrmKorvelundForm::btnSortByEndClick);
    bind(btnSortByDuration, &QPushButton::clicked, &TfrmKorvelundForm::btnSortByDurationClick);
    bind(btnSortByName, &QPushButton::clicked, &TfrmKorvelundForm::btnSortByNameClick);
    // Unlike the order fields, the width acts on each change of its text, whether typed or set by
    // the program.
    bind(edtGridSize, &QLineEdit::textChanged, &TfrmKorvelundForm::edtGridSizeChange);

    // These three signals carry values their handlers need, so they are connected one by one
    // instead of through bind().
    connect(stgClient, &PlanGrid::beforeSelection, this,
            [this](int aCol, int aRow) { guarded([&] { stgClientBeforeSelection(aCol, aRow); }); });
    connect(stgClient, &PlanGrid::pointerMoved, this,
            [this](const QPoint& position) { guarded([&] { stgClientMouseMove(position); }); });
    connect(stgClient, &PlanGrid::rowMoved, this, [this](int fromRow, int toRow) {
        guarded([&] { stgClientColRowMoved(fromRow, toRow); });
    });

    // Leaving an order field applies it: watch the focus itself, since
    // editingFinished is not sent for a field left unchanged.
    for (QWidget* field : orderFieldWidgets())
        field->installEventFilter(this);
    // A click that reaches the window while it is inactive moves the focus
    // without focus events; the field being edited is left at the press.
    for (QWidget* target : std::initializer_list<QWidget*>{
             stgClient->viewport(), stgClient->horizontalHeader()->viewport(),
             stgClient->verticalHeader()->viewport(), btnSortByStart, btnSortByEnd,
             btnSortByDuration, btnSortByName, btnNewOrder, btnDelOrder, btnViewInfo})
        target->installEventFilter(this);
}

// The one list of order fields: connectHandlers() installs the filter on them and eventFilter()
// recognises them by it. A new field also needs its branch in leaveOrderField().
QList<QWidget*> TfrmKorvelundForm::orderFieldWidgets() const {
    return {edtOrderKind, edtOrderName, edtOrderDuration, dtpOrderStart, cbxOrderColor};
}

// Applies a field through its own exit handler. It is called from all three events in
// eventFilter(), and is the only place that picks the handler.
void TfrmKorvelundForm::leaveOrderField(QWidget* field) {
    // Cleared before the handler runs: if that opens a message box, the focus events it causes
    // find no field left to apply, and the same edit is not applied twice.
    if (m_fieldBeingEdited == field)
        m_fieldBeingEdited = nullptr;
    if (field == edtOrderKind) {
        guarded([this] { edtOrderKindExit(); });
    } else if (field == edtOrderName) {
        guarded([this] { edtOrderNameExit(); });
    } else if (field == edtOrderDuration) {
        guarded([this] { edtOrderDurationExit(); });
    } else if (field == dtpOrderStart) {
        // A date typed only in part ("1" for the day) is taken over only
        // when the field handles its own focus-out, which comes after this.
        dtpOrderStart->interpretText();
        guarded([this] { dtpOrderStartExit(); });
    } else if (field == cbxOrderColor) {
        guarded([this] { cbxOrderColorExit(); });
    }
}

bool TfrmKorvelundForm::eventFilter(QObject* watched, QEvent* event) {
    // Tested before anything else, as the destructor sets it while the children still send focus
    // events.
    if (m_closing)
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // The filter also sits on the grid's viewports, which get many paint and move events; all but
    // three types leave here before the list of fields is built.
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool orderField = widget && orderFieldWidgets().contains(widget);
    switch (type) {
    case QEvent::FocusIn:
        if (orderField) {
            // Another field still on record never got a focus-out that counted. With the name on
            // record and the focus arriving in the duration, the name is applied first and the
            // duration recorded after.
            if (m_fieldBeingEdited && m_fieldBeingEdited != widget)
                leaveOrderField(m_fieldBeingEdited);
            m_fieldBeingEdited = widget;
        }
        break;
    case QEvent::FocusOut: {
        // A field's own pop-up (calendar, colour list) and a change of the
        // active window do not leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // When a field is skipped here it stays on record. If the focus comes back to it, FocusIn
        // finds the same widget and applies nothing; if it goes elsewhere, FocusIn or the next
        // press applies it.
        if (orderField && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            leaveOrderField(widget);
        break;
    }
    case QEvent::MouseButtonPress:
        // The filter sees the press before the button or grid does, so the edit is applied before
        // a sort or a delete acts on the plan. A field that still has the focus is left to its
        // normal focus-out.
        if (!orderField && m_fieldBeingEdited && !m_fieldBeingEdited->hasFocus())
            leaveOrderField(m_fieldBeingEdited);
        break;
    default:
        break;
    }
    // The base class returns false, so the event goes on to its widget; this filter watches and
    // swallows nothing.
    return QWidget::eventFilter(watched, event);
}

void TfrmKorvelundForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    FormPaint();
}

// Later paints return at once, so the start-up sequence is queued a single time.
void TfrmKorvelundForm::FormPaint() {
    if (!FirstPaint)
        return;
    // Cleared before the timer is set, not inside it: a second paint may come before the timer
    // fires and would queue the sequence again.
    FirstPaint = false;
    // The sequence may show message boxes, which must not open inside a
    // paint event: it runs as soon as the paint is over.
    QTimer::singleShot(0, this, [this] {
        // The window is the timer's context object, so nothing runs if it is destroyed before the
        // timer fires.
        guarded([this] { runStartUpSequence(); });
        // Set when the sequence is over, not when it is queued; events handled while one of its
        // message boxes is open still see it as not done.
        m_startUpDone = true;
    });
}

// Asks the grid instead of the clock, so the window and the grid work with the same day.
QDate TfrmKorvelundForm::today() const {
    return stgClient->today();
}

// To be called after the store's table or base date has changed. The grid is told its base date
// only here and in buildLayout(), so without this call it would go on using the earlier one.
void TfrmKorvelundForm::planChanged() {
    m_model->refresh();
    stgClient->setBaseDate(m_store.baseDate());
}

// Takes the fields as they stand, unchecked: the duration stays text and may be empty, and the
// colour index is -1 when none is chosen.
OrderFields TfrmKorvelundForm::orderFields() const {
    OrderFields fields;
    fields.group = edtOrderKind->text();
    fields.name = edtOrderName->text();
    fields.start = dtpOrderStart->date();
    fields.duration = edtOrderDuration->text();
    fields.colorIndex = cbxOrderColor->currentIndex();
    return fields;
}

// The counterpart of orderFields(). The exit handlers hang on the focus, not on the text, so
// filling the fields here applies nothing to the plan.
void TfrmKorvelundForm::showOrderFields(const OrderFields& fields) {
    edtOrderKind->setText(fields.group);
    edtOrderName->setText(fields.name);
    // An invalid date or a colour index outside the list leaves that field as it was, while the
    // texts are always replaced.
    if (fields.start.isValid())
        dtpOrderStart->setDate(fields.start);
    edtOrderDuration->setText(fields.duration);
    if (fields.colorIndex >= 0 && fields.colorIndex < cbxOrderColor->count())
        cbxOrderColor->setCurrentIndex(fields.colorIndex);
}

// startWidth is the least width, so the column can come out wider than asked but not narrower.
// From 100, a widest text of 130 px gives 138, while one of 90 px needs only 98 and leaves 100.
void TfrmKorvelundForm::fitLabelColumn(int startWidth) {
    int width = startWidth;
    const PlanTable& table = m_store.table();
    // Row 0 is not measured; a table with no further rows gets startWidth. The 8 px keep the text
    // off the column's edges.
    for (int row = 1; row < table.rowCount(); ++row)
        width = std::max(width, stgClient->textWidth(table.cell(0, row)) + 8);
    stgClient->setLabelColumnWidth(width);
}

} // namespace korvelund
