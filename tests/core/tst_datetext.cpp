/*
 * Checks how dates become text and how text is read back, from a strict reader to lenient ones.
 * DateText takes one fixed pattern from a QLocale, and toText and fromText write and read just
 * that pattern; readStoredDate also takes the German and ISO forms, and readDateText takes loosely
 * written dates in a given order of day, month and year. Qt Test runs a test slot once per row of
 * its _data slot, and QFETCH hands over the row's columns. The last test covers day columns, which
 * count days from a base date.
 */
#include "datetext.h"
#include "planerror.h"

#include <QTest>

using namespace korvelund;

class TestDateText : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a failed check has
    // left the test early. The default locale is shared by the whole process, so without the reset
    // the one set in defaultLocaleIsUsed would carry over into later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void formatOfLocale_data();
    void formatOfLocale();
    void defaultLocaleIsUsed();
    void roundTrip_data();
    void roundTrip();
    void rejected_data();
    void rejected();
    void readStoredDate_data();
    void readStoredDate();
    void writtenDates_data();
    void writtenDates();
    void dayColumns();
};

// The expected text is that of defaultBaseDate(), 30 August 2020. As 30 can't be a month, a
// pattern with day and month swapped can't read it back by chance.
void TestDateText::formatOfLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("baseDateText");

    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QStringLiteral("dd.MM.yyyy") << QStringLiteral("30.08.2020");
    QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                << QStringLiteral("MM/dd/yyyy") << QStringLiteral("08/30/2020");
    QTest::newRow("British English")
        << QLocale(QLocale::English, QLocale::UnitedKingdom) << QStringLiteral("dd/MM/yyyy")
        << QStringLiteral("30/08/2020");
    QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden)
                             << QStringLiteral("yyyy-MM-dd") << QStringLiteral("2020-08-30");
    // The C locale's short format names the month ("30 Aug 2020"): the plan
    // falls back to the German form.
    QTest::newRow("C") << QLocale::c() << QStringLiteral("dd.MM.yyyy")
                       << QStringLiteral("30.08.2020");
}

// Checks the pattern itself and then both directions with the same date, so a pattern that is
// right but wrongly applied in writing or reading still shows up.
void TestDateText::formatOfLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, format);
    QFETCH(QString, baseDateText);
    const DateText dates(locale);
    QCOMPARE(dates.format(), format);
    QCOMPARE(dates.toText(defaultBaseDate()), baseDateText);
    QCOMPARE(dates.fromText(baseDateText), defaultBaseDate());
}

// A DateText built without a locale follows the default locale of that moment, so a new one is
// built after each change. 7 June gives 06/07 in US order and 07.06 in German order; both numbers
// would do as a month, so only the order tells them apart.
void TestDateText::defaultLocaleIsUsed() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(DateText().toText(QDate(2025, 6, 7)), QStringLiteral("06/07/2025"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(DateText().toText(QDate(2025, 6, 7)), QStringLiteral("07.06.2025"));
}

// Crosses four locales with four dates into 16 rows. The dates sit on edges: a leap day, the last
// day of a year and the first day of the next, which is also a change of century digits.
void TestDateText::roundTrip_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");

    const QLocale locales[] = {QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::Swedish, QLocale::Sweden), QLocale::c()};
    const QDate dates[] = {QDate(2024, 2, 29), QDate(1999, 12, 31), QDate(2000, 1, 1),
                           QDate(2022, 8, 29)};
    // addRow builds the row's name from locale and ISO date, such as "de_DE 2024-02-29", so a
    // failure names its case and no two rows share a name.
    for (const QLocale& locale : locales)
        for (QDate date : dates)
            QTest::addRow("%s %s", qPrintable(locale.name()),
                          qPrintable(date.toString(Qt::ISODate)))
                << locale << date;
}

// The text is 10 characters long for each locale: two digits each for day and month, four for the
// year and two separators. 1 January 2000 therefore needs its leading zeros, which the strict
// reader insists on.
void TestDateText::roundTrip() {
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    const DateText dates(locale);
    const QString text = dates.toText(date);
    QCOMPARE(text.size(), 10);
    QCOMPARE(dates.fromText(text), date);
}

