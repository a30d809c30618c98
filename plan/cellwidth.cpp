/*
 * Reads a cell width from text after trimming characters up to code 32 at both ends; text that is
 * no number leaves `*width` alone, and one beyond int becomes the nearest limit.
 */
#include "cellwidth.h"

#include "decimaltext.h"

#include <limits>

namespace korvelund {

bool parseCellWidthText(const QString& text, int* width) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() < 33)
        --end;
    const QString number = text.mid(begin, end - begin);

    // Blank text is empty by now and fails here.
    if (!isDecimalText(number))
        return false;
    const std::optional<int> value = toDecimalInt(number);
    if (value)
        *width = *value;
    else
        *width = number.startsWith(u'-') ? std::numeric_limits<int>::min()
                                         : std::numeric_limits<int>::max();
    return true;
}

} // namespace korvelund
