/*
 * Compares group names by the cheapest means that gives the collation's answer: identical strings
 * first, then plain character codes, and the collator last. Equality and order use different tests
 * for the middle step, because punctuation does no harm to the first but would change the second.
 */
#include "groupnames.h"

#include <algorithm>

namespace korvelund {

namespace {

bool isPrintableAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// Spaces, then digits, then letters: the collation's order too. Punctuation
// is not: the collation puts all of it before the digits.
bool isLettersDigitsSpaces(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
               (u >= u'a' && u <= u'z');
    });
}

} // namespace

bool GroupNames::same(const QString& a, const QString& b) {
    if (a == b)
        return true;
    if (isPrintableAscii(a) && isPrintableAscii(b))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return collator().compare(a, b) == 0;
}

int GroupNames::compare(const QString& a, const QString& b) {
    if (a == b)
        return 0;
    // One character outside this set in either name, such as the hyphen in "M-1", sends both to
    // the collator.
    if (isLettersDigitsSpaces(a) && isLettersDigitsSpaces(b))
        return a.compare(b, Qt::CaseInsensitive);
    return collator().compare(a, b);
}

QCollator& GroupNames::collator() {
    // Made on the first call and kept for the later ones, so an object that meets simple names
    // alone never opens it.
    if (!m_collator) {
        m_collator.emplace();
        m_collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return *m_collator;
}

} // namespace korvelund
