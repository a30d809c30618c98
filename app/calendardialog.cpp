/*
 * Shows a set of calendar settings and turns the user's edits into requests for a changed set. The
 * handlers copy m_shown, alter one part of the copy and emit changeRequested with it and a name
 * for the step; they never alter m_shown. Only showSettings replaces m_shown, so the owner has to
 * call it for a change to count as the basis of the next one. The date, text and group fields
 * request nothing by themselves: they are read when a closure is added or changed, and filled when
 * one is selected.
 */
#include "calendardialog.h"

#include "calendarcommand.h"
#include "datefield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvelund {

namespace {

// Shared by the date fields and the closure table, so that a day reads the same in both.
const QString DateFormat = QStringLiteral("dd.MM.yyyy");

DateField* dateField(const char* name, const QString& accessibleName) {
    auto* field = new DateField(DateFormat);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(accessibleName);
    return field;
}

// The accessible name is the caption without its shortcut mark: "Ä&ndern" is announced as
// "Ändern". With auto-default off, Enter in one of the fields does not press the button.
QPushButton* button(const QString& text, const char* name) {
    auto* result = new QPushButton(text);
    result->setObjectName(QString::fromLatin1(name));
    result->setAccessibleName(QString(text).remove(u'&'));
    result->setAutoDefault(false);
    return result;
}

// The buddy receives the focus when the caption's shortcut is pressed.
QLabel* caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The controls are made without a parent; the layout set on the dialog makes them its children,
// which also settles who deletes them.
CalendarDialog::CalendarDialog(QWidget* parent)
    : QDialog(parent)
    , m_state(new QComboBox)
    , m_workingDays(new QCheckBox(QStringLiteral("&Dauer in Arbeitstagen")))
    , m_closures(new QTableWidget(0, 4))
    , m_first(dateField("dtpClosureFirst", QStringLiteral("Erster Tag")))
    , m_last(dateField("dtpClosureLast", QStringLiteral("Letzter Tag")))
    , m_text(new QLineEdit)
    , m_group(new QComboBox)
    , m_add(button(QStringLiteral("&Hinzufügen"), "btnClosureAdd"))
    , m_change(button(QStringLiteral("Ä&ndern"), "btnClosureChange"))
    , m_remove(button(QStringLiteral("&Entfernen"), "btnClosureRemove")) {
    setObjectName(QStringLiteral("dlgCalendar"));
    setWindowTitle(QStringLiteral("Kalender"));
    setAccessibleName(QStringLiteral("Kalender"));

    m_state->setObjectName(QStringLiteral("cbxCalendarState"));
    m_state->setAccessibleName(QStringLiteral("Bundesland"));
    // The state's value is stored with its entry, so showSettings and onStateChosen do not depend
    // on the order of the list.
    for (FederalState state : allFederalStates())
        m_state->addItem(federalStateName(state), static_cast<int>(state));

    m_closures->setObjectName(QStringLiteral("tblClosures"));
    m_closures->setAccessibleName(QStringLiteral("Betriebsruhe"));
    m_closures->setHorizontalHeaderLabels({QStringLiteral("Von"), QStringLiteral("Bis"),
                                           QStringLiteral("Bezeichnung"),
                                           QStringLiteral("Gruppe")});
    m_closures->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_closures->setSelectionMode(QAbstractItemView::SingleSelection);
    m_closures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_closures->verticalHeader()->hide();
    m_closures->horizontalHeader()->setStretchLastSection(true);
    m_closures->setMinimumHeight(120);

    m_text->setObjectName(QStringLiteral("edtClosureText"));
    m_text->setAccessibleName(QStringLiteral("Bezeichnung"));
    m_text->setMaxLength(CalendarSettings::MaxClosureTextLength);
    m_text->setPlaceholderText(QStringLiteral("z. B. Betriebsruhe, Inventur"));
    m_group->setObjectName(QStringLiteral("cbxClosureGroup"));
    m_group->setAccessibleName(QStringLiteral("Gruppe"));
    // Must come before the two calls below: a combo box has a line edit only once it is editable.
    m_group->setEditable(true);
    m_group->lineEdit()->setMaxLength(CalendarSettings::MaxGroupLength);
    m_group->lineEdit()->setPlaceholderText(QStringLiteral("leer: der ganze Betrieb"));

    auto* weekdays = new QHBoxLayout;
    // Days count from 1 for Monday to 7 for Sunday, as in QLocale, while m_weekdays counts from 0:
    // the box for day 6, Saturday, is m_weekdays[5].
    for (int day = 1; day <= 7; ++day) {
        auto* box = new QCheckBox(weekdayShortName(day));
        box->setObjectName(QStringLiteral("chkWeekday%1").arg(day));
        box->setAccessibleName(QLocale(QLocale::German).dayName(day));
        weekdays->addWidget(box);
        m_weekdays.append(box);
        connect(box, &QCheckBox::toggled, this, &CalendarDialog::onWeekdaysChosen);
    }
    weekdays->addStretch(1);
    m_workingDays->setObjectName(QStringLiteral("chkWorkingDays"));
    m_workingDays->setAccessibleName(QStringLiteral("Dauer in Arbeitstagen"));
    m_workingDays->setToolTip(
        QStringLiteral("Ein verschobener oder mitverschobener Auftrag behält seine Arbeitstage; "
                       "sein Balken wächst über Wochenenden, Feiertage und Betriebsruhe."));
    connect(m_workingDays, &QCheckBox::toggled, this, &CalendarDialog::onWorkingDaysChosen);

    auto* stateRow = new QFormLayout;
    stateRow->addRow(caption(QStringLiteral("&Bundesland:"), m_state), m_state);
    auto* weekdayCaption = new QLabel(QStringLiteral("Arbeitstage:"));
    // Needs the loop above to have filled m_weekdays.
    weekdayCaption->setBuddy(m_weekdays.first());
    stateRow->addRow(weekdayCaption, weekdays);
    stateRow->addRow(QString(), m_workingDays);

    auto* fields = new QGridLayout;
    fields->addWidget(caption(QStringLiteral("&Von:"), m_first), 0, 0);
    fields->addWidget(m_first, 0, 1);
    fields->addWidget(caption(QStringLiteral("B&is:"), m_last), 0, 2);
    fields->addWidget(m_last, 0, 3);
    fields->addWidget(caption(QStringLiteral("Be&zeichnung:"), m_text), 1, 0);
    fields->addWidget(m_text, 1, 1, 1, 3);
    fields->addWidget(caption(QStringLiteral("&Gruppe:"), m_group), 2, 0);
    fields->addWidget(m_group, 2, 1, 1, 3);
    fields->setColumnStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_change);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* closeButton = close->button(QDialogButtonBox::Close);
    closeButton->setText(QStringLiteral("Schließen"));
    closeButton->setObjectName(QStringLiteral("btnCalendarClose"));
    closeButton->setAccessibleName(QStringLiteral("Schließen"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(stateRow);
    layout->addWidget(caption(QStringLiteral("Betriebs&ruhe:"), m_closures));
    layout->addWidget(m_closures, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(close);

    // Connected only after the list is filled, because adding the first entry to an empty combo
    // box selects it and would run onStateChosen.
    connect(m_state, &QComboBox::currentIndexChanged, this, &CalendarDialog::onStateChosen);
    connect(m_closures, &QTableWidget::itemSelectionChanged, this,
            &CalendarDialog::onClosureSelected);
    connect(m_add, &QPushButton::clicked, this, &CalendarDialog::addClosure);
    connect(m_change, &QPushButton::clicked, this, &CalendarDialog::changeClosure);
    connect(m_remove, &QPushButton::clicked, this, &CalendarDialog::removeClosure);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setSuggestedDate(QDate::currentDate());
    updateButtons();
}

// Both fields get the same day, so the suggestion is a closure of one day.
void CalendarDialog::setSuggestedDate(QDate date) {
    m_first->setDate(date);
    m_last->setDate(date);
}

void CalendarDialog::setGroups(const QStringList& groups) {
    // clear() also empties the edit line, so the text is saved and put back; a group that is not
    // in the list survives too. The empty first entry stands for the whole company, as the
    // placeholder says.
    const QString typed = m_group->currentText();
    m_group->clear();
    m_group->addItem(QString());
    m_group->addItems(groups);
    m_group->setCurrentText(typed);
}

// The closure table is left out on purpose of the controls switched here: its entries can still be
// selected and read in the fields. The three buttons also depend on the selection and are left to
// updateButtons.
void CalendarDialog::setEditable(bool editable) {
    m_editable = editable;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_state, m_first, m_last, m_text, m_group, m_workingDays})
        control->setEnabled(editable);
    for (QCheckBox* box : std::as_const(m_weekdays))
        box->setEnabled(editable);
    updateButtons();
}

void CalendarDialog::showSettings(const CalendarSettings& settings) {
    // Taken before the table is refilled, since it is the row number that is kept, not the entry.
    const int selected = selectedClosure();
    m_shown = settings;
    {
        const QSignalBlocker blockState(m_state);
        m_state->setCurrentIndex(m_state->findData(static_cast<int>(settings.state)));
    }
    for (int day = 1; day <= 7; ++day) {
        // Without the blocker a half-updated row of boxes would request a change. Going from
        // Monday to Friday to Monday to Thursday plus Saturday, box 5 is cleared first;
        // onWeekdaysChosen would then read 15 where m_shown already holds 47, and emit that.
        const QSignalBlocker blockDay(m_weekdays[day - 1]);
        m_weekdays[day - 1]->setChecked(settings.worksOn(day));
    }
    {
        const QSignalBlocker blockWorkingDays(m_workingDays);
        m_workingDays->setChecked(settings.durationInWorkingDays);
    }
    // Holds to the end of the method, so selecting a row below does not run onClosureSelected and
    // the fields keep what the user has typed. This is also why updateButtons is called explicitly
    // at the end.
    const QSignalBlocker blockList(m_closures);
    m_closures->clearContents();
    m_closures->setRowCount(int(settings.closures.size()));
    for (int row = 0; row < int(settings.closures.size()); ++row) {
        const Closure& closure = settings.closures.at(row);
        m_closures->setItem(row, 0, new QTableWidgetItem(closure.first.toString(DateFormat)));
        m_closures->setItem(row, 1, new QTableWidgetItem(closure.last.toString(DateFormat)));
        m_closures->setItem(row, 2, new QTableWidgetItem(closure.text));
        m_closures->setItem(row, 3, new QTableWidgetItem(closure.group));
    }
    // With three closures and row 2 selected, a new list of two has no row 2 and the selection is
    // cleared; with row 0 selected it stays on row 0.
    if (selected >= 0 && selected < m_closures->rowCount())
        m_closures->selectRow(selected);
    else
        m_closures->clearSelection();
    m_closures->resizeColumnsToContents();
    m_closures->horizontalHeader()->setStretchLastSection(true);
    updateButtons();
}

// The row is also the index into m_shown.closures, because showSettings fills the table in that
// order; sorting the table would break this. The result is -1 when nothing is selected.
int CalendarDialog::selectedClosure() const {
    const QList<QTableWidgetSelectionRange> ranges = m_closures->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.constFirst().topRow();
}

Closure CalendarDialog::closureOfFields() const {
    return {m_first->date(), m_last->date(), m_text->text(),
            cleanClosureGroup(m_group->currentText())};
}

// Adding needs no selection, as it takes its values from the fields alone.
void CalendarDialog::updateButtons() {
    const bool selected = selectedClosure() >= 0;
    m_add->setEnabled(m_editable);
    m_change->setEnabled(m_editable && selected);
    m_remove->setEnabled(m_editable && selected);
}

// The comparison drops a choice that equals what is shown, so no empty step is requested.
void CalendarDialog::onStateChosen() {
    CalendarSettings settings = m_shown;
    settings.state = static_cast<FederalState>(m_state->currentData().toInt());
    if (settings != m_shown)
        Q_EMIT changeRequested(settings, CalendarCommand::stateName());
}

void CalendarDialog::onWeekdaysChosen() {
    CalendarSettings settings = m_shown;
    // Rebuilt from zero out of all seven boxes, with bit 0 for Monday: Monday to Friday gives 1 +
    // 2 + 4 + 8 + 16 = 31, and Saturday adds 32.
    settings.workingWeekdays = 0;
    for (int day = 1; day <= 7; ++day) {
        if (m_weekdays[day - 1]->isChecked())
            settings.workingWeekdays |= Weekdays(1 << (day - 1));
    }
    if (settings != m_shown)
        Q_EMIT changeRequested(settings, CalendarCommand::weekdaysName());
}

void CalendarDialog::onWorkingDaysChosen() {
    CalendarSettings settings = m_shown;
    settings.durationInWorkingDays = m_workingDays->isChecked();
    if (settings != m_shown)
        Q_EMIT changeRequested(settings, CalendarCommand::workingDaysName());
}

// When the selection is cleared the row is -1 and the fields keep their contents, ready for a new
// entry. Filling them requests nothing, since no handler is connected to them.
void CalendarDialog::onClosureSelected() {
    const int row = selectedClosure();
    if (row >= 0 && row < m_shown.closures.size()) {
        const Closure& closure = m_shown.closures.at(row);
        m_first->setDate(closure.first);
        m_last->setDate(closure.last);
        m_text->setText(closure.text);
        m_group->setCurrentText(closure.group);
    }
    updateButtons();
}

// Appends at the end of the list without a comparison, as one more entry is a change in itself.
void CalendarDialog::addClosure() {
    CalendarSettings settings = m_shown;
    settings.closures.append(closureOfFields());
    Q_EMIT changeRequested(settings, CalendarCommand::addClosureName());
}

void CalendarDialog::changeClosure() {
    const int row = selectedClosure();
    // The button is disabled without a selection, but the index below has to be valid in any case,
    // so the row is checked against the list itself.
    if (row < 0 || row >= m_shown.closures.size())
        return;
    CalendarSettings settings = m_shown;
    settings.closures[row] = closureOfFields();
    if (settings != m_shown)
        Q_EMIT changeRequested(settings, CalendarCommand::changeClosureName());
}

// The entry leaves only the copy; the table keeps its row until showSettings is called with the
// new list.
void CalendarDialog::removeClosure() {
    const int row = selectedClosure();
    if (row < 0 || row >= m_shown.closures.size())
        return;
    CalendarSettings settings = m_shown;
    settings.closures.removeAt(row);
    Q_EMIT changeRequested(settings, CalendarCommand::removeClosureName());
}

} // namespace korvelund