// Most rows break the locale's pattern in a single way, so that each check of the strict reader is
// needed by some row. A new row should keep to that, or it may pass because of another check than
// the one it names.
void TestDateText::rejected_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("one-digit day and month") << german << QStringLiteral("1.1.2020");
    QTest::newRow("30 February") << german << QStringLiteral("30.02.2020");
    QTest::newRow("31 April") << german << QStringLiteral("31.04.2021");
    QTest::newRow("29 February, no leap year") << german << QStringLiteral("29.02.2021");
    QTest::newRow("day 00") << german << QStringLiteral("00.08.2020");
    QTest::newRow("month 13") << german << QStringLiteral("30.13.2020");
    QTest::newRow("two-digit year") << german << QStringLiteral("30.08.20");
    QTest::newRow("empty") << german << QString();
    QTest::newRow("leading space") << german << QStringLiteral(" 30.08.2020");
    QTest::newRow("trailing text") << german << QStringLiteral("30.08.2020x");
    QTest::newRow("other separator") << german << QStringLiteral("30/08/2020");
    QTest::newRow("ISO in German") << german << QStringLiteral("2020-08-30");
    // Length and separators fit the pattern here and in the row with the sign, so only a check of
    // the single characters can turn them down; a plain number conversion would take "-1" as a
    // day.
    QTest::newRow("letters") << german << QStringLiteral("aa.bb.cccc");
    QTest::newRow("sign in the day") << german << QStringLiteral("-1.08.2020");
    // QDate knows no year 0: the year before 1 is -1. The text fits the pattern and fails only as
    // a date.
    QTest::newRow("year 0000") << german << QStringLiteral("30.08.0000");
    QTest::newRow("five-digit year") << german << QStringLiteral("30.08.20201");
    QTest::newRow("separator missing at the end") << german << QStringLiteral("30.08");
    // Spells 30.08.2020 in digits that Unicode also counts as decimal digits, so QChar::isDigit()
    // would let them through. The reader has to take 0 to 9 alone.
    QTest::newRow("Arabic-Indic digits")
        << german << QString::fromUtf8("\u0663\u0660.\u0660\u0668.\u0662\u0660\u0662\u0660");
    QTest::newRow("German in US English")
        << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("30.08.2020");
    // The separators are right for this locale, so the row fails only because 30 would have to be
    // the month.
    QTest::newRow("day first in US English")
        << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("30/08/2020");
    QTest::newRow("German in Swedish")
        << QLocale(QLocale::Swedish, QLocale::Sweden) << QStringLiteral("30.08.2020");
}

// The two strict readers must agree: tryFromText reports bad text with an invalid date, fromText
// with a ConversionError. The message has to quote the text unchanged between German quotation
// marks, so that the user sees which input was meant, stray spaces included.
void TestDateText::rejected() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    const DateText dates(locale);
    QVERIFY(!dates.tryFromText(text).isValid());
    try {
        dates.fromText(text);
        QFAIL("no ConversionError");
    } catch (const ConversionError& error) {
        QVERIFY2(error.message().contains(u'„' + text + u'“'), qPrintable(error.message()));
    }
}

// A stored date may have been written under another locale. The reader takes the current locale's
// form, the German one and ISO, and trims white space around the text; anything else gives an
// invalid date instead of an exception.
void TestDateText::readStoredDate_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDate date(2025, 5, 14);
    QTest::newRow("current form") << us << QStringLiteral("05/14/2025") << date;
    QTest::newRow("German form under US English") << us << QStringLiteral("14.05.2025") << date;
    QTest::newRow("ISO under US English") << us << QStringLiteral("2025-05-14") << date;
    QTest::newRow("ISO under German") << german << QStringLiteral("2025-05-14") << date;
    QTest::newRow("surrounding spaces") << german << QStringLiteral(" 14.05.2025\t") << date;
    // The US form is read only while the US locale is current. Under German it is neither the
    // current form nor one of the two fixed ones, so the date stays invalid.
    QTest::newRow("US form under German") << german << QStringLiteral("05/14/2025") << QDate();
    QTest::newRow("impossible ISO date") << german << QStringLiteral("2025-02-30") << QDate();
    QTest::newRow("ISO with time") << german << QStringLiteral("2025-05-14T10:00") << QDate();
    QTest::newRow("two-digit year") << german << QStringLiteral("14.05.25") << QDate();
    QTest::newRow("empty") << german << QString() << QDate();
    QTest::newRow("garbage") << us << QStringLiteral("gestern") << QDate();
}

void TestDateText::readStoredDate() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // The namespace has to be written out: inside the class the plain name finds the test slot
    // readStoredDate, which takes no arguments.
    QCOMPARE(korvelund::readStoredDate(text, DateText(locale)), expected);
}

