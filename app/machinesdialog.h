#pragma once

#include "calendarsettings.h"

#include <QDialog>
#include <QStringList>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace korvelund {

// "Maschinen": every group of the plan (and every machine set before) with
// how many of its orders it runs at once (1 unless set) and the days it
// stands still on its own (the closures of the calendar that name its group,
// shaded in its rows); the selected one's capacity is changed in its field,
// its downtimes added and removed below. The dialog keeps nothing:
// each change asks for the calendar settings it would make
// (changeRequested); the owner runs them as a step and shows the settings
// as they then are (showSettings).
class MachinesDialog : public QDialog {
    Q_OBJECT
public:
    explicit MachinesDialog(QWidget* parent = nullptr);

    // `groups` are the plan's groups, in the load strip's order.
    void showSettings(const CalendarSettings& settings, const QStringList& groups);
    void setSuggestedDate(QDate date);
    // Off: only shown.
    void setEditable(bool editable);

    static QString capacityName() { return QStringLiteral("Kapazität ändern"); }
    static QString addDowntimeName() { return QStringLiteral("Stillstand hinzufügen"); }
    static QString removeDowntimeName() { return QStringLiteral("Stillstand entfernen"); }

Q_SIGNALS:
    void changeRequested(const korvelund::CalendarSettings& settings, const QString& stepName);

private:
    QString selectedGroup() const;
    void showMachine();
    void changeCapacity(int capacity);
    void addDowntime();
    void removeDowntime();
    void updateButtons();

    CalendarSettings m_shown;
    QStringList m_groups;
    bool m_editable = true;
    QTableWidget* m_machines;
    QSpinBox* m_capacity;
    QTableWidget* m_downtimes;
    QDateEdit* m_first;
    QDateEdit* m_last;
    QLineEdit* m_text;
    QPushButton* m_add;
    QPushButton* m_remove;
};

} // namespace korvelund
