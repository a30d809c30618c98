/*
 * Works out the German public holidays of a year and state. Both queries, a whole year's list and
 * the holidays of one day, compute Easter first, then go through the holiday numbers 1 to
 * HolidayCount, with one function giving the date and another deciding whether the state keeps the
 * day. The enumerators must therefore be numbered from 1 without gaps. Years without a valid
 * Easter give empty results.
 */
#include "publicholidays.h"

#include <algorithm>

namespace korvelund {

namespace {

using S = FederalState;

struct StateInfo {
    FederalState state;
    const char* code;
    const char* name; // UTF-8
};

// The rows must stand in the order of the FederalState values, since infoOf() uses the value as
// index. allFederalStates() returns them in this order too.
constexpr StateInfo States[] = {
    {S::None, "none", "Kein Bundesland (nur bundesweite Feiertage)"},
    {S::BW, "BW", "Baden-Württemberg"},
    {S::BY, "BY", "Bayern"},
    {S::BE, "BE", "Berlin"},
    {S::BB, "BB", "Brandenburg"},
    {S::HB, "HB", "Bremen"},
    {S::HH, "HH", "Hamburg"},
    {S::HE, "HE", "Hessen"},
    {S::MV, "MV", "Mecklenburg-Vorpommern"},
    {S::NI, "NI", "Niedersachsen"},
    {S::NW, "NW", "Nordrhein-Westfalen"},
    {S::RP, "RP", "Rheinland-Pfalz"},
    {S::SL, "SL", "Saarland"},
    {S::SN, "SN", "Sachsen"},
    {S::ST, "ST", "Sachsen-Anhalt"},
    {S::SH, "SH", "Schleswig-Holstein"},
    {S::TH, "TH", "Thüringen"},
};

const StateInfo& infoOf(FederalState state) {
    return States[static_cast<int>(state)];
}

bool isOneOf(FederalState state, std::initializer_list<FederalState> states) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

// Whether a state keeps the holiday in that year, by the states' holiday laws.
bool isObserved(Holiday holiday, int year, FederalState state) {
    // For the regional days a state not named gets false, and so does None, apart from
    // Reformationstag in 2017.
    switch (holiday) {
    case Holiday::HeiligeDreiKoenige:
        return isOneOf(state, {S::BW, S::BY, S::ST});
    case Holiday::Frauentag:
        return (state == S::BE && year >= 2019) || (state == S::MV && year >= 2023);
    case Holiday::Fronleichnam:
        return isOneOf(state, {S::BW, S::BY, S::HE, S::NW, S::RP, S::SL});
    case Holiday::MariaeHimmelfahrt:
        // Bavaria keeps this day only in some of its municipalities, which a list by state cannot
        // express.
        return state == S::SL;
    case Holiday::Weltkindertag:
        return state == S::TH && year >= 2019;
    case Holiday::Reformationstag:
        // The 500th anniversary made it a holiday everywhere in 2017.
        return year == 2017 || isOneOf(state, {S::BB, S::MV, S::SN, S::ST, S::TH}) ||
               (year >= 2018 && isOneOf(state, {S::HB, S::HH, S::NI, S::SH}));
    case Holiday::Allerheiligen:
        return isOneOf(state, {S::BW, S::BY, S::NW, S::RP, S::SL});
    case Holiday::BussUndBettag:
        return state == S::SN;
    default:
        // A holiday added to the enumeration without a case here counts as nationwide.
        return true; // the nationwide days
    }
}

QDate dateIn(Holiday holiday, int year, QDate easter) {
    switch (holiday) {
    case Holiday::Neujahr:
        return QDate(year, 1, 1);
    case Holiday::HeiligeDreiKoenige:
        return QDate(year, 1, 6);
    case Holiday::Frauentag:
        return QDate(year, 3, 8);
    case Holiday::Karfreitag:
        // The movable days are offsets from Easter Sunday, and addDays() crosses the months. With
        // Easter on 31 March 2024: Karfreitag 29 March, Christi Himmelfahrt 9 May, Pfingstmontag
        // 20 May, Fronleichnam 30 May.
        return easter.addDays(-2);
    case Holiday::Ostermontag:
        return easter.addDays(1);
    case Holiday::TagDerArbeit:
        return QDate(year, 5, 1);
    case Holiday::ChristiHimmelfahrt:
        return easter.addDays(39);
    case Holiday::Pfingstmontag:
        return easter.addDays(50);
    case Holiday::Fronleichnam:
        return easter.addDays(60);
    case Holiday::MariaeHimmelfahrt:
        return QDate(year, 8, 15);
    case Holiday::Weltkindertag:
        return QDate(year, 9, 20);
    case Holiday::TagDerDeutschenEinheit:
        return QDate(year, 10, 3);
    case Holiday::Reformationstag:
        return QDate(year, 10, 31);
    case Holiday::Allerheiligen:
        return QDate(year, 11, 1);
    case Holiday::BussUndBettag: {
        // The Wednesday before the 23rd of November: the 16th to the 22nd.
        const QDate before(year, 11, 22);
        // Goes back to the nearest Wednesday (day 3), or stays if the 22nd is one. In 2024 the
        // 22nd is a Friday: (5 - 3 + 7) % 7 = 2, so the 20th. The + 7 keeps the remainder from
        // going negative on a Monday or Tuesday.
        return before.addDays(-((before.dayOfWeek() - 3 + 7) % 7));
    }
    case Holiday::ErsterWeihnachtstag:
        return QDate(year, 12, 25);
    case Holiday::ZweiterWeihnachtstag:
        return QDate(year, 12, 26);
    }
    return {};
}

} // namespace

const QList<FederalState>& allFederalStates() {
    static const QList<FederalState> states = [] {
        QList<FederalState> list;
        for (const StateInfo& info : States)
            list << info.state;
        return list;
    }();
    return states;
}

QString federalStateCode(FederalState state) {
    return QString::fromLatin1(infoOf(state).code);
}

// An unknown code gives no value, which stays distinct from "none", the code of a real entry.
std::optional<FederalState> federalStateOfCode(const QString& code) {
    for (const StateInfo& info : States) {
        if (code.compare(QLatin1String(info.code), Qt::CaseInsensitive) == 0)
            return info.state;
    }
    return std::nullopt;
}

QString federalStateName(FederalState state) {
    return QString::fromUtf8(infoOf(state).name);
}

QString holidayName(Holiday holiday) {
    switch (holiday) {
    case Holiday::Neujahr:
        return QStringLiteral("Neujahr");
    case Holiday::HeiligeDreiKoenige:
        return QStringLiteral("Heilige Drei Könige");
    case Holiday::Frauentag:
        return QStringLiteral("Internationaler Frauentag");
    case Holiday::Karfreitag:
        return QStringLiteral("Karfreitag");
    case Holiday::Ostermontag:
        return QStringLiteral("Ostermontag");
    case Holiday::TagDerArbeit:
        return QStringLiteral("Tag der Arbeit");
    case Holiday::ChristiHimmelfahrt:
        return QStringLiteral("Christi Himmelfahrt");
    case Holiday::Pfingstmontag:
        return QStringLiteral("Pfingstmontag");
    case Holiday::Fronleichnam:
        return QStringLiteral("Fronleichnam");
    case Holiday::MariaeHimmelfahrt:
        return QStringLiteral("Mariä Himmelfahrt");
    case Holiday::Weltkindertag:
        return QStringLiteral("Weltkindertag");
    case Holiday::TagDerDeutschenEinheit:
        return QStringLiteral("Tag der Deutschen Einheit");
    case Holiday::Reformationstag:
        return QStringLiteral("Reformationstag");
    case Holiday::Allerheiligen:
        return QStringLiteral("Allerheiligen");
    case Holiday::BussUndBettag:
        return QStringLiteral("Buß- und Bettag");
    case Holiday::ErsterWeihnachtstag:
        return QStringLiteral("1. Weihnachtstag");
    case Holiday::ZweiterWeihnachtstag:
        return QStringLiteral("2. Weihnachtstag");
    }
    return {};
}

QDate easterSunday(int year) {
    // QDate has no year 0, and negative remainders would upset the arithmetic below. The invalid
    // date tells the callers to return nothing.
    if (year < 1)
        return {};
    // The anonymous Gregorian Easter algorithm, in integer division throughout. For 2024: a = 10,
    // b = 20, c = 24, d = 5, e = 0, f = 1, g = 6, h = 4, i = 6, k = 0, l = 5, m = 0, which gives
    // 31 March.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    // Days from 21 March to the Easter full moon; `l` below then leads on to the Sunday after it.
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    // 1 only in rare late cases, where it takes off a week: h = 29 and l = 6 would give 26 April
    // and become 19 April.
    const int m = (a + 11 * h + 22 * l) / 451;
    // The 114 makes the quotient the month and the remainder the day less one: 123 is 3 with 30
    // left, 31 March; 124 is 4 with 0 left, 1 April.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QList<PublicHoliday> publicHolidays(int year, FederalState state) {
    QList<PublicHoliday> list;
    const QDate easter = easterSunday(year);
    if (!easter.isValid())
        return list;
    for (int id = 1; id <= HolidayCount; ++id) {
        const auto holiday = static_cast<Holiday>(id);
        if (isObserved(holiday, year, state))
            list.append({dateIn(holiday, year, easter), holiday});
    }
    // The movable days change their place among the fixed ones from year to year. Two on one date
    // keep the order of their numbers, as on 1 May 2008, both Tag der Arbeit and Christi
    // Himmelfahrt.
    std::stable_sort(list.begin(), list.end(), [](const PublicHoliday& a, const PublicHoliday& b) {
        return a.date < b.date;
    });
    return list;
}

HolidaysOnDate holidaysOn(QDate date, FederalState state) {
    HolidaysOnDate found;
    // An invalid date has year 0, for which easterSunday() returns an invalid date, so computing
    // it before the check does no harm.
    const QDate easter = easterSunday(date.year());
    if (!date.isValid() || !easter.isValid())
        return found;
    // Stops at two, so the index below never goes past the second slot.
    for (int id = 1; id <= HolidayCount && found.count < 2; ++id) {
        const auto holiday = static_cast<Holiday>(id);
        if (dateIn(holiday, date.year(), easter) == date && isObserved(holiday, date.year(), state))
            found.holidays[static_cast<size_t>(found.count++)] = holiday;
    }
    return found;
}

} // namespace korvelund
