#include "anchoredpanel.h"

#include "wrappingbutton.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <climits>
#include <map>

namespace korvelund {

namespace {

// Least room between two columns that a wider text pushed apart, and between
// the left columns and the right-anchored group.
constexpr int ColumnGap = 8;
constexpr int GroupGap = 8;
// Room above the right-anchored group when it sits in a row of its own.
constexpr int RowGap = 4;

} // namespace

AnchoredPanel::AnchoredPanel(int designWidth, int height, QWidget* parent)
    : QFrame(parent)
    , m_designWidth(designWidth)
    , m_designHeight(height) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedHeight(height);
}

void AnchoredPanel::place(QWidget* child, int left, int top, int width, int height, Anchor anchor) {
    child->setParent(this);
    child->setGeometry(left, top, width, height);
    m_items.append({child, QRect(left, top, width, height), anchor});
    updateGeometry();
    // A panel still being built is arranged when it is shown and resized:
    // arranging it again at each of its places asked every control before
    // for its size each time (4 % of a start's instructions).
    if (isVisible())
        applyArrangement();
}

QSize AnchoredPanel::textSize(const Item& item) const {
    // A label needs its whole text; an elastic field asks for the room of the
    // text it expects; a date or a list entry needs at least its minimum;
    // anything else keeps its design size.
    if (item.anchor == Anchor::LeftElastic || qobject_cast<QLabel*>(item.widget))
        return item.widget->sizeHint();
    if (qobject_cast<QAbstractSpinBox*>(item.widget) || qobject_cast<QComboBox*>(item.widget))
        return item.widget->minimumSizeHint();
    return item.design.size();
}

int AnchoredPanel::preferredWidth(const Item& item) const {
    if (item.anchor == Anchor::Right)
        return item.design.width();
    return std::max(item.design.width(), textSize(item).width());
}

int AnchoredPanel::minimumWidth(const Item& item) const {
    switch (item.anchor) {
    case Anchor::Left:
        return preferredWidth(item);
    case Anchor::LeftElastic:
        return item.design.width();
    case Anchor::Right:
        return std::clamp(item.widget->minimumSizeHint().width(), 1, item.design.width());
    }
    return item.design.width();
}

int AnchoredPanel::rightMargin() const {
    int right = 0;
    for (const Item& item : m_items)
        if (item.anchor == Anchor::Right)
            right = std::max(right, item.design.x() + item.design.width());
    return right == 0 ? 0 : m_designWidth - right;
}

int AnchoredPanel::rightGroupWidth(bool minimum) const {
    int total = 0;
    int previousRight = INT_MIN;
    for (const Item& item : m_items) {
        if (item.anchor != Anchor::Right)
            continue;
        total += minimum ? minimumWidth(item) : preferredWidth(item);
        if (previousRight != INT_MIN)
            total += std::max(0, item.design.x() - previousRight);
        previousRight = item.design.x() + item.design.width();
    }
    return total;
}

int AnchoredPanel::arrangeLeft(const QList<int>& widths, QList<QRect>& rects) const {
    // Columns: the left-anchored children that share a design left.
    std::map<int, QList<qsizetype>> columns;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].anchor != Anchor::Right)
            columns[m_items[i].design.x()].append(i);

    // A column keeps its design left unless a child left of one of its
    // children, in the same rows, grew into it: then it keeps the design gap
    // to that child, but at most ColumnGap.
    QList<qsizetype> placed;
    int right = 0;
    for (auto& [left, members] : columns) {
        std::sort(members.begin(), members.end(), [this](qsizetype a, qsizetype b) {
            return m_items[a].design.y() < m_items[b].design.y();
        });
        int x = left;
        for (qsizetype member : members) {
            const QRect& design = m_items[member].design;
            for (qsizetype other : placed) {
                const QRect& otherDesign = m_items[other].design;
                const bool sameRows = otherDesign.y() < design.y() + design.height() &&
                                      design.y() < otherDesign.y() + otherDesign.height();
                if (!sameRows)
                    continue;
                const int designGap = std::max(0, left - (otherDesign.x() + otherDesign.width()));
                x = std::max(x, rects[other].x() + rects[other].width() +
                                    std::min(designGap, ColumnGap));
            }
        }
        for (qsizetype m = 0; m < members.size(); ++m) {
            const Item& item = m_items[members[m]];
            // A label grows where its text needs it, never into the child
            // below it; controls keep their design height.
            const int below = m + 1 < members.size() ? m_items[members[m + 1]].design.y() : INT_MAX;
            const int height =
                qobject_cast<QLabel*>(item.widget)
                    ? std::max(item.design.height(),
                               std::min(textSize(item).height(), below - item.design.y()))
                    : item.design.height();
            rects[members[m]] = QRect(x, item.design.y(), widths[members[m]], height);
            right = std::max(right, x + widths[members[m]]);
        }
        placed.append(members);
    }
    return right;
}

