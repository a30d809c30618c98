/*
 * Builds the strip of order fields and buttons and carries order data between these controls and
 * OrderFields values. Whole orders go through showFields(), while m_shown keeps a baseline of what
 * was shown, so that typed changes can be told from it and restoreField() can put one field back.
 * showOrder() and showNewOrder() renew the whole baseline and showNewOrderDefaults() two values of
 * it. The methods that set or clean single fields leave the baseline as it was.
 */
#include "orderpanel.h"

#include "addordercommand.h"
#include "datefield.h"
#include "deleteordercommand.h"
#include "digitsvalidator.h"
#include "ordercolorbox.h"
#include "orderrules.h"
#include "typedlengthlimit.h"
#include "typingundo.h"
#include "updownbuttons.h"
#include "wrappingbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace korvelund {

namespace {

constexpr int DesignWidth = 1431;
constexpr int DesignHeight = 65;
constexpr int MaxTypedLength = 64;

QPushButton* button(const QString& text) {
    auto* result = new WrappingButton(text);
    // Strong focus takes Tab and click alike, so pressing a button also moves the focus out of the
    // field being edited.
    result->setFocusPolicy(Qt::StrongFocus);
    // Enter on a focused button presses it, as Space does.
    result->setAutoDefault(true);
    return result;
}

QLineEdit* textField(const QString& text) {
    auto* field = new QLineEdit(text);
    // The limit holds for the group and the name, the two fields made here. The duration field is
    // made without it and gets a digits validator instead.
    new TypedLengthLimit(field, MaxTypedLength);
    new TypingUndo(field);
    return field;
}

} // namespace

// The up-down buttons are given the duration field, so that field must stay declared before them
// in the class: members are initialised in the order of declaration, not of this list.
OrderPanel::OrderPanel(const QString& dateFormat, QWidget* parent)
    : AnchoredPanel(DesignWidth, DesignHeight, parent)
    , lblOrderStart(new QLabel(QStringLiteral("Auftrags&start")))
    , dtpOrderStart(new DateField(dateFormat))
    , lblOrderDuration(new QLabel(QStringLiteral("Auftrags&dauer")))
    , edtOrderDuration(new QLineEdit(QStringLiteral("60")))
    , udwOrderDuration(new UpDownButtons(edtOrderDuration, 0, MaxDuration, 60))
    , lblOrderName(new QLabel(QStringLiteral("Auftrags&name (Ohne Datum)")))
    , edtOrderName(textField(QStringLiteral("Auftragsname")))
    , lblOrderColor(new QLabel(QStringLiteral("Auftrags&farbe")))
    , cbxOrderColor(new OrderColorBox)
    , lblOrderPlace(new QLabel(QStringLiteral("Auftrags&gruppe (Maschine, Standort, Art, etc.)")))
    , edtOrderKind(textField(QStringLiteral("Gruppe")))
    , btnNewOrder(button(AddOrderCommand::caption()))
    , btnDelOrder(button(DeleteOrderCommand::caption()))
    , btnViewInfo(button(QStringLiteral("Informationen und Hilfe"))) {
    setObjectName(QStringLiteral("pnlButton"));
    edtOrderDuration->setValidator(new DigitsValidator(edtOrderDuration));
    new TypingUndo(edtOrderDuration);

    // Design positions; a control whose text needs more room than designed
    // (a four-digit year, a long caption) pushes the columns right of it.
    place(lblOrderStart, 8, 8, 68, 15);
    place(dtpOrderStart, 8, 32, 79, 23);
    place(lblOrderDuration, 101, 8, 75, 15);
    place(edtOrderDuration, 101, 32, 80, 23);
    // Starts where the duration field ends (101 + 80 = 181), so that the two look like one
    // control.
    place(udwOrderDuration, 181, 32, 17, 23);
    place(lblOrderName, 216, 8, 154, 15);
    place(edtOrderName, 216, 32, 200, 23);
    place(lblOrderColor, 432, 8, 72, 15);
    place(cbxOrderColor, 432, 31, 160, 22);
    place(lblOrderPlace, 608, 8, 243, 15);
    place(edtOrderKind, 608, 32, 200, 23);
    // The three buttons are anchored to the right. The last one ends at 1248 + 179 = 1427, 4 short
    // of the design width of 1431.
    place(btnNewOrder, 879, 8, 179, 48, Anchor::Right);
    place(btnDelOrder, 1064, 8, 179, 48, Anchor::Right);
    place(btnViewInfo, 1248, 8, 179, 48, Anchor::Right);

    // Each field is called by its caption; the caption's mnemonic (Alt+letter)
    // moves to the field.
    const QList<std::tuple<QLabel*, QWidget*, QString>> captions{
        {lblOrderStart, dtpOrderStart, QStringLiteral("Auftragsstart")},
        {lblOrderDuration, edtOrderDuration, QStringLiteral("Auftragsdauer")},
        {lblOrderName, edtOrderName, QStringLiteral("Auftragsname (Ohne Datum)")},
        {lblOrderColor, cbxOrderColor, QStringLiteral("Auftragsfarbe")},
        {lblOrderPlace, edtOrderKind,
         QStringLiteral("Auftragsgruppe (Maschine, Standort, Art, etc.)")},
    };
    // The names are spelled out again because the captions carry an ampersand for the mnemonic,
    // which does not belong in an accessible name.
    for (const auto& [caption, field, name] : captions) {
        caption->setBuddy(field);
        field->setAccessibleName(name);
    }
    udwOrderDuration->nameAfter(QStringLiteral("Auftragsdauer"));

    const QList<QPair<QObject*, const char*>> names{
        {lblOrderStart, "lblOrderStart"},       {dtpOrderStart, "dtpOrderStart"},
        {lblOrderDuration, "lblOrderDuration"}, {edtOrderDuration, "edtOrderDuration"},
        {udwOrderDuration, "udwOrderDuration"}, {lblOrderName, "lblOrderName"},
        {edtOrderName, "edtOrderName"},         {lblOrderColor, "lblOrderColor"},
        {cbxOrderColor, "cbxOrderColor"},       {lblOrderPlace, "lblOrderPlace"},
        {edtOrderKind, "edtOrderKind"},         {btnNewOrder, "btnNewOrder"},
        {btnDelOrder, "btnDelOrder"},           {btnViewInfo, "btnViewInfo"},
    };
    // These names are also used for lookup: OrderSpanActions finds the name field as
    // "edtOrderName" and, if there is no such child, leaves the focus where it is.
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
}

