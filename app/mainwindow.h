#pragma once

#include "ordersorting.h"
#include "planscreen.h"

#include <QWidget>

namespace korvelund {

class NewOrderStarter;
class OrderFieldEditing;
class OrderPanel;
class PlanCommand;
class PlanGrid;
class PlanHistory;
class PlanModel;
class PlanStateLine;
class PlanStore;
class StartUp;
class SummaryPanel;
class UserMessages;
class WindowActions;

// The main window: the plan grid between a panel of day summaries, day width
// and sorts above and the order's fields and commands below. It wires the
// controls to slots; each slot builds the command that does the work, runs
// it as one step of the undo history and shows its outcome. Its controls
// carry their layout names as object names.
class MainWindow : public QWidget, public PlanScreen {
    Q_OBJECT
public:
    MainWindow(PlanStore& store, UserMessages& messages, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The shared-plan screens' view of the window.
    QWidget& screenWidget() override { return *this; }
    void followPlan(const PlanSnapshot& plan, const QList<int>* rows) override;
    void reloadPlan() override;
    void setEditingEnabled(bool enabled) override;
    void setLastStepAside() override;
    bool isRestoringStep() const override;

    // A file from outside (the command line, a drop): asks whether to import
    // its orders, as "Aus CSV importieren…" or "Aus iCalendar importieren…" would.
    void offerImport(const QString& path);

Q_SIGNALS:
    // The start-up sequence has run (it runs when the window is first shown).
    void startUpFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void showOrderAt(int column, int row);
    void moveRow(int fromRow, int toRow);
    void setDayWidth();
    void addOrder();
    void deleteOrder();
    void sortBy(SortKey key);
    void showAbout();
    void undo();
    void redo();

private:
    void connectControls();
    // Runs the start-up sequence once, when the window is first shown or painted.
    void startUpOnce();
    // The fields and the cursor summary show the order and day at the cursor.
    void showCursorOrder();
    // After an undo, a redo or a reload: the fields, the width field and the
    // label column show the plan as it is now.
    void showRestoredPlan();

    SummaryPanel* m_summaryPanel;
    PlanGrid* m_grid;
    PlanStateLine* m_stateLine;
    OrderPanel* m_orderPanel;

    PlanStore& m_store;
    UserMessages& m_messages;
    PlanModel* m_model;
    PlanHistory* m_history;
    WindowActions* m_actions = nullptr;
    NewOrderStarter* m_newOrder = nullptr;
    OrderFieldEditing* m_fieldEditing = nullptr;
    StartUp* m_startUp = nullptr;
    bool m_firstPaint = true;
};

} // namespace korvelund
