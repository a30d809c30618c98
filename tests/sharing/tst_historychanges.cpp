// What "Verlauf…" says a change of the workshop's calendar was: the state,
// the weekdays worked, "Dauer in Arbeitstagen", each machine's capacity, and
// each closure or group's downtime added, removed or changed.
#include "historychanges.h"

#include <QTest>

using namespace korvelund;

namespace {

// Feeds pairs of calendar settings to describeCalendarChanges() and compares the German sentences
// it returns, text and order alike. with() builds settings from closures, weekdays and the
// working-days switch, while a lambda in machineChanges_data() builds them from machine
// capacities. Both data functions fill the same three columns, so one test body,
// calendarChanges(), serves both.
const Closure Inventory{QDate(2027, 3, 10), QDate(2027, 3, 12), QStringLiteral("Inventur")};
// The fourth value, the group, is what makes this a "Stillstand Presse" and not a "Betriebsruhe".
// First and last day are the same, so the expected texts give one date and no range.
const Closure PressDown{QDate(2027, 3, 10), QDate(2027, 3, 10), QStringLiteral("Wartung"),
                        QStringLiteral("Presse")};

// The weekdays are bits from Monday up: 0x1F sets five, Monday to Friday, and 0x3F adds Saturday.
CalendarSettings with(const QList<Closure>& closures, Weekdays weekdays = 0x1F,
                      bool workingDays = false) {
    CalendarSettings settings;
    settings.closures = closures;
    settings.workingWeekdays = weekdays;
    settings.durationInWorkingDays = workingDays;
    return settings;
}

} // namespace

class TestHistoryChanges : public QObject {
    Q_OBJECT

private slots:
    void calendarChanges_data() {
        QTest::addColumn<CalendarSettings>("before");
        QTest::addColumn<CalendarSettings>("after");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("nothing") << with({Inventory}) << with({Inventory}) << QStringList();
        QTest::newRow("a closure added")
            << with({}) << with({Inventory})
            << QStringList{"Kalender: Betriebsruhe 10.03.2027–12.03.2027 „Inventur“ hinzugefügt"};
        // The closure found on both sides is not mentioned.
        QTest::newRow("a downtime added")
            << with({Inventory}) << with({Inventory, PressDown})
            << QStringList{"Kalender: Stillstand Presse 10.03.2027 „Wartung“ hinzugefügt"};
        QTest::newRow("a downtime removed")
            << with({PressDown}) << with({})
            << QStringList{"Kalender: Stillstand Presse 10.03.2027 „Wartung“ entfernt"};
        // One entry gone and another come are told as a single change. Both kinds are named, since
        // the kind itself changed.
        QTest::newRow("a closure made a downtime")
            << with({Inventory}) << with({PressDown})
            << QStringList{"Kalender: Betriebsruhe 10.03.2027–12.03.2027 „Inventur“ geändert in "
                           "Stillstand Presse 10.03.2027 „Wartung“"};
        // One day more, up to 11.03.2027, for the same group: the new state is then given by its
        // dates and text, without repeating "Stillstand Presse".
        Closure longer = PressDown;
        longer.last = longer.last.addDays(1);
        QTest::newRow("a downtime changed")
            << with({PressDown}) << with({longer})
            << QStringList{"Kalender: Stillstand Presse 10.03.2027 „Wartung“ geändert in "
                           "10.03.2027–11.03.2027 „Wartung“"};
        QTest::newRow("a Saturday shift")
            << with({}) << with({}, 0x3F)
            << QStringList{"Kalender: Arbeitstage Mo, Di, Mi, Do, Fr, Sa statt Mo, Di, Mi, Do, Fr"};
        QTest::newRow("durations in working days")
            << with({}) << with({}, 0x1F, true)
            << QStringList{"Kalender: Dauer in Arbeitstagen eingeschaltet"};
        // Fixes the order when several things change at once: weekdays, then the duration switch,
        // then closures.
        QTest::newRow("both back, with a closure")
            << with({}, 0x3F, true) << with({Inventory})
            << QStringList{"Kalender: Arbeitstage Mo, Di, Mi, Do, Fr statt Mo, Di, Mi, Do, Fr, Sa",
                           "Kalender: Dauer in Arbeitstagen ausgeschaltet",
                           "Kalender: Betriebsruhe 10.03.2027–12.03.2027 „Inventur“ hinzugefügt"};
    }
    void machineChanges_data() {
        QTest::addColumn<CalendarSettings>("before");
        QTest::addColumn<CalendarSettings>("after");
        QTest::addColumn<QStringList>("said");
        const auto machines = [](const QList<MachineSettings>& each) {
            CalendarSettings settings;
            for (const MachineSettings& machine : each)
                settings.setMachine(machine);
            return settings;
        };
        const MachineSettings press{QStringLiteral("Presse"), 2};
        const MachineSettings saw{QStringLiteral("Säge"), 3};
        // A machine without an entry counts as taking one order at a time, hence "statt 1".
        QTest::newRow("a capacity set")
            << machines({}) << machines({press})
            << QStringList{"Kalender: Maschine Presse: 2 Aufträge zugleich statt 1"};
        // The press loses its entry and so falls from 2 back to 1, with the singular "Auftrag".
        // The saw is named in the spelling it was entered with.
        QTest::newRow("back to one, another set, in any letter case")
            << machines({press}) << machines({{QStringLiteral("säge"), 3}})
            << QStringList{"Kalender: Maschine Presse: 1 Auftrag zugleich statt 2",
                           "Kalender: Maschine säge: 3 Aufträge zugleich statt 1"};
        // The order in which machines were entered is no change.
        QTest::newRow("the same machines")
            << machines({press, saw}) << machines({saw, press}) << QStringList();
    }
    // QFETCH reads the row of the test function now running, so the shared body gets the rows of
    // machineChanges_data() here.
    void machineChanges() { calendarChanges(); }

    void calendarChanges() {
        QFETCH(CalendarSettings, before);
        QFETCH(CalendarSettings, after);
        QFETCH(QStringList, said);
        QCOMPARE(describeCalendarChanges(before, after), said);
    }
};

QTEST_GUILESS_MAIN(TestHistoryChanges)
#include "tst_historychanges.moc"
