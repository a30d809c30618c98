#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

namespace korvelund {

// The date text of the plan: the locale's short date order and separator with
// two-digit day and month and a four-digit year ("30.08.2020" in German,
// "08/30/2020" in US English). A locale whose short format is not numeric
// (the C locale's "d MMM yyyy") uses "dd.MM.yyyy".
class DateText {
public:
    explicit DateText(const QLocale& locale = QLocale());

    // The Qt date format string, e.g. "dd.MM.yyyy".
    const QString& format() const { return m_format; }
    // The letters d, M and y in the form's order, e.g. "dMy".
    const QString& order() const { return m_order; }

    QString toText(QDate date) const;
    // Accepts exactly the form toText() writes; throws ConversionError otherwise.
    QDate fromText(const QString& text) const;
    // Same, without throwing: an invalid QDate when the text does not convert.
    QDate tryFromText(const QString& text) const;

    static DateText fallback();

    // The names of months and weekdays, German whatever the locale, as every
    // text of the program: "Dez. 2026", "Montag", "Mo.".
    static QString monthCaption(QDate date);
    static QString weekdayName(QDate date, QLocale::FormatType format = QLocale::LongFormat);
    // A numeric form: `order` holds d, M and y in order ("dMy"), e.g. "/".
    static DateText numeric(const QString& order, const QString& separator);

private:
    DateText(QString order, QString separator);
    void buildFormat();

    QString m_order;     // the letters d, M and y in the locale's order
    QString m_separator; // what stands between two parts
    QString m_format;
};

// Every date the text can stand for in a numeric form that a plan may have been
// written in (day, month and year in any common order, separated by ".", "/" or
// "-"): the current form's reading first, no date twice. "12/05/2026" gives both
// 5 December and 12 May; the orders decide which one was meant.
QList<QDate> possibleDates(const QString& text, const DateText& current);

// A base date as stored in the settings file: read in the current form, then as
// "dd.MM.yyyy", then as ISO "yyyy-MM-dd" (a file written under another locale).
// Returns an invalid date when none of them fits.
QDate readStoredDate(const QString& text, const DateText& current);

// The one way a user writes a date, in every date field and on the command
// line:
// - day, month and year in the form's order, day and month of one or two
//   digits, the year of one, two or four (see yearOfTypedDigits), each two
//   parts apart by one punctuation mark or space: "3.1.2027", "03.01.2027",
//   "3.1.27", "3/1-2027" in a German form;
// - the year first with four digits, then month and day: "2027-01-03";
// - the digits alone, two each for day and month and two or four for the
//   year, in the form's order: "03012027", "030127".
// Spaces around the text do not count. Anything else, and a day that does not
// exist, gives an invalid date.
QDate readDateText(const QString& text, const DateText& form);

// Whether a character parts a date's day, month and year as typed.
bool isDateSeparator(QChar character);

// The year typed digits stand for: one or two digits mean 1941 to 2040
// (41..99 are 1941..1999, 0..40 are 2000..2040); longer years stay as typed.
int yearOfTypedDigits(const QString& digits);

// The date of day column 0 when nothing else is known.
inline QDate defaultBaseDate() {
    return QDate(2020, 8, 30);
}

// Day column c stands for base + c.
inline int dayColumn(QDate base, QDate date) {
    return static_cast<int>(base.daysTo(date));
}
inline QDate dateOfColumn(QDate base, int column) {
    return base.addDays(column);
}

} // namespace korvelund
