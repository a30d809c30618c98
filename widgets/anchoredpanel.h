#pragma once

#include <QFrame>
#include <QList>
#include <QRect>

namespace korvelund {

// A panel whose children keep the positions they were designed at, some of
// them anchored to its right edge, and which stays usable when it is narrower
// than designed or its texts are wider than designed:
// - left-anchored children sit in columns (children with the same design
//   left); a column moves right only when a wider child left of it needs the
//   room, so every text fits;
// - right-anchored children keep their distance to the right edge, at their
//   design width, or wider where their text needs it and the room is there;
//   where they
//   would meet the left columns they first get narrower (down to their
//   minimum size hint: a button then wraps its caption), then elastic fields
//   give up their extra width, and when even that is not enough they move
//   into a row of their own below the columns and the panel grows.
class AnchoredPanel : public QFrame {
    Q_OBJECT
public:
    enum class Anchor {
        Left,        // at its design position; as wide as its text needs
        LeftElastic, // as Left, may give up width down to its design width
        Right,       // follows the right edge; may get narrower
    };

    AnchoredPanel(int designWidth, int height, QWidget* parent = nullptr);

    // Places a child at its design position.
    void place(QWidget* child, int left, int top, int width, int height,
               Anchor anchor = Anchor::Left);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Item {
        QWidget* widget;
        QRect design;
        Anchor anchor;
    };
    struct Arrangement {
        QList<QRect> rects; // one per item, in the order of m_items
        int height = 0;
    };

    Arrangement arrange(int width) const;
    // The left columns with the given widths of the elastic children; returns
    // the right edge of the widest column.
    int arrangeLeft(const QList<int>& widths, QList<QRect>& rects) const;
    void arrangeRight(int rightEdge, int top, int height, int room, QList<QRect>& rects) const;
    QSize textSize(const Item& item) const;
    int preferredWidth(const Item& item) const;
    int minimumWidth(const Item& item) const;
    int rightGroupWidth(bool minimum) const;
    int rightMargin() const;
    void applyArrangement();

    int m_designWidth;
    int m_designHeight;
    QList<Item> m_items;
};

} // namespace korvelund
