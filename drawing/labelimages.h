#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSize>

class QPainter;
class QRect;

namespace korvelund {

class PlanClashes;
class PlanTable;
struct PlanLook;
struct PlanPaintSettings;

// The label column's cells on screen, each laid out and drawn at most twice: a
// cell painted a second time is kept as an image of what it shows (the
// label's visible part, its clash count, today's marker, its size) and copied
// at every later paint, also after its row moved (a sort, an undo). Laying out a label's text costs
// more than the rest of the column together. Painters that scale or that
// draw on something other than pixels (a PDF, a printer) draw directly.
class LabelImages {
public:
    // Paints plan row `row`'s label cell into `cell`, as paintLabelColumn does.
    void paint(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
               const PlanLook& look, const PlanClashes& clashes, int row, const QRect& cell);
    // How many cells are kept as images.
    qsizetype keptImages() const;

    struct Key {
        QByteArray shown; // the label's visible bytes, or its bar colour
        int clashDays = 0;
        QSize size;
        bool today = false;
        bool late = false;
        bool operator==(const Key& other) const = default;
    };

private:
    // What every cell depends on besides its own key: when it changes, all
    // kept images go.
    struct Look {
        QFont font;
        QColor fixed;
        QColor fixedText;
        QColor line;
        QColor clashLabel;
        QColor today;
        qreal ratio = 0;
        int dpiX = 0;
        int dpiY = 0;
        bool operator==(const Look& other) const = default;
    };
    Look m_look;
    // A cell seen once has a null image.
    QHash<Key, QImage> m_images;
};

size_t qHash(const LabelImages::Key& key, size_t seed = 0);

// Whether the painter draws on pixels one to one (a raster device, moved at
// most): only then may a kept image or laid out text stand for a fresh drawing.
bool drawsPixelsUnscaled(const QPainter& painter);

} // namespace korvelund
