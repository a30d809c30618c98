/*
 * Writes and reads numeric dates, with one strict form at the centre: an order of d, M and y plus
 * a separator, from which the format string is built. Stored and label texts are tried against one
 * or more such strict forms, while typed text goes through a more lenient reader that uses just
 * the form's order. Failure is mostly passed on as an invalid QDate, so callers test the result;
 * one strict reader throws instead. Impossible dates such as 31 February are caught by QDate
 * itself.
 */
#include "datetext.h"

#include "planerror.h"

#include <QRegularExpression>

namespace korvelund {

namespace {

// Splits a Qt date format into its d/M/y parts and the separator between the
// first two. Returns false for a format that is not purely numeric.
bool parseNumericFormat(const QString& format, QString* order, QString* separator) {
    QString letters;
    QString firstSeparator;
    QString pending;
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format.at(i);
        if (ch.isLetter()) {
            qsizetype run = 1;
            while (i + run < format.size() && format.at(i + run) == ch)
                ++run;
            const bool numeric = (ch == u'd' && run <= 2) || (ch == u'M' && run <= 2) ||
                                 (ch == u'y' && (run == 2 || run == 4));
            // A name form such as "MMM", or a letter that comes a second time, makes the format
            // unusable. Since repeats are refused here, three collected letters later on mean that
            // d, M and y each occur once.
            if (!numeric || letters.contains(ch))
                return false;
            // At the second letter, pending holds just what stood between the first two parts.
            // Text before the first part was cleared when that part was read.
            if (letters.size() == 1)
                firstSeparator = pending;
            letters.append(ch);
            pending.clear();
            i += run;
        } else {
            // Quoted text and digits would not be plain separators, so such a format is refused as
            // a whole.
            if (ch == u'\'' || ch.isDigit())
                return false;
            pending.append(ch);
            ++i;
        }
    }
    if (letters.size() != 3 || firstSeparator.isEmpty())
        return false;
    *order = letters;
    *separator = firstSeparator;
    return true;
}

} // namespace

DateText::DateText(const QLocale& locale) {
    // The members are filled only when the whole format parses, so a refused format leaves nothing
    // half set before the fallback values go in.
    if (!parseNumericFormat(locale.dateFormat(QLocale::ShortFormat), &m_order, &m_separator)) {
        m_order = QStringLiteral("dMy");
        m_separator = QStringLiteral(".");
    }
    buildFormat();
}

DateText::DateText(QString order, QString separator)
    : m_order(std::move(order))
    , m_separator(std::move(separator)) {
    buildFormat();
}

DateText DateText::numeric(const QString& order, const QString& separator) {
    return DateText(order, separator);
}

QString DateText::monthCaption(QDate date) {
    return QLocale(QLocale::German, QLocale::Germany).toString(date, QStringLiteral("MMM yyyy"));
}

QString DateText::weekdayName(QDate date, QLocale::FormatType format) {
    return QLocale(QLocale::German, QLocale::Germany).dayName(date.dayOfWeek(), format);
}

DateText DateText::fallback() {
    return DateText(QStringLiteral("dMy"), QStringLiteral("."));
}

void DateText::buildFormat() {
    QStringList parts;
    // The parts are widened whatever the locale's own lengths: order "Mdy" with "/" gives
    // "MM/dd/yyyy", even if the locale writes "M/d/yy".
    for (QChar ch : m_order)
        parts << (ch == u'y' ? QStringLiteral("yyyy") : QString(2, ch));
    m_format = parts.join(m_separator);
}

QString DateText::toText(QDate date) const {
    return date.toString(m_format);
}

QDate DateText::tryFromText(const QString& text) const {
    // Read by hand, not by a regular expression: the start-up check reads
    // every label's dates in up to nine forms, and compiling a pattern each
    // time cost more than the rest of the start.
    const QStringView rest(text);
    qsizetype position = 0;
    int day = 0, month = 0, year = 0;
    for (int part = 0; part < 3; ++part) {
        if (part > 0) {
            if (!rest.sliced(position).startsWith(m_separator))
                return {};
            position += m_separator.size();
        }
        const QChar letter = m_order.at(part);
        const qsizetype digits = letter == u'y' ? 4 : 2;
        // Checked before the digits are indexed; it also keeps position within the text for the
        // next part's separator test.
        if (text.size() - position < digits)
            return {};
        int value = 0;
        for (qsizetype i = 0; i < digits; ++i) {
            const char16_t ch = text.at(position + i).unicode();
            if (ch < u'0' || ch > u'9')
                return {};
            value = value * 10 + (ch - u'0');
        }
        position += digits;
        (letter == u'd' ? day : letter == u'M' ? month : year) = value;
    }
    // Text left over after the third part makes the whole text invalid, so "30.08.2020 x" is not
    // read as a date.
    if (position != text.size())
        return {};
    return QDate(year, month, day); // invalid for an impossible date
}

