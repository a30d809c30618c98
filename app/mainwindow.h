#pragma once

#include "planscreen.h"

#include <QWidget>

namespace korvelund {

class FieldExitWatcher;
class OrderPanel;
class PlanCommand;
class PlanGrid;
class PlanHistory;
class PlanModel;
class PlanStore;
class StartUp;
class SummaryPanel;
class UserMessages;
class WindowActions;

// The main window: the plan grid between a panel of day summaries, day width
// and sorts above and the order's fields and commands below. It wires the
// controls to handlers; each handler builds the command that does the work,
// runs it as one step of the undo history and shows its outcome. Its
// controls carry their layout names as object names.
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

Q_SIGNALS:
    // The start-up sequence has run (it runs when the window is first shown).
    void startUpFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The handlers, named after their control and event.
private Q_SLOTS:
    void FormPaint();
    void stgClientBeforeSelection(int column, int row);
    void stgClientMouseMove(const QPoint& position);
    void stgClientColRowMoved(int fromRow, int toRow);
    void edtGridSizeChange();
    void btnNewOrderClick();
    void edtChangeOrderNameClick();
    void edtOrderKindExit();
    void edtOrderNameExit();
    void edtOrderDurationExit();
    void dtpOrderStartExit();
    void cbxOrderColorExit();
    void btnDelOrderClick();
    void btnSortByStartClick();
    void btnSortByEndClick();
    void btnSortByDurationClick();
    void btnSortByNameClick();
    void btnViewInfoClick();
    void undoClick();
    void redoClick();

private:
    void connectHandlers();
    void sortOrders(PlanCommand&& sort);
    void leaveOrderField(QWidget* field);
    void restoreOrderField(QWidget* field);
    // The fields and the cursor summary show the order and day at the cursor.
    void showCursorOrder();
    void showOrderAt(int column, int row);
    // After an undo, a redo or a reload: the fields, the width field and the
    // label column show the plan as it is now.
    void showRestoredPlan();

    SummaryPanel* pnlTop;
    PlanGrid* stgClient;
    OrderPanel* pnlButton;

    PlanStore& m_store;
    UserMessages& m_messages;
    PlanModel* m_model;
    PlanHistory* m_history;
    WindowActions* m_actions = nullptr;
    FieldExitWatcher* m_fieldWatcher = nullptr;
    StartUp* m_startUp = nullptr;
    bool FirstPaint = true;
};

} // namespace korvelund