void AnchoredPanel::arrangeRight(int rightEdge, int top, int height, int room,
                                 QList<QRect>& rects) const {
    const int preferred = rightGroupWidth(false);
    const int minimum = rightGroupWidth(true);
    // With room to spare, a button wider than designed shows its caption
    // on one line.
    int comfortable = preferred;
    for (const Item& item : m_items)
        if (item.anchor == Anchor::Right)
            comfortable += std::max(0, item.widget->sizeHint().width() - item.design.width());
    const bool roomy = room >= comfortable;
    QList<qsizetype> group;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].anchor == Anchor::Right)
            group.append(i);
    // From the right edge leftwards, with the design gaps between them.
    int right = rightEdge;
    for (qsizetype g = group.size() - 1; g >= 0; --g) {
        const Item& item = m_items[group[g]];
        const int most = preferredWidth(item);
        const int least = minimumWidth(item);
        int width = roomy ? std::max(most, item.widget->sizeHint().width()) : most;
        if (room < preferred)
            width = room <= minimum ? least
                                    : least + (most - least) * (room - minimum) /
                                                  std::max(1, preferred - minimum);
        const int y = top < 0 ? item.design.y() : top;
        const int h = height < 0 ? item.design.height() : height;
        rects[group[g]] = QRect(right - width, y, width, h);
        if (g > 0) {
            const Item& previous = m_items[group[g - 1]];
            right -= width +
                     std::max(0, item.design.x() - (previous.design.x() + previous.design.width()));
        }
    }
}

AnchoredPanel::Arrangement AnchoredPanel::arrange(int width) const {
    Arrangement result;
    result.rects.resize(m_items.size());
    if (m_items.isEmpty()) {
        result.height = m_designHeight;
        return result;
    }

    QList<int> preferred;
    QList<int> least;
    int slack = 0;
    for (const Item& item : m_items) {
        preferred.append(preferredWidth(item));
        least.append(minimumWidth(item));
        if (item.anchor == Anchor::LeftElastic)
            slack += preferred.last() - least.last();
    }
    // The widths of the left children that keep their columns within
    // `limit`: elastic ones give up width evenly, only as much as needed.
    auto fitLeft = [&](int limit) {
        QList<QRect> scratch(m_items.size());
        if (slack == 0 || arrangeLeft(preferred, scratch) <= limit)
            return preferred;
        if (arrangeLeft(least, scratch) > limit)
            return least;
        auto shrunk = [&](int given) {
            QList<int> widths = preferred;
            for (qsizetype i = 0; i < m_items.size(); ++i)
                if (m_items[i].anchor == Anchor::LeftElastic)
                    widths[i] -= (preferred[i] - least[i]) * given / slack;
            return widths;
        };
        int low = 0;
        int high = slack;
        while (low < high) {
            const int mid = (low + high) / 2;
            if (arrangeLeft(shrunk(mid), scratch) <= limit)
                high = mid;
            else
                low = mid + 1;
        }
        return shrunk(low);
    };

    const int rightEdge = width - rightMargin();
    const int minimumGroup = rightGroupWidth(true);
    int bottom = 0;
    int designBottom = 0;
    for (const Item& item : m_items)
        designBottom = std::max(designBottom, item.design.y() + item.design.height());
    const int bottomMargin = std::max(2, m_designHeight - designBottom);

    const int left = arrangeLeft(fitLeft(rightEdge - GroupGap - minimumGroup), result.rects);
    if (minimumGroup == 0 || rightEdge - GroupGap - left >= minimumGroup) {
        arrangeRight(rightEdge, -1, -1, rightEdge - GroupGap - left, result.rects);
        result.height = m_designHeight;
        return result;
    }

    // The right group moves into a row of its own, as high as its children
    // need at their widths there (at most their design height).
    arrangeLeft(fitLeft(rightEdge), result.rects);
    int designLeft = INT_MAX;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].anchor == Anchor::Right)
            continue;
        bottom = std::max(bottom, result.rects[i].y() + result.rects[i].height());
        designLeft = std::min(designLeft, m_items[i].design.x());
    }
    arrangeRight(rightEdge, 0, -1, rightEdge - designLeft, result.rects);
    int rowHeight = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.anchor != Anchor::Right)
            continue;
        const auto* button = qobject_cast<const WrappingButton*>(item.widget);
        const int needed = button ? button->captionHeight(result.rects[i].width())
                                  : item.widget->sizeHint().height();
        rowHeight = std::max(rowHeight, std::min(item.design.height(), needed));
    }
    const int rowTop = bottom + RowGap;
    arrangeRight(rightEdge, rowTop, rowHeight, rightEdge - designLeft, result.rects);
    result.height = rowTop + rowHeight + bottomMargin;
    return result;
}

QSize AnchoredPanel::sizeHint() const {
    return {m_designWidth, m_designHeight};
}

QSize AnchoredPanel::minimumSizeHint() const {
    QList<int> least;
    int designLeft = 0;
    for (const Item& item : m_items) {
        least.append(minimumWidth(item));
        if (item.anchor != Anchor::Right)
            designLeft = designLeft == 0 ? item.design.x() : std::min(designLeft, item.design.x());
    }
    QList<QRect> scratch(m_items.size());
    const int left = arrangeLeft(least, scratch);
    const int width =
        std::max(left, designLeft + rightGroupWidth(true)) + std::max(rightMargin(), designLeft);
    return {width, m_designHeight};
}

void AnchoredPanel::applyArrangement() {
    const Arrangement arrangement = arrange(width());
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items[i].widget->setGeometry(arrangement.rects[i]);
    // The height follows the width alone, so this settles at once.
    if (arrangement.height != height())
        setFixedHeight(arrangement.height);
}

void AnchoredPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    applyArrangement();
}

bool AnchoredPanel::event(QEvent* event) {
    const bool result = QFrame::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Show:
        updateGeometry();
        applyArrangement();
        break;
    default:
        break;
    }
    return result;
}

} // namespace korvelund
