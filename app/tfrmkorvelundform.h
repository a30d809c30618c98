#pragma once

#include "orderfields.h"
#include "usermessages.h"

#include <QDate>
#include <QWidget>

#include <exception>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvelund {

class AnchoredPanel;
class OrderColorBox;
class PlanGrid;
class PlanModel;
class PlanStore;
class PlanTable;
class UpDownButtons;
class UserMessages;

// The main window: the plan grid between a top panel (day summaries, day
// width, sorts) and a bottom panel (the order's fields and commands). It
// wires controls to handlers; the work itself is done by the plan store and
// the editing commands. A handler that fails shows the error's message and
// the window goes on.
class TfrmKorvelundForm : public QWidget {
    Q_OBJECT
public:
    TfrmKorvelundForm(PlanStore& store, UserMessages& messages, QWidget* parent = nullptr);
    ~TfrmKorvelundForm() override;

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

    bool startUpDone() const { return m_startUpDone; }
    PlanModel* planModel() const { return m_model; }

    // Handlers.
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

    void RollStartDate();
    void RemoveOrderRow(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    QList<QWidget*> orderFieldWidgets() const;
    // Runs the exit handler of an order field.
    void leaveOrderField(QWidget* field);
    void runStartUpSequence();
    void seedSampleOrders();

    OrderFields orderFields() const;
    void showOrderFields(const OrderFields& fields);
    // Tells the grid that the plan changed.
    void planChanged();
    void fitLabelColumn(int startWidth);
    void sortOrders(const std::function<void(PlanTable&)>& sort);
    void finishSort(std::exception_ptr failure);
    QDate today() const;

    // Runs a handler; an error it raises is shown, not passed on.
    template <typename Handler> void guarded(Handler&& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            m_messages.showError(QString::fromUtf8(error.what()));
        }
    }

    PlanStore& m_store;
    UserMessages& m_messages;
    PlanModel* m_model;
    bool FirstPaint = true;
    bool m_startUpDone = false;
    bool m_closing = false;
    // The order field that has the focus, or had it when the window was left.
    QWidget* m_fieldBeingEdited = nullptr;
};

} // namespace korvelund
