#include "groupnames.h"

#include <algorithm>

namespace korvelund {

namespace {

// Spaces, then digits, then letters, each in code order with letter case
// ignored: the collation's order too for names of these alone.
bool isPlainName(const QString& name) {
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
               (u >= u'a' && u <= u'z');
    });
}

} // namespace

int GroupNameOrder::compare(const QString& a, const QString& b) {
    if (a == b)
        return 0;
    if (isPlainName(a) && isPlainName(b))
        return a.compare(b, Qt::CaseInsensitive);
    if (!m_collator) {
        m_collator.emplace();
        m_collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return m_collator->compare(a, b);
}

} // namespace korvelund
