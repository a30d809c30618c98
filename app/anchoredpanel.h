#pragma once

#include <QFrame>
#include <QList>

namespace korvelund {

// A panel whose children sit at fixed positions, some of them anchored to its
// right edge: those keep their distance to the right edge as the window grows.
class AnchoredPanel : public QFrame {
    Q_OBJECT
public:
    AnchoredPanel(int designWidth, int height, QWidget* parent = nullptr);

    // Places a child at its design position; `anchorRight` keeps its distance
    // from the right edge instead of the left one.
    void place(QWidget* child, int left, int top, int width, int height, bool anchorRight = false);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Anchor {
        QWidget* widget;
        int rightMargin;
    };
    int m_designWidth;
    QList<Anchor> m_anchors;
};

} // namespace korvelund
