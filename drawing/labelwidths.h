#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>

#include <limits>

class QPaintDevice;

namespace korvelund {

// The widths of the labels' first characters in a font, each label measured
// once: fitting the label column after a change then measures only the
// labels it has not seen (laying out 49 labels at every apply cost more than
// the apply itself).
class LabelWidths {
public:
    // The width of `label`'s first `characters` characters in `font` as it
    // shows on `device` (a widget on its screen); when that is wider than
    // `bound`, a width above `bound`, with no more measured than needed to
    // know it.
    int of(const QByteArray& label, int characters, const QFont& font, const QPaintDevice& device,
           int bound = std::numeric_limits<int>::max());
    // The width of the whole of `label` in `font` at `dpi` if it was measured
    // so, else -1 (a label longer than was measured is not known whole).
    int wholeWidth(const QByteArray& label, const QFont& font, int dpi) const;

private:
    QFont m_font;
    int m_dpi = 0;
    int m_characters = 0;
    struct Measured {
        int width = 0;
        bool whole = true; // false: a start's width, above the bound it was measured for
    };
    QHash<QByteArray, Measured> m_widths; // by the bytes that can show
};

} // namespace korvelund
