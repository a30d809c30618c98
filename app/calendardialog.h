#pragma once

#include "calendarsettings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvelund {

class DateField;

// "Kalender": the state whose public holidays count, or none, and the list
// of the workshop's closures with fields to add, change and remove one. The
// dialog keeps nothing itself: each change asks for the calendar it would
// make (changeRequested); the owner runs it as a step and shows the
// calendar as it then is (showSettings).
class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalendarDialog(QWidget* parent = nullptr);

    // Shows `settings`; the selected closure stays selected where it can.
    void showSettings(const CalendarSettings& settings);
    // The day the fields offer for a new closure.
    void setSuggestedDate(QDate date);
    // Off: the calendar is only shown (another window holds the plan, the
    // server is away).
    void setEditable(bool editable);

Q_SIGNALS:
    void changeRequested(const korvelund::CalendarSettings& settings, const QString& stepName);

private:
    void onStateChosen();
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
    QTableWidget* m_closures;
    DateField* m_first;
    DateField* m_last;
    QLineEdit* m_text;
    QPushButton* m_add;
    QPushButton* m_change;
    QPushButton* m_remove;
};

} // namespace korvelund
