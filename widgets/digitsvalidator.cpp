/*
 * Accepts a text made only of the characters 0 to 9 and refuses any other, never answering
 * Intermediate.
 */
#include "digitsvalidator.h"

#include <algorithm>

namespace korvelund {

QValidator::State DigitsValidator::validate(QString& input, int&) const {
    const bool digitsOnly =
        std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digitsOnly ? Acceptable : Invalid;
}

} // namespace korvelund
