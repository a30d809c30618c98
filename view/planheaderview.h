#pragma once

#include <QHeaderView>

namespace korvelund {

// The fixed row (horizontal) or the label column (vertical) of the plan grid.
// Fixed cells get the same bar and today's marker as day cells. The fixed
// row also marks where each month begins and names it, so the timeline can
// be read without pointing at it.
class PlanHeaderView : public QHeaderView {
    Q_OBJECT
public:
    using QHeaderView::QHeaderView;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintMonths(QPainter& painter) const;
};

} // namespace korvelund
