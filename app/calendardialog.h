#pragma once

#include "calendarsettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvelund {

class DateField;

// "Kalender": the state whose public holidays count, or none, the weekdays
// worked, whether durations count working days ("Dauer in Arbeitstagen"),
// and the list of the workshop's closures (and of a group's downtimes) with
// fields to add, change and remove one. The dialog keeps nothing itself:
// each change asks for the calendar it would make (changeRequested); the
// owner runs it as a step and shows the calendar as it then is
// (showSettings).
class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalendarDialog(QWidget* parent = nullptr);

    // Shows `settings`; the selected closure stays selected where it can.
    void showSettings(const CalendarSettings& settings);
    // The day the fields offer for a new closure.
    void setSuggestedDate(QDate date);
    // The plan's groups, offered for a downtime.
    void setGroups(const QStringList& groups);
    // Off: the calendar is only shown (another window holds the plan, the
    // server is away).
    void setEditable(bool editable);

Q_SIGNALS:
    void changeRequested(const korvelund::CalendarSettings& settings, const QString& stepName);

private:
    void onStateChosen();
    void onWeekdaysChosen();
    void onWorkingDaysChosen();
    void onClosureSelected();
    void addClosure();
    void changeClosure();
    void removeClosure();
    Closure closureOfFields() const;
    int selectedClosure() const;
    void updateButtons();

    CalendarSettings m_shown;
    bool m_editable = true;
    QComboBox* m_state;
    QList<QCheckBox*> m_weekdays; // Monday first
    QCheckBox* m_workingDays;
    QTableWidget* m_closures;
    DateField* m_first;
    DateField* m_last;
    QLineEdit* m_text;
    QComboBox* m_group;
    QPushButton* m_add;
    QPushButton* m_change;
    QPushButton* m_remove;
};

} // namespace korvelund
