/*
 * Turns typed text into a cell width, trimming it, checking its form and limiting it to the range
 * of int.
 */
#include "cellwidth.h"

#include <QRegularExpression>

#include <limits>

namespace korvelund {

bool parseCellWidthText(const QString& text, int* width) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Below 33 lie the space and the control characters.
    while (begin < end && text.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() < 33)
        --end;
    const QString number = text.mid(begin, end - begin);

    static const QRegularExpression decimal(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!decimal.match(number).hasMatch())
        return false;
    bool ok = false;
    const int value = number.toInt(&ok);
    // Too many digits still succeed: "99999999999" gives the largest int. Only a malformed text
    // returns false, leaving `width` unset.
    if (ok)
        *width = value;
    else
        *width = number.startsWith(u'-') ? std::numeric_limits<int>::min()
                                         : std::numeric_limits<int>::max();
    return true;
}

} // namespace korvelund
