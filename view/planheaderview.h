#pragma once

#include "captiontexts.h"
#include "labelimages.h"

#include <QDate>
#include <QHeaderView>

namespace korvelund {

class LabelWidths;
class PlanPicture;

// The fixed row (horizontal) or the label column (vertical) of the plan grid.
// The fixed row names each month and marks where it begins, and with the
// calendar shown also week numbers, day numbers and weekday letters; the
// label column shows the labels and the count of clashing days. Both carry
// today's marker where it falls on them. They paint from the grid's
// picture of the plan, reading "today" once per paint; each label cell is
// laid out once and then copied (LabelImages).
class PlanHeaderView : public QHeaderView {
    Q_OBJECT
public:
    PlanHeaderView(Qt::Orientation orientation, const PlanPicture& picture,
                   QWidget* parent = nullptr);

    // Runs the item layout that a change of the model put off, now.
    void layOutNow() { executeDelayedItemsLayout(); }
    // The date row lays itself out only when its days changed in number:
    // rows moved, came or went (a sort, a delete, an undo) change no day,
    // and Qt's layout would repaint the whole row for them.
    void doItemsLayout() override;
    // The grid's measured label widths (not owned); null: none.
    void setLabelWidths(const LabelWidths* widths) { m_labelWidths = widths; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    // Nothing in the date row shows the cursor or the selection: Qt would
    // repaint the days of the cursor's column at each move (also when a
    // delete moves it).
    void currentChanged(const QModelIndex& current, const QModelIndex& old) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    void paintDays(QPainter& painter, const QRect& area, QDate today) const;

    const PlanPicture& m_picture;
    QDate m_today; // read at the start of each paint
    mutable LabelImages m_labelImages;
    mutable CaptionTexts m_captions;
    int m_laidOutDays = -1; // the days at the date row's last layout
    const LabelWidths* m_labelWidths = nullptr;
};

} // namespace korvelund
