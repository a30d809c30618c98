/*
 * A dialog for each machine's capacity and downtimes that edits nothing in place. It holds a copy
 * of the calendar settings last shown; an edit changes a further copy and sends that out with
 * changeRequested(), and the owner answers by calling showSettings() with what then holds.
 * Selecting a machine fills the capacity and the downtime table from the copy held, and
 * updateButtons() switches the controls to match the selection and the right to edit. Signals are
 * blocked while the widgets are filled, so that filling is not taken for input.
 */
#include "machinesdialog.h"

#include "datefield.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvelund {

namespace {

QString dateText(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Starts without rows and cannot be edited in its cells; whole rows are selected, one at a time,
// which selectedGroup() and removeDowntime() rely on when they take the row of the first selected
// item.
QTableWidget* table(const char* name, const QString& accessibleName, const QStringList& columns) {
    auto* result = new QTableWidget(0, static_cast<int>(columns.size()));
    result->setObjectName(QString::fromLatin1(name));
    result->setAccessibleName(accessibleName);
    result->setHorizontalHeaderLabels(columns);
    result->setSelectionBehavior(QAbstractItemView::SelectRows);
    result->setSelectionMode(QAbstractItemView::SingleSelection);
    result->setEditTriggers(QAbstractItemView::NoEditTriggers);
    result->verticalHeader()->hide();
    result->horizontalHeader()->setStretchLastSection(true);
    return result;
}

QPushButton* button(const QString& text, const char* name) {
    auto* result = new QPushButton(text);
    result->setObjectName(QString::fromLatin1(name));
    // The ampersand marks the Alt key in the caption and would be part of the accessible name:
    // "Stillstand &hinzufügen" becomes "Stillstand hinzufügen".
    result->setAccessibleName(QString(text).remove(u'&'));
    // Push buttons in a QDialog are auto-default otherwise, and Enter in the date or text field
    // could then press one of them.
    result->setAutoDefault(false);
    return result;
}

// Where the downtimes of `group` stand among the closures.
QList<qsizetype> downtimesOf(const CalendarSettings& settings, const QString& group) {
    // Indices and not copies, so that removeDowntime() can delete the very entry a table row
    // stands for. With the closures holiday, Saw, Drill, Saw the group Saw gives 1 and 3.
    QList<qsizetype> found;
    if (group.isEmpty())
        return found;
    for (qsizetype index = 0; index < settings.closures.size(); ++index) {
        const Closure& closure = settings.closures[index];
        if (closure.isDowntime() && sameGroup(closure.group, group))
            found << index;
    }
    return found;
}

// No downtime leaves the cell empty; 1 gives "1 Zeitraum" and 3 gives "3 Zeiträume".
QString downtimeText(qsizetype downtimes) {
    return downtimes == 0   ? QString()
           : downtimes == 1 ? QStringLiteral("1 Zeitraum")
                            : QStringLiteral("%1 Zeiträume").arg(downtimes);
}

} // namespace

MachinesDialog::MachinesDialog(QWidget* parent)
    : QDialog(parent)
    , m_machines(table("tblMachines", QStringLiteral("Maschinen"),
                       {QStringLiteral("Gruppe"), QStringLiteral("Aufträge zugleich"),
                        QStringLiteral("Stillstand")}))
    , m_capacity(new QSpinBox)
    , m_downtimes(
          table("tblDowntimes", QStringLiteral("Stillstand"),
                {QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Bezeichnung")}))
    , m_first(createDateField("dtpDowntimeFirst", QStringLiteral("Erster Tag"), QDate()))
    , m_last(createDateField("dtpDowntimeLast", QStringLiteral("Letzter Tag"), QDate()))
    , m_text(new QLineEdit)
    , m_add(button(QStringLiteral("Stillstand &hinzufügen"), "btnDowntimeAdd"))
    , m_remove(button(QStringLiteral("Stillstand &entfernen"), "btnDowntimeRemove")) {
    setObjectName(QStringLiteral("dlgMachines"));
    setWindowTitle(QStringLiteral("Maschinen"));
    setAccessibleName(windowTitle());

    m_machines->setMinimumHeight(140);
    m_downtimes->setMinimumHeight(90);
    // A new machine refills the lower half of the dialog, while a new downtime affects only which
    // controls are enabled.
    connect(m_machines, &QTableWidget::itemSelectionChanged, this, &MachinesDialog::showMachine);
    connect(m_downtimes, &QTableWidget::itemSelectionChanged, this, &MachinesDialog::updateButtons);

    m_capacity->setObjectName(QStringLiteral("spnCapacity"));
    m_capacity->setAccessibleName(QStringLiteral("Aufträge zugleich"));
    // At least 1: a machine that takes no orders for some time is described by a downtime, not by
    // a capacity of 0.
    m_capacity->setRange(1, MachineSettings::MaxCapacity);
    // One step per value the user settles on, not per digit typed.
    m_capacity->setKeyboardTracking(false);
    connect(m_capacity, &QSpinBox::valueChanged, this, &MachinesDialog::changeCapacity);

    m_text->setObjectName(QStringLiteral("edtDowntimeText"));
    m_text->setAccessibleName(QStringLiteral("Bezeichnung"));
    // The same limit the calendar settings name for closure texts, applied while typing.
    m_text->setMaxLength(CalendarSettings::MaxClosureTextLength);
    m_text->setPlaceholderText(QStringLiteral("Wartung"));
    connect(m_add, &QPushButton::clicked, this, &MachinesDialog::addDowntime);
    connect(m_remove, &QPushButton::clicked, this, &MachinesDialog::removeDowntime);

    auto* capacity = new QFormLayout;
    auto* capacityCaption = new QLabel(QStringLiteral("&Aufträge zugleich:"));
    capacityCaption->setBuddy(m_capacity);
    capacity->addRow(capacityCaption, m_capacity);

    auto* fields = new QGridLayout;
    const QList<std::pair<QString, QWidget*>> captions{{QStringLiteral("&Von:"), m_first},
                                                       {QStringLiteral("&Bis:"), m_last},
                                                       {QStringLiteral("Be&zeichnung:"), m_text}};
    // Caption and field take turns in one row: the captions land in columns 0, 2 and 4, the fields
    // in 1, 3 and 5. Column 5, the description, gets the spare width below.
    int column = 0;
    for (const auto& [text, field] : captions) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        fields->addWidget(label, 0, column++);
        fields->addWidget(field, 0, column++);
    }
    fields->setColumnStretch(5, 1);
    auto* downtimeButtons = new QHBoxLayout;
    downtimeButtons->addStretch(1);
    downtimeButtons->addWidget(m_add);
    downtimeButtons->addWidget(m_remove);

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    close->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    // The Close button has the reject role, so it arrives as rejected(). There is nothing to
    // confirm or discard, as changes were sent out when they were made.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_machines, 1);
    layout->addLayout(capacity);
    layout->addWidget(new QLabel(QStringLiteral("Stillstand der Maschine:")));
    layout->addWidget(m_downtimes, 1);
    layout->addLayout(fields);
    layout->addLayout(downtimeButtons);
    layout->addWidget(close);
    resize(560, 480);
    // No machine is listed yet, so this disables the fields and buttons until showSettings() has
    // selected one.
    updateButtons();
}

// Both ends get the same day, so the downtime first suggested lasts one day.
void MachinesDialog::setSuggestedDate(QDate date) {
    m_first->setDate(date);
    m_last->setDate(date);
}

void MachinesDialog::setEditable(bool editable) {
    m_editable = editable;
    updateButtons();
}

// The name in column 0 of the selected row, or an empty string when no machine is selected; the
// other methods take the empty string as "nothing to do".
QString MachinesDialog::selectedGroup() const {
    const QList<QTableWidgetItem*> selected = m_machines->selectedItems();
    return selected.isEmpty() ? QString() : m_machines->item(selected.first()->row(), 0)->text();
}

void MachinesDialog::showSettings(const CalendarSettings& settings, const QStringList& groups) {
    // Read before the rows are rebuilt, so the same machine can be selected again afterwards.
    const QString selected = selectedGroup();
    m_shown = settings;
    m_groups = groups;
    // Machines set and downtimes given for groups without orders now, too.
    const auto list = [&](const QString& group) {
        // Searches m_groups while it grows, so a group found in several settings is added once:
        // with Saw given and a capacity and two downtimes for Lathe, the rows are Saw and Lathe.
        const bool listed = std::any_of(m_groups.begin(), m_groups.end(), [&](const QString& each) {
            return sameGroup(each, group);
        });
        if (!listed)
            m_groups.append(group);
    };
    for (const MachineSettings& machine : settings.machines)
        list(machine.group);
    for (const Closure& closure : settings.closures) {
        if (closure.isDowntime())
            list(closure.group);
    }
    // Otherwise selecting a row would call showMachine() on its own; it is called once at the end
    // instead, when the table is complete. The blocker holds until the method returns.
    const QSignalBlocker blocker(m_machines);
    m_machines->setRowCount(static_cast<int>(m_groups.size()));
    // The first machine is selected unless the former one is found below; -1 stands for an empty
    // list.
    int selectRow = m_groups.isEmpty() ? -1 : 0;
    for (int row = 0; row < static_cast<int>(m_groups.size()); ++row) {
        const MachineSettings machine = settings.machine(m_groups[row]);
        // The table owns its items, and setItem() deletes the one it replaces, so refilling leaks
        // nothing.
        m_machines->setItem(row, 0, new QTableWidgetItem(m_groups[row]));
        m_machines->setItem(row, 1, new QTableWidgetItem(QString::number(machine.capacity)));
        m_machines->setItem(
            row, 2,
            new QTableWidgetItem(downtimeText(downtimesOf(settings, m_groups[row]).size())));
        if (m_groups[row] == selected)
            selectRow = row;
    }
    if (selectRow >= 0)
        m_machines->selectRow(selectRow);
    showMachine();
}

void MachinesDialog::showMachine() {
    const MachineSettings machine = m_shown.machine(selectedGroup());
    {
        // Without this, showing another machine's capacity would reach changeCapacity() as if the
        // user had entered it.
        const QSignalBlocker blocker(m_capacity);
        m_capacity->setValue(machine.capacity);
    }
    // What is kept is the row number, not the downtime: after the middle one of three is removed,
    // row 1 stands for the former third.
    const int selected =
        m_downtimes->selectedItems().isEmpty() ? -1 : m_downtimes->selectedItems().first()->row();
    const QList<qsizetype> downtimes = downtimesOf(m_shown, selectedGroup());
    const QSignalBlocker blocker(m_downtimes);
    m_downtimes->setRowCount(static_cast<int>(downtimes.size()));
    for (int row = 0; row < static_cast<int>(downtimes.size()); ++row) {
        const Closure& downtime = m_shown.closures[downtimes[row]];
        m_downtimes->setItem(row, 0, new QTableWidgetItem(dateText(downtime.first)));
        m_downtimes->setItem(row, 1, new QTableWidgetItem(dateText(downtime.last)));
        m_downtimes->setItem(row, 2, new QTableWidgetItem(downtime.text));
    }
    // The new list can be shorter than the old one, so the remembered row may no longer exist.
    if (selected >= 0 && selected < m_downtimes->rowCount())
        m_downtimes->selectRow(selected);
    // Needed because the blocked table did not report its new selection.
    updateButtons();
}

void MachinesDialog::changeCapacity(int capacity) {
    const QString group = selectedGroup();
    if (group.isEmpty() || !m_editable)
        return;
    // Works on a copy, so m_shown stays what the owner last showed. If the change is refused, the
    // next showSettings() puts the old number back into the box.
    CalendarSettings changed = m_shown;
    MachineSettings machine = changed.machine(group);
    // The value already shown makes no step, so the history gets no entry that changes nothing.
    if (machine.capacity == capacity)
        return;
    machine.capacity = capacity;
    // machine() handed out a separate object, so the new capacity has to be written back into the
    // settings.
    changed.setMachine(machine);
    // MachineActions answers within this call by showing the settings again, which overwrites
    // m_shown. What is sent must therefore be the local copy and not a reference into m_shown.
    Q_EMIT changeRequested(changed, capacityName());
}

void MachinesDialog::addDowntime() {
    const QString group = selectedGroup();
    if (group.isEmpty())
        return;
    // A closure of the group alone: the days its rows shade, as the
    // calendar's closures of a group are.
    CalendarSettings changed = m_shown;
    // Appended at the end, so the indices of the earlier closures stay the same. The text is
    // cleaned before it enters the settings.
    changed.closures.append(
        {m_first->date(), m_last->date(), cleanClosureText(m_text->text()), group});
    Q_EMIT changeRequested(changed, addDowntimeName());
}

void MachinesDialog::removeDowntime() {
    const QString group = selectedGroup();
    const QList<QTableWidgetItem*> selected = m_downtimes->selectedItems();
    if (group.isEmpty() || selected.isEmpty())
        return;
    CalendarSettings changed = m_shown;
    // Translates the table's row into a position among all closures, in the same order
    // showMachine() used to fill the rows. With Saw's downtimes at 1 and 3, row 1 removes closure
    // 3 and leaves holidays and other machines' downtimes alone.
    const QList<qsizetype> downtimes = downtimesOf(changed, group);
    const int row = selected.first()->row();
    // Guards the access below in case the table holds more rows than the settings have downtimes.
    if (row >= downtimes.size())
        return;
    changed.closures.removeAt(downtimes[row]);
    Q_EMIT changeRequested(changed, removeDowntimeName());
}

// Has to be called whenever the selection or m_editable changes. Without the right to edit, the
// tables stay usable for reading while the inputs are off; removing also needs a selected
// downtime.
void MachinesDialog::updateButtons() {
    const bool machine = !selectedGroup().isEmpty();
    m_capacity->setEnabled(m_editable && machine);
    m_add->setEnabled(m_editable && machine);
    m_remove->setEnabled(m_editable && machine && !m_downtimes->selectedItems().isEmpty());
    for (QWidget* field : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_last),
                           static_cast<QWidget*>(m_text)})
        field->setEnabled(m_editable && machine);
}

} // namespace korvelund
