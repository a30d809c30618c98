// German public holidays per state, and the Easter date they hang on.
#include "publicholidays.h"

#include <QTest>

#include <map>

using namespace korvelund;

namespace {

// The dates of every holiday in the three years the table covers, written
// out from the calendars of those years.
const std::map<int, std::map<QString, QDate>>& datesByYear() {
    // The lambda runs once, on the first call, and the static map then lives until the program
    // ends, so callers may keep references into it.
    static const std::map<int, std::map<QString, QDate>> dates = [] {
        std::map<int, std::map<QString, QDate>> all;
        // These are the days whose date changes from year to year. They are written as literals
        // and not worked out with easterSunday(), so a mistake there can't hide itself here. For
        // 2026, with Easter on 5 April, they lie 2 days before it (3 April) and 1, 39, 50 and 60
        // days after it (6 April, 14 May, 25 May, 4 June). bettag does not depend on Easter: it is
        // the Wednesday before 23 November.
        struct Movable {
            int year;
            QDate karfreitag, ostermontag, himmelfahrt, pfingstmontag, fronleichnam, bettag;
        };
        for (const Movable& m : {
                 Movable{2017,
                         {2017, 4, 14},
                         {2017, 4, 17},
                         {2017, 5, 25},
                         {2017, 6, 5},
                         {2017, 6, 15},
                         {2017, 11, 22}},
                 Movable{2026,
                         {2026, 4, 3},
                         {2026, 4, 6},
                         {2026, 5, 14},
                         {2026, 5, 25},
                         {2026, 6, 4},
                         {2026, 11, 18}},
                 Movable{2027,
                         {2027, 3, 26},
                         {2027, 3, 29},
                         {2027, 5, 6},
                         {2027, 5, 17},
                         {2027, 5, 27},
                         {2027, 11, 17}},
             }) {
            const int y = m.year;
            // The table holds each day whether or not a given state keeps it; the test rows choose
            // among them by name. The keys have to match the spelling of holidayName() exactly,
            // umlauts and full stops included, since they are compared with its results.
            all[y] = {
                {"Neujahr", QDate(y, 1, 1)},
                {"Heilige Drei Könige", QDate(y, 1, 6)},
                {"Internationaler Frauentag", QDate(y, 3, 8)},
                {"Karfreitag", m.karfreitag},
                {"Ostermontag", m.ostermontag},
                {"Tag der Arbeit", QDate(y, 5, 1)},
                {"Christi Himmelfahrt", m.himmelfahrt},
                {"Pfingstmontag", m.pfingstmontag},
                {"Fronleichnam", m.fronleichnam},
                {"Mariä Himmelfahrt", QDate(y, 8, 15)},
                {"Weltkindertag", QDate(y, 9, 20)},
                {"Tag der Deutschen Einheit", QDate(y, 10, 3)},
                {"Reformationstag", QDate(y, 10, 31)},
                {"Allerheiligen", QDate(y, 11, 1)},
                {"Buß- und Bettag", m.bettag},
                {"1. Weihnachtstag", QDate(y, 12, 25)},
                {"2. Weihnachtstag", QDate(y, 12, 26)},
            };
        }
        return all;
    }();
    return dates;
}

// These days are added to each state's own in the expected lists, so the rows below leave them
// out. The length counts too: twoHolidaysOnOneDate() compares it with the size of a whole year's
// list.
const QStringList Nationwide{"Neujahr",
                             "Karfreitag",
                             "Ostermontag",
                             "Tag der Arbeit",
                             "Christi Himmelfahrt",
                             "Pfingstmontag",
                             "Tag der Deutschen Einheit",
                             "1. Weihnachtstag",
                             "2. Weihnachtstag"};

using Names = QStringList;

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. The tests put the same facts to both publicHolidays(), which lists a
// year, and holidaysOn(), which answers for one day, so the two can't drift apart.
class TestPublicHolidays : public QObject {
    Q_OBJECT

private slots:
    // Every state's holidays in 2017 (Reformationstag everywhere), 2026
    // and 2027: the nationwide days and the state's own.
    void holidaysOfAStateInAYear_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("year");
        // The column type and the type in QFETCH have to agree. Names is an alias of QStringList,
        // so either spelling denotes the same type.
        QTest::addColumn<Names>("ownDays");
        const QString hdk = "Heilige Drei Könige", frauen = "Internationaler Frauentag",
                      fron = "Fronleichnam", maria = "Mariä Himmelfahrt", kinder = "Weltkindertag",
                      ref = "Reformationstag", heilige = "Allerheiligen", buss = "Buß- und Bettag";
        // One state with the days it keeps beyond the nationwide ones, a list for each year of the
        // table.
        struct Row {
            const char* code;
            Names in2017, in2026, in2027;
        };
        // Changes over time show as differences between the columns: MV has just ref in 2017 but
        // frauen and ref in 2026, because its Frauentag began in 2023. The row "none" stands for
        // no state chosen and has ref in 2017 alone.
        const QList<Row> rows{
            {"none", {ref}, {}, {}},
            {"BW", {hdk, fron, ref, heilige}, {hdk, fron, heilige}, {hdk, fron, heilige}},
            {"BY", {hdk, fron, ref, heilige}, {hdk, fron, heilige}, {hdk, fron, heilige}},
            {"BE", {ref}, {frauen}, {frauen}},
            {"BB", {ref}, {ref}, {ref}},
            {"HB", {ref}, {ref}, {ref}},
            {"HH", {ref}, {ref}, {ref}},
            {"HE", {fron, ref}, {fron}, {fron}},
            {"MV", {ref}, {frauen, ref}, {frauen, ref}},
            {"NI", {ref}, {ref}, {ref}},
            {"NW", {fron, ref, heilige}, {fron, heilige}, {fron, heilige}},
            {"RP", {fron, ref, heilige}, {fron, heilige}, {fron, heilige}},
            {"SL", {fron, maria, ref, heilige}, {fron, maria, heilige}, {fron, maria, heilige}},
            {"SN", {ref, buss}, {ref, buss}, {ref, buss}},
            {"ST", {hdk, ref}, {hdk, ref}, {hdk, ref}},
            {"SH", {ref}, {ref}, {ref}},
            {"TH", {ref}, {kinder, ref}, {kinder, ref}},
        };
        for (const Row& row : rows) {
            QTest::addRow("%s 2017", row.code) << row.code << 2017 << row.in2017;
            QTest::addRow("%s 2026", row.code) << row.code << 2026 << row.in2026;
            QTest::addRow("%s 2027", row.code) << row.code << 2027 << row.in2027;
        }
    }
    void holidaysOfAStateInAYear() {
        QFETCH(QString, code);
        QFETCH(int, year);
        QFETCH(Names, ownDays);
        const std::optional<FederalState> state = federalStateOfCode(code);
        // QVERIFY leaves the function when it fails, so an unknown code never reaches the
        // dereference of state below.
        QVERIFY(state);

        // at() throws for a year the table lacks, and again below for a misspelt name, instead of
        // quietly adding an empty entry as operator[] would.
        const auto& dates = datesByYear().at(year);
        QList<std::pair<QDate, QString>> expected;
        for (const QString& name : Nationwide + ownDays)
            expected.append({dates.at(name), name});
        // Pairs sort by date first, so the comparison also demands that publicHolidays() returns
        // its list in calendar order. No two holidays share a date in these three years, so the
        // order of names on one date plays no part here.
        std::sort(expected.begin(), expected.end());

        QList<std::pair<QDate, QString>> actual;
        for (const PublicHoliday& holiday : publicHolidays(year, *state))
            actual.append({holiday.date, holidayName(holiday.holiday)});
        QCOMPARE(actual, expected);

        // The day-by-day question gives the same answer for every day of the year.
        for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1)) {
            // The answer is a count and an array of holidays; the loop below reads just the first
            // count entries.
            const HolidaysOnDate on = holidaysOn(date, *state);
            const auto listed =
                std::count_if(expected.begin(), expected.end(),
                              [&](const auto& entry) { return entry.first == date; });
            // count_if returns a signed type wider than int on common 64-bit platforms; the cast
            // gives QCOMPARE two values of one type.
            QCOMPARE(on.count, int(listed));
            for (int i = 0; i < on.count; ++i)
                QVERIFY(expected.contains(std::pair(date, holidayName(on.holidays[size_t(i)]))));
        }
    }

    // The years a holiday began (or was kept once).
    void holidaysFromTheirFirstYear_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("date");
        // This says whether the date is a holiday at all, not which one, so each row needs a date
        // on which no other holiday falls in that state.
        QTest::addColumn<bool>("holiday");
        // Rows come in pairs around a beginning: the last year without the day, then the first
        // year with it.
        QTest::newRow("BE Frauentag 2018") << "BE" << QDate(2018, 3, 8) << false;
        QTest::newRow("BE Frauentag 2019") << "BE" << QDate(2019, 3, 8) << true;
        QTest::newRow("MV Frauentag 2022") << "MV" << QDate(2022, 3, 8) << false;
        QTest::newRow("MV Frauentag 2023") << "MV" << QDate(2023, 3, 8) << true;
        QTest::newRow("BY Frauentag 2026") << "BY" << QDate(2026, 3, 8) << false;
        QTest::newRow("TH Weltkindertag 2018") << "TH" << QDate(2018, 9, 20) << false;
        QTest::newRow("TH Weltkindertag 2019") << "TH" << QDate(2019, 9, 20) << true;
        // For HB and SH the pair skips 2017, since the day was kept everywhere in that year and
        // would not show when the state's own rule starts.
        QTest::newRow("HB Reformationstag 2016") << "HB" << QDate(2016, 10, 31) << false;
        QTest::newRow("HB Reformationstag 2018") << "HB" << QDate(2018, 10, 31) << true;
        QTest::newRow("SH Reformationstag 2016") << "SH" << QDate(2016, 10, 31) << false;
        QTest::newRow("SH Reformationstag 2018") << "SH" << QDate(2018, 10, 31) << true;
        QTest::newRow("BB Reformationstag 2016") << "BB" << QDate(2016, 10, 31) << true;
        // With the 2017 row of the first test, these two pin down the single year: false in 2016,
        // true in 2017, false again in 2018.
        QTest::newRow("none Reformationstag 2016") << "none" << QDate(2016, 10, 31) << false;
        QTest::newRow("none Reformationstag 2018") << "none" << QDate(2018, 10, 31) << false;
        QTest::newRow("BY Reformationstag 2018") << "BY" << QDate(2018, 10, 31) << false;
        QTest::newRow("BY Mariä Himmelfahrt") << "BY" << QDate(2026, 8, 15) << false;
        // The Wednesday before 23 November falls between the 16th and the 22nd. These years reach
        // both ends: 16 November in 2022 and 22 November in 2023.
        QTest::newRow("SN Buß- und Bettag 2021") << "SN" << QDate(2021, 11, 17) << true;
        QTest::newRow("SN Buß- und Bettag 2022") << "SN" << QDate(2022, 11, 16) << true;
        QTest::newRow("SN Buß- und Bettag 2023") << "SN" << QDate(2023, 11, 22) << true;
        QTest::newRow("SN Buß- und Bettag 2024") << "SN" << QDate(2024, 11, 20) << true;
        QTest::newRow("SN Buß- und Bettag 2025") << "SN" << QDate(2025, 11, 19) << true;
        // When the 23rd is itself a Wednesday, the holiday is a week earlier, on the 16th. A rule
        // that counted the 23rd in would fail here.
        QTest::newRow("SN the 23rd, a Wednesday") << "SN" << QDate(2022, 11, 23) << false;
        QTest::newRow("BY Buß- und Bettag") << "BY" << QDate(2024, 11, 20) << false;
    }
    void holidaysFromTheirFirstYear() {
        QFETCH(QString, code);
        QFETCH(QDate, date);
        QFETCH(bool, holiday);
        // value() throws on an unknown code, so a mistyped row fails instead of reading an empty
        // optional.
        const FederalState state = federalStateOfCode(code).value();
        QCOMPARE(holidaysOn(date, state).count > 0, holiday);
        const QList<PublicHoliday> year = publicHolidays(date.year(), state);
        QCOMPARE(std::any_of(year.begin(), year.end(),
                             [&](const PublicHoliday& entry) { return entry.date == date; }),
                 holiday);
    }

    // In 2008 Christi Himmelfahrt fell on the 1st of May: one date, two names.
    void twoHolidaysOnOneDate() {
        // Easter 2008 was 23 March, and 39 days later is 1 May. The checks below also fix the
        // order on a shared date: the fixed day comes before the one that hangs on Easter.
        const HolidaysOnDate on = holidaysOn(QDate(2008, 5, 1), FederalState::None);
        QCOMPARE(on.count, 2);
        QCOMPARE(holidayName(on.holidays[0]), QStringLiteral("Tag der Arbeit"));
        QCOMPARE(holidayName(on.holidays[1]), QStringLiteral("Christi Himmelfahrt"));
        const QList<PublicHoliday> year = publicHolidays(2008, FederalState::None);
        // Sharing a date must not merge the entries: nine names remain, though they fall on eight
        // different dates.
        QCOMPARE(year.size(), Nationwide.size());
        QCOMPARE(std::count_if(year.begin(), year.end(),
                               [](const PublicHoliday& h) { return h.date == QDate(2008, 5, 1); }),
                 2);
    }

    void easterSunday_data() {
        QTest::addColumn<QDate>("easter");
        // The list includes both limits, 22 March (1818, 2285) and 25 April (1886, 1943, 2038). In
        // 1954, 1981 and 2049 Gauss's formula without its exceptions comes out a week late, for
        // example 25 instead of 18 April 1954.
        for (const QDate& date :
             {QDate(1818, 3, 22), QDate(1886, 4, 25), QDate(1943, 4, 25), QDate(1954, 4, 18),
              QDate(1961, 4, 2),  QDate(1981, 4, 19), QDate(1990, 4, 15), QDate(2000, 4, 23),
              QDate(2008, 3, 23), QDate(2010, 4, 4),  QDate(2011, 4, 24), QDate(2013, 3, 31),
              QDate(2015, 4, 5),  QDate(2016, 3, 27), QDate(2017, 4, 16), QDate(2018, 4, 1),
              QDate(2019, 4, 21), QDate(2020, 4, 12), QDate(2021, 4, 4),  QDate(2022, 4, 17),
              QDate(2023, 4, 9),  QDate(2024, 3, 31), QDate(2025, 4, 20), QDate(2026, 4, 5),
              QDate(2027, 3, 28), QDate(2028, 4, 16), QDate(2029, 4, 1),  QDate(2030, 4, 21),
              QDate(2038, 4, 25), QDate(2049, 4, 18), QDate(2100, 3, 28), QDate(2285, 3, 22)})
            QTest::addRow("%d", date.year()) << date;
    }
    void easterSunday() {
        QFETCH(QDate, easter);
        // The namespace has to be written out: inside the class, the plain name finds this test
        // slot, which hides the function under test.
        QCOMPARE(korvelund::easterSunday(easter.year()), easter);
    }

    // Every Gregorian Easter is a Sunday from the 22nd of March to the 25th of April.
    void easterIsASundayInItsWindow() {
        // 1583 is the first full year of the Gregorian calendar. The check is a plain if with
        // QFAIL so that the message names the year; dayOfWeek() gives 7 for Sunday.
        for (int year = 1583; year <= 4099; ++year) {
            const QDate easter = korvelund::easterSunday(year);
            if (easter.dayOfWeek() != 7 || easter < QDate(year, 3, 22) ||
                easter > QDate(year, 4, 25))
                QFAIL(qPrintable(QStringLiteral("Easter %1: %2").arg(year).arg(easter.toString())));
        }
        // QDate knows no year 0. The Easter function answers with an invalid date, and the year's
        // list is empty rather than holding the fixed days alone.
        QVERIFY(!korvelund::easterSunday(0).isValid());
        QVERIFY(publicHolidays(0, FederalState::BY).isEmpty());
    }

    void stateCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("known");
        // The spelling federalStateCode() gives back: capitals for a state, lower case for "none",
        // whatever case was read. It is compared for known codes alone.
        QTest::addColumn<QString>("written");
        QTest::newRow("upper case") << "NW" << true << "NW";
        QTest::newRow("lower case") << "sn" << true << "SN";
        QTest::newRow("none") << "none" << true << "none";
        QTest::newRow("NONE") << "NONE" << true << "none";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("unknown") << "XY" << false << "";
        // Case is forgiven but spaces are not: the code is not trimmed before it is looked up.
        QTest::newRow("with a space") << "BY " << false << "";
        QTest::newRow("a name") << "Bayern" << false << "";
    }
    void stateCodes() {
        QFETCH(QString, code);
        QFETCH(bool, known);
        QFETCH(QString, written);
        const std::optional<FederalState> state = federalStateOfCode(code);
        QCOMPARE(state.has_value(), known);
        if (known)
            QCOMPARE(federalStateCode(*state), written);
    }

    void everyStateHasCodeAndName() {
        // The sixteen states and None, which has to come first.
        QCOMPARE(allFederalStates().size(), 17);
        QCOMPARE(allFederalStates().first(), FederalState::None);
        QSet<QString> names;
        for (FederalState state : allFederalStates()) {
            // The round trip through the code fails if two states share one, because the lookup
            // could then return just one of them.
            QCOMPARE(federalStateOfCode(federalStateCode(state)), state);
            names << federalStateName(state);
        }
        // A set drops duplicates, so 17 entries mean that no two states share a name.
        QCOMPARE(names.size(), 17);
        QCOMPARE(federalStateName(FederalState::TH), QStringLiteral("Thüringen"));
    }
};

// This main creates a QCoreApplication, so the test runs without a display. The .moc file is
// included below because a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestPublicHolidays)
#include "tst_publicholidays.moc"
