/*
 * Lays out children by design coordinates; place records a right margin for anchored ones, and
 * each resize moves them to restore it.
 */
#include "anchoredpanel.h"

#include <QResizeEvent>

namespace korvelund {

AnchoredPanel::AnchoredPanel(int designWidth, int height, QWidget* parent)
    : QFrame(parent)
    , m_designWidth(designWidth) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedHeight(height);
}

void AnchoredPanel::place(QWidget* child, int left, int top, int width, int height,
                          bool anchorRight) {
    child->setParent(this);
    child->setGeometry(left, top, width, height);
    // Example: in a design width of 800, a child at 700 that is 80 wide has a margin of 20. At a
    // panel width of 1000 it moves to 1000 - 20 - 80 = 900.
    if (anchorRight)
        m_anchors.append({child, m_designWidth - (left + width)});
}

void AnchoredPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    for (const Anchor& anchor : m_anchors) {
        QWidget* widget = anchor.widget;
        // Uses the child's present width, so one resized since still ends at its margin. The list
        // holds plain pointers: an anchored child must exist for as long as the panel can be
        // resized.
        widget->move(width() - anchor.rightMargin - widget->width(), widget->y());
    }
}

} // namespace korvelund
