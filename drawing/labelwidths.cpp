#include "labelwidths.h"

#include "boundedtext.h"
#include "planpainter.h"

#include <QFontMetrics>
#include <QPaintDevice>

namespace korvelund {

namespace {

// More labels than a plan holds in every version an afternoon's edits make.
constexpr qsizetype MaxWidths = 2000;

} // namespace

int LabelWidths::of(const QByteArray& label, int characters, const QFont& font,
                    const QPaintDevice& device, int bound) {
    const int dpi = device.logicalDpiY();
    if (font != m_font || dpi != m_dpi || characters != m_characters ||
        m_widths.size() >= MaxWidths) {
        m_widths.clear();
        m_font = font;
        m_dpi = dpi;
        m_characters = characters;
    }
    // A character takes at most four bytes: the rest of a label never counts.
    const QByteArray shown = label.left(qsizetype(characters) * 4);
    const auto found = m_widths.constFind(shown);
    if (found != m_widths.constEnd() && (found->whole || found->width > bound))
        return found->width;
    const BoundedWidth measured =
        boundedWidth(QFontMetrics(font, &device), visibleLabelText(shown, characters - 1), bound);
    m_widths.insert(shown, {measured.width, measured.whole});
    return measured.width;
}

int LabelWidths::wholeWidth(const QByteArray& label, const QFont& font, int dpi) const {
    // Fewer bytes than characters measured: every character was measured.
    if (dpi != m_dpi || label.size() >= m_characters || font != m_font)
        return -1;
    const auto found = m_widths.constFind(label);
    return found != m_widths.constEnd() && found->whole ? found->width : -1;
}

} // namespace korvelund
