#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace korvelund {

// The sixteen German states, and none: the nationwide holidays only.
enum class FederalState : std::uint8_t {
    None,
    BW, // Baden-Württemberg
    BY, // Bayern
    BE, // Berlin
    BB, // Brandenburg
    HB, // Bremen
    HH, // Hamburg
    HE, // Hessen
    MV, // Mecklenburg-Vorpommern
    NI, // Niedersachsen
    NW, // Nordrhein-Westfalen
    RP, // Rheinland-Pfalz
    SL, // Saarland
    SN, // Sachsen
    ST, // Sachsen-Anhalt
    SH, // Schleswig-Holstein
    TH, // Thüringen
};

// Every choice, None first, then the states in the order of their codes above.
const QList<FederalState>& allFederalStates();
// "BY", or "none" for the nationwide days only.
QString federalStateCode(FederalState state);
// The state of a code in any case ("by", "BY", "none"); nothing for an unknown code.
std::optional<FederalState> federalStateOfCode(const QString& code);
// "Bayern"; "Kein Bundesland (nur bundesweite Feiertage)" for None.
QString federalStateName(FederalState state);

enum class Holiday : std::uint8_t {
    Neujahr = 1,
    HeiligeDreiKoenige,
    Frauentag,
    Karfreitag,
    Ostermontag,
    TagDerArbeit,
    ChristiHimmelfahrt,
    Pfingstmontag,
    Fronleichnam,
    MariaeHimmelfahrt,
    Weltkindertag,
    TagDerDeutschenEinheit,
    Reformationstag,
    Allerheiligen,
    BussUndBettag,
    ErsterWeihnachtstag,
    ZweiterWeihnachtstag,
};
constexpr int HolidayCount = 17;

// "Tag der Deutschen Einheit", "Buß- und Bettag", ...
QString holidayName(Holiday holiday);

// Easter Sunday of a year in the Gregorian calendar (the anonymous
// Gregorian computus); invalid for years before 1.
QDate easterSunday(int year);

struct PublicHoliday {
    QDate date;
    Holiday holiday;
    bool operator==(const PublicHoliday&) const = default;
};

// The public holidays of a year in a state, by date (two on one date in the
// years Christi Himmelfahrt falls on the 1st of May).
QList<PublicHoliday> publicHolidays(int year, FederalState state);

// The holidays on one date, found without building the year's list.
struct HolidaysOnDate {
    std::array<Holiday, 2> holidays{};
    int count = 0;
};
HolidaysOnDate holidaysOn(QDate date, FederalState state);

} // namespace korvelund
