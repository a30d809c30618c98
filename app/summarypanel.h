#pragma once

#include "anchoredpanel.h"
#include "sortorderscommand.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvelund {

class UpDownButtons;

// The panel above the plan: the day summaries under the pointer and under
// the cursor, the width of a day column with its arrows, and the four sorts.
// Its controls carry their layout names as object names.
class SummaryPanel : public AnchoredPanel {
    Q_OBJECT
public:
    explicit SummaryPanel(QWidget* parent = nullptr);

    QLineEdit* dayWidthField() const { return edtGridSize; }
    QPushButton* sortButton(SortKey key) const;
    // Its controls in tab order.
    QList<QWidget*> tabOrder() const;

    void showPointerDay(const QString& summary);
    void showCursorDay(const QString& summary);
    // The width field shows `width`; a text that already reads as it (" 12 "
    // for 12) stays. No change of the field's text is told.
    void showDayWidth(int width);
    void setEditingEnabled(bool enabled);

private:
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
};

} // namespace korvelund