// Reads the controls as they stand, with nothing cleaned or checked. The duration stays text.
OrderFields OrderPanel::fields() const {
    OrderFields fields;
    fields.group = edtOrderKind->text();
    fields.name = edtOrderName->text();
    fields.start = dtpOrderStart->date();
    fields.duration = edtOrderDuration->text();
    fields.colorIndex = cbxOrderColor->currentIndex();
    return fields;
}

namespace {

// A field set to the text it holds would still lay it out and repaint.
void showText(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

} // namespace

void OrderPanel::showFields(const OrderFields& fields) {
    // After a command most fields show what they showed before (an apply
    // changes one, an undo of a change elsewhere none): only the others are
    // set. The date field is always set: it may show a date typed in part.
    showText(edtOrderKind, fields.group);
    showText(edtOrderName, fields.name);
    if (fields.start.isValid())
        dtpOrderStart->setDate(fields.start);
    showText(edtOrderDuration, fields.duration);
    if (fields.colorIndex >= 0 && fields.colorIndex < cbxOrderColor->count())
        cbxOrderColor->setCurrentIndex(fields.colorIndex);
}

Outcome OrderPanel::showOrder(const PlanTable& table, int row, QDate baseDate) {
    // Loading starts from what the controls show, so a value that loading does not fill in stays
    // as it is.
    OrderFields loaded = fields();
    const Outcome outcome = loadOrderFields(table, row, baseDate, loaded);
    showFields(loaded);
    // Read back from the controls instead of copying `loaded`: showFields() skips an invalid date
    // or colour. If the colour loaded is -1 while the box stays on 3, the baseline must say 3, or
    // the untouched field would look changed.
    m_shown = fields();
    return outcome;
}

void OrderPanel::showNewOrder(const OrderFields& fields) {
    showFields(fields);
    m_shown = this->fields();
}

void OrderPanel::showNewOrderDefaults(const QString& duration, int colorIndex) {
    // Starting from the current fields keeps the group, name and start already typed.
    OrderFields shown = fields();
    shown.duration = duration;
    shown.colorIndex = colorIndex;
    showFields(shown);
    // Only these two values join the baseline. Taking all fields would make the group just typed
    // look like one that had been shown, and it would no longer count as a change.
    m_shown.duration = duration;
    m_shown.colorIndex = colorIndex;
}

Outcome OrderPanel::restoreField(QWidget* field, const PlanTable& table, int row, QDate baseDate) {
    // A free row keeps start, duration and colour as they were shown.
    OrderFields stored = m_shown;
    // A failed load returns before a control is touched, so the typed text stays.
    const Outcome outcome = loadOrderFields(table, row, baseDate, stored);
    if (!outcome.succeeded())
        return outcome;
    // Just the one field is replaced and the others keep what is typed in them. A widget that is
    // none of the five changes nothing.
    OrderFields shown = fields();
    if (field == edtOrderKind)
        shown.group = stored.group;
    else if (field == edtOrderName)
        shown.name = stored.name;
    else if (field == dtpOrderStart)
        shown.start = stored.start;
    else if (field == edtOrderDuration)
        shown.duration = stored.duration;
    else if (field == cbxOrderColor)
        shown.colorIndex = stored.colorIndex;
    showFields(shown);
    return outcome;
}

void OrderPanel::showName(const QString& name) {
    showText(edtOrderName, name);
}

void OrderPanel::showGroupAndName(const OrderFields& fields) {
    showText(edtOrderKind, fields.group);
    showText(edtOrderName, fields.name);
}

void OrderPanel::cleanGroupField() {
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // argument, and the call would not compile. The same holds for the name below.
    showText(edtOrderKind, korvelund::cleanGroupField(edtOrderKind->text()));
}

void OrderPanel::cleanNameField() {
    showText(edtOrderName, korvelund::cleanNameField(edtOrderName->text()));
}

void OrderPanel::forgetTyping() {
    // The date field forgets its own when it is left (DateField).
    for (QLineEdit* field : {edtOrderKind, edtOrderName, edtOrderDuration})
        TypingUndo::forget(field);
}

// Changes the control alone. m_shown keeps the earlier date.
void OrderPanel::setStartDate(QDate date) {
    dtpOrderStart->setDate(date);
}

// isEditing() and the watcher in OrderFieldEditing both work from this list. A field left out of
// it would not count as being edited.
QList<QWidget*> OrderPanel::fieldWidgets() const {
    return {edtOrderKind, edtOrderName, edtOrderDuration, dtpOrderStart, cbxOrderColor};
}

QWidget* OrderPanel::groupField() const {
    return edtOrderKind;
}

QWidget* OrderPanel::colorField() const {
    return cbxOrderColor;
}

QWidget* OrderPanel::startField() const {
    return dtpOrderStart;
}

QWidget* OrderPanel::nameField() const {
    return edtOrderName;
}

QWidget* OrderPanel::durationField() const {
    return edtOrderDuration;
}

bool OrderPanel::isEditing() const {
    const QWidget* focus = window()->focusWidget();
    const QList<QWidget*> all = fieldWidgets();
    // The focus may sit on a child widget inside a field, so a field that contains it counts too.
    // Without a focus widget in the window the answer is false.
    return std::any_of(all.cbegin(), all.cend(), [focus](QWidget* field) {
        return focus && (field == focus || field->isAncestorOf(focus));
    });
}

// Follows the columns from left to right, unlike fieldWidgets(). The up-down buttons are not
// listed as a stop.
QList<QWidget*> OrderPanel::tabOrder() const {
    return {dtpOrderStart, edtOrderDuration, edtOrderName, cbxOrderColor,
            edtOrderKind,  btnNewOrder,      btnDelOrder,  btnViewInfo};
}

// The information button is left out on purpose of this list, so it works while editing is off.
void OrderPanel::setEditingEnabled(bool enabled) {
    for (QWidget* control :
         QList<QWidget*>{edtOrderKind, edtOrderName, edtOrderDuration, udwOrderDuration,
                         dtpOrderStart, cbxOrderColor, btnNewOrder, btnDelOrder})
        control->setEnabled(enabled);
}

} // namespace korvelund