// The order column gives the sequence of day, month and year. It governs parts with separators as
// well as digits alone, while a text in ISO form with hyphens is read year first under any of the
// orders tried here.
void TestDateText::writtenDates_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    const QDate jan3(2027, 1, 3);
    QTest::newRow("short parts") << "dMy"
                                 << "3.1.2027" << jan3;
    QTest::newRow("two-digit parts") << "dMy"
                                     << "03.01.2027" << jan3;
    QTest::newRow("ISO") << "dMy"
                         << "2027-01-03" << jan3;
    QTest::newRow("ISO, short parts") << "dMy"
                                      << "2027-1-3" << jan3;
    QTest::newRow("two-digit year") << "dMy"
                                    << "3.1.27" << jan3;
    // One or two digits of a year are completed to a full year: 7 becomes 2007 and 27 becomes
    // 2027, but 41 becomes 1941. The change of century lies somewhere between 27 and 41; these
    // rows don't pin it down.
    QTest::newRow("one-digit year") << "dMy"
                                    << "3.4.7" << QDate(2007, 4, 3);
    QTest::newRow("year 41 is 1941") << "dMy"
                                     << "1.1.41" << QDate(1941, 1, 1);
    QTest::newRow("other separators") << "dMy"
                                      << "3/1-2027" << jan3;
    QTest::newRow("spaces between") << "dMy"
                                    << "3 1 2027" << jan3;
    QTest::newRow("spaces around") << "dMy"
                                   << "  3.1.2027 " << jan3;
    // Without separators the digits are cut by the order: 03|01|2027 here, 03|01|27 with six
    // digits. Seven digits, as in a row below, can't be cut this way and are refused.
    QTest::newRow("digits alone") << "dMy"
                                  << "03012027" << jan3;
    QTest::newRow("six digits") << "dMy"
                                << "030127" << jan3;
    QTest::newRow("US order") << "Mdy"
                              << "1/3/2027" << jan3;
    QTest::newRow("ISO in US order") << "Mdy"
                                     << "2027-01-03" << jan3;
    QTest::newRow("digits in US order") << "Mdy"
                                        << "01032027" << jan3;
    QTest::newRow("year first") << "yMd"
                                << "2027-1-3" << jan3;
    QTest::newRow("digits year first") << "yMd"
                                       << "20270103" << jan3;

    QTest::newRow("30 February") << "dMy"
                                 << "30.2.2027" << QDate();
    QTest::newRow("month 13") << "dMy"
                              << "1.13.2027" << QDate();
    QTest::newRow("three-digit day") << "dMy"
                                     << "003.1.2027" << QDate();
    QTest::newRow("three-digit year") << "dMy"
                                      << "3.1.202" << QDate();
    QTest::newRow("five-digit year") << "dMy"
                                     << "3.1.20270" << QDate();
    QTest::newRow("two parts") << "dMy"
                               << "3.1" << QDate();
    QTest::newRow("four parts") << "dMy"
                                << "3.1.2027.4" << QDate();
    QTest::newRow("separator at the end") << "dMy"
                                          << "3.1.2027." << QDate();
    QTest::newRow("two separators") << "dMy"
                                    << "3..1.2027" << QDate();
    QTest::newRow("separator first") << "dMy"
                                     << ".3.1.2027" << QDate();
    QTest::newRow("seven digits") << "dMy"
                                  << "3012027" << QDate();
    QTest::newRow("letters") << "dMy"
                             << "3.Jan.2027" << QDate();
    // Digits alone follow the order even if they look like an ISO date: cut as 20|27|0103, the
    // month would be 27, so no date comes out.
    QTest::newRow("ISO basic in German order") << "dMy"
                                               << "20270103" << QDate();
    QTest::newRow("empty") << "dMy"
                           << "" << QDate();
    QTest::newRow("Arabic-Indic digits") << "dMy" << QString::fromUtf8("٣.١.٢٠٢٧") << QDate();
}

// The DateText is built from the row's order and a dot. The dot doesn't bind the reader, as the
// rows with slashes, hyphens and spaces show; what counts is the order.
void TestDateText::writtenDates() {
    QFETCH(QString, order);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(readDateText(text, DateText::numeric(order, QStringLiteral("."))), expected);
}

// Column 0 is the base date itself and column n lies n days after it. From 30 August 2020 to 30
// August 2022 it is 730 days, so the day before has column 729. Dates before the base get negative
// columns, such as -29 for 1 August 2020, and are not held at 0.
void TestDateText::dayColumns() {
    const QDate base = defaultBaseDate();
    QCOMPARE(dateOfColumn(base, 1), QDate(2020, 8, 31));
    QCOMPARE(dateOfColumn(base, 729), QDate(2022, 8, 29));
    QCOMPARE(dayColumn(base, QDate(2022, 8, 29)), 729);
    QCOMPARE(dayColumn(base, base), 0);
    QCOMPARE(dayColumn(base, QDate(2020, 8, 1)), -29);
}

// Runs the tests with a QCoreApplication, so no display is needed. The class with Q_OBJECT stands
// in a source file, which is why its moc output is included after it.
QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
