#pragma once

#include "orderfields.h"
#include "planscreen.h"
#include "usermessages.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace korvelund {

class AnchoredPanel;
class FieldExitWatcher;
class OrderColorBox;
class PlanGrid;
class PlanHistory;
class PlanModel;
class PlanStore;
class PlanTable;
class UpDownButtons;
class UserMessages;

// The main window: the plan grid between a top panel (day summaries, day
// width, sorts) and a bottom panel (the order's fields and commands). It
// wires controls to handlers; the work itself is done by the plan model, the
// plan store and the editing commands. Every change of the plan is one step
// of the undo history. A handler that fails shows the error's message and
// the window goes on. Its controls carry their layout names as object names.
class MainWindow : public QWidget, public PlanScreen {
    Q_OBJECT
public:
    MainWindow(PlanStore& store, UserMessages& messages, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The shared-plan screens' view of the window.
    QWidget& screenWidget() override { return *this; }
    void followPlan(const PlanTable& table, QDate baseDate, int cellWidth) override;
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

    // The handlers, named after their control and event; each calls the
    // function that does the work.
private Q_SLOTS:
    void FormPaint();
    void stgClientBeforeSelection(int aCol, int aRow);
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

private:
    void buildLayout();
    void connectHandlers();
    void createActions();
    // The grid's right-click menu; add further actions here.
    QMenu* createGridMenu();
    void showGridMenu(const QPoint& position);
    void chooseSharedPlan();
    QList<QWidget*> orderFieldWidgets() const;

    // The start-up sequence (startup.cpp).
    void runStartUpSequence();
    void seedSampleOrders();

    // What the handlers do.
    void showOrderAt(int col, int row);
    void showDayUnderPointer(const QPoint& position);
    void saveMovedRow(int fromRow, int toRow);
    void applyTypedCellWidth();
    void setCellWidth(int width);
    void addOrderFromFields();
    void applyFieldsToOrder();
    void leaveOrderField(QWidget* field);
    void restoreOrderField(QWidget* field);
    void deleteCurrentOrder();
    void rollPlanToToday();
    void sortOrders(const QString& stepText, const std::function<void(PlanTable&)>& sort);
    void showAboutWindow();
    void showRestoredPlan();

    OrderFields orderFields() const;
    void showOrderFields(const OrderFields& fields);
    void fitLabelColumn(int startWidth);
    QDate today() const;

    // Runs a handler; an error it raises is shown, not passed on.
    template <typename Handler> void guarded(Handler&& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            m_messages.showError(QString::fromUtf8(error.what()));
        }
    }

    // Controls, named as in the layout.
    AnchoredPanel* pnlTop;
    PlanGrid* stgClient;
    AnchoredPanel* pnlButton;
    QLabel* lblShowDate;
    QLineEdit* edtShowDate;
    QLabel* lblShowDateCur;
    QLineEdit* edtShowDateCur;
    QLabel* lblGridSize;
    QLineEdit* edtGridSize;
    UpDownButtons* UpDownGridSize;
    QPushButton* btnSortByStart;
    QPushButton* btnSortByEnd;
    QPushButton* btnSortByDuration;
    QPushButton* btnSortByName;
    QLabel* lblOrderStart;
    QDateEdit* dtpOrderStart;
    QLabel* lblOrderDuration;
    QLineEdit* edtOrderDuration;
    UpDownButtons* udwOrderDuration;
    QLabel* lblOrderName;
    QLineEdit* edtOrderName;
    QLabel* lblOrderColor;
    OrderColorBox* cbxOrderColor;
    QLabel* lblOrderPlace;
    QLineEdit* edtOrderKind;
    QPushButton* btnNewOrder;
    QPushButton* btnDelOrder;
    QPushButton* btnViewInfo;

    PlanStore& m_store;
    UserMessages& m_messages;
    PlanModel* m_model;
    PlanHistory* m_history;
    FieldExitWatcher* m_fieldWatcher = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QList<QAction*> m_exportActions;
    QAction* m_sharedPlanAction = nullptr;
    bool FirstPaint = true;
};

} // namespace korvelund
