#include "calendarsettings.h"

namespace korvelund {

QString cleanClosureText(const QString& text) {
    QString clean = text;
    for (QChar& ch : clean) {
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator ||
            ch == QChar::ParagraphSeparator)
            ch = u' ';
    }
    clean = clean.trimmed();
    if (clean.size() > CalendarSettings::MaxClosureTextLength) {
        clean.truncate(CalendarSettings::MaxClosureTextLength);
        // No half of a surrogate pair at the cut.
        if (clean.back().isHighSurrogate())
            clean.chop(1);
        clean = clean.trimmed();
    }
    return clean;
}

} // namespace korvelund
