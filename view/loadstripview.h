#pragma once

#include "captiontexts.h"

#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace korvelund {

class PlanGrid;

// Each machine's load under the plan grid: one line per group (see
// drawing/loadstrip.h), its days under the grid's day columns, scrolled with
// them, its names under the label column. It follows every change of the
// plan at once and grows or shrinks with the number of groups. A click on a
// day with orders puts the grid's cursor on the topmost order of that group
// running then; pointing at a day names the group, the day, its orders
// against the capacity and the machine's downtime. Hidden, it takes no room.
class LoadStripView : public QWidget {
    Q_OBJECT
public:
    explicit LoadStripView(PlanGrid& grid, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The group line and day column under a point of the strip; -1 for
    // either where there is none.
    int groupAt(const QPoint& position) const;
    int columnAt(const QPoint& position) const;
    // The strip's text for a point (empty where it says nothing).
    QString toolTipAt(const QPoint& position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the grid's day cells start and end, in the strip's coordinates.
    int daysLeft() const;
    int daysRight() const;
    void planChanged();

    // What a line shows, to repaint only when it changed.
    struct LineLook {
        QString name;
        int capacity = 0;
        int overloadedDays = 0;
        std::vector<std::uint8_t> counts;
        std::vector<bool> downtime;
        bool operator==(const LineLook&) const = default;
    };

    PlanGrid& m_grid;
    CaptionTexts m_captions;
    int m_lines = -1; // group lines at the last layout
    std::vector<LineLook> m_shown;
};

} // namespace korvelund
