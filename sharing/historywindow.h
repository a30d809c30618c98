#pragma once

#include "dailycopies.h"
#include "historyentry.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace korvelund {

class PlanCommand;
class PlanStore;
class ServerPlanStore;
class SharedPlan;
class UserMessages;

// "Verlauf…": who changed what. For a shared plan the server's record of
// changes (the calendar's among them), newest first, filtered by row or
// user, a restore named with the state it brought back; for the local files
// the copies of the last 30 days, each with what changed on its day (orders,
// the calendar, and a restore named as "wiederhergestellt (Stand vom …)").
// "Wiederherstellen" puts the chosen state back (an entry's old rows or
// calendar, or a copy's row or whole plan with its calendar) as one new step
// of the window's history, through `run`. Named "dlgHistory"; deletes itself.
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    // Runs a command as one step of the window's history and shows its outcome.
    using RunCommand = std::function<void(PlanCommand&)>;

    HistoryWindow(SharedPlan& shared, RunCommand run, UserMessages& messages,
                  QWidget* parent = nullptr);
    HistoryWindow(const PlanStore& store, RunCommand run, UserMessages& messages,
                  QWidget* parent = nullptr);

    // Reads the list again with the filter as set.
    void refresh();

private:
    void build(const QString& rowSpecial, bool userFilter);
    void showServerHistory();
    void showDailyCopies();
    // What changed on the day of copy `index`: up to the next copy, or to
    // the plan as it is now for the newest.
    QString changesOfDay(int index, const QList<CopiedPlan>& plans) const;
    void restoreChosen();
    void restoreServerEntry(const HistoryEntry& entry);
    void restoreCopy(const DailyCopy& copy);

    SharedPlan* m_shared = nullptr;
    ServerPlanStore* m_server = nullptr;
    const PlanStore* m_store = nullptr;
    RunCommand m_run;
    UserMessages& m_messages;
    QList<HistoryEntry> m_entries;
    QList<DailyCopy> m_copies;
    QSpinBox* m_row = nullptr;
    QLineEdit* m_user = nullptr;
    QTableWidget* m_list = nullptr;
    QLabel* m_state = nullptr;
    QPushButton* m_restore = nullptr;
};

} // namespace korvelund
