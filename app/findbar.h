#pragma once

#include <QFrame>

class QLineEdit;

namespace korvelund {

class PlanGrid;
class PlanStore;
class StatusLine;

// "Auftrag suchen": a small bar over the top right corner of the plan. A
// part of an order's name or group and Enter put the cursor on the first day
// of the next order that matches (below the cursor row, then from the top)
// and show its bar whole where it fits, else its start, never under this
// bar; F3 does the same from anywhere in the window; Escape closes the bar.
// The bar says how many orders match ("3 Treffer"), or "Kein Auftrag
// gefunden", never in a message box; a screen reader hears it as a status
// that changed.
class FindBar : public QFrame {
    Q_OBJECT
public:
    FindBar(PlanGrid& grid, const PlanStore& store);

    // Shows the bar with the focus in its field, the last text selected.
    void open();
    // Goes to the next match of the field's text (opens the bar when there
    // is no text yet).
    void findNext();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    // Scrolls the days first..last of `row` into view, clear of this bar.
    void showBar(int row, int first, int last);

    PlanGrid& m_grid;
    const PlanStore& m_store;
    QLineEdit* m_field;
    StatusLine* m_status;
};

} // namespace korvelund
