/*
 * Derives the current row's colour by flipping bits: 255 becomes 224.
 */
#include "daycelldelegate.h"

namespace korvelund {

QColor DayCellDelegate::currentRowColor(const QColor& background) {
    return QColor(background.red() ^ 31, background.green() ^ 31, background.blue() ^ 31);
}

} // namespace korvelund