QDate DateText::fromText(const QString& text) const {
    const QDate date = tryFromText(text);
    if (!date.isValid())
        throw ConversionError(
            QStringLiteral("„%1“ ist kein gültiges Datum (erwartet: %2)").arg(text, m_format));
    return date;
}

bool isDateSeparator(QChar character) {
    return character.isPunct() || character.isSpace() || character.isSymbol();
}

namespace {

// The date of the parts in the order `order` ("dMy"); invalid when a part
// has a length the grammar does not allow.
QDate dateOfParts(const QStringList& parts, const QString& order) {
    int day = 0;
    int month = 0;
    int year = 0;
    for (int part = 0; part < 3; ++part) {
        const QString& digits = parts.at(part);
        const QChar letter = order.at(part);
        if (letter == u'y') {
            // Years of one, two or four digits pass; three digits, or more than four, are refused.
            if (digits.size() == 3 || digits.size() > 4)
                return {};
            year = yearOfTypedDigits(digits);
        } else {
            if (digits.size() > 2)
                return {};
            (letter == u'd' ? day : month) = digits.toInt();
        }
    }
    return QDate(year, month, day);
}

} // namespace

QDate readDateText(const QString& text, const DateText& form) {
    const QString trimmed = text.trimmed();
    // Starts with one empty part so that last() is valid from the first character on. A separator
    // opens a new part only after a digit, which refuses a leading separator and two in a row, as
    // in "3. 1.2027".
    QStringList parts{QString()};
    for (QChar character : trimmed) {
        if (character >= u'0' && character <= u'9')
            parts.last().append(character);
        else if (isDateSeparator(character) && !parts.last().isEmpty())
            parts.append(QString());
        else
            return {};
    }
    // A trailing separator as in "3.1." also makes three parts, but the last is empty; it falls
    // through to the digits-only branch and is refused there because there is more than one part.
    if (parts.size() == 3 && !parts.last().isEmpty()) {
        // Four leading digits cannot be a day or month, so "2027-01-03" is read year first even in
        // a day-first form.
        if (parts.first().size() == 4 && form.order().front() != u'y')
            return dateOfParts(parts, QStringLiteral("yMd"));
        return dateOfParts(parts, form.order());
    }
    const QString digits = parts.first();
    if (parts.size() != 1 || (digits.size() != 6 && digits.size() != 8))
        return {};
    // Day and month take four digits and the year gets the rest: two of six, four of eight. In the
    // order "dMy", "030127" splits into 03, 01 and 27, which is 3 January 2027.
    const qsizetype yearLength = digits.size() - 4;
    QStringList split;
    qsizetype position = 0;
    for (QChar letter : form.order()) {
        const qsizetype length = letter == u'y' ? yearLength : 2;
        split.append(digits.mid(position, length));
        position += length;
    }
    return dateOfParts(split, form.order());
}

int yearOfTypedDigits(const QString& digits) {
    const int year = digits.toInt();
    // The number of digits decides, not the value: "27" becomes 2027, while "0027" stays the year
    // 27.
    if (digits.size() > 2)
        return year;
    return year <= 40 ? 2000 + year : 1900 + year;
}

QDate readStoredDate(const QString& text, const DateText& current) {
    const QString trimmed = text.trimmed();
    // The order of the attempts matters, as the first valid reading wins: a text that is valid in
    // the current form is not tried in the others.
    QDate date = current.tryFromText(trimmed);
    if (!date.isValid())
        date = DateText::fallback().tryFromText(trimmed);
    if (!date.isValid()) {
        // The pattern must cover the whole text before QDate parses it, so a date with a time
        // behind it is refused.
        static const QRegularExpression iso(QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2}\\z"));
        if (iso.match(trimmed).hasMatch())
            date = QDate::fromString(trimmed, Qt::ISODate);
    }
    return date;
}

QList<QDate> possibleDates(const QString& text, const DateText& current) {
    // Built once, on the first call, and reused: three orders times three separators give nine
    // forms.
    static const QList<DateText> forms = [] {
        QList<DateText> all;
        for (const char* order : {"dMy", "Mdy", "yMd"}) {
            for (const char* separator : {".", "/", "-"})
                all << DateText::numeric(QString::fromLatin1(order),
                                         QString::fromLatin1(separator));
        }
        return all;
    }();
    const QString trimmed = text.trimmed();
    QList<QDate> dates;
    const auto add = [&](QDate date) {
        // Forms that agree add one date: "05.05.2026" reads the same day first or month first.
        // "30.08.2020" also gives one, since there is no month 30.
        if (date.isValid() && !dates.contains(date))
            dates << date;
    };
    add(current.tryFromText(trimmed));
    for (const DateText& form : forms)
        add(form.tryFromText(trimmed));
    return dates;
}

} // namespace korvelund
