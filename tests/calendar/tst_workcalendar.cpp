// The workshop's calendar: kinds of days, their names, working days.
#include "workcalendar.h"

#include <QTest>

using namespace korvelund;

namespace {

// Bavaria, 2026: Thursday 4 June is Fronleichnam; a closure over Friday
// 5 June ("Brückentag"), a closure of two weeks in August, and an
// inventory day on a Monday.
CalendarSettings bavaria() {
    CalendarSettings settings;
    settings.state = FederalState::BY;
    // Each closure has a first and a last day, both counted in, and a text. The fourth field, a
    // group, is left out, so these closures hold for the whole workshop. The last one crosses the
    // turn of the year and ends on a Bavarian holiday, which lets the tests check both edges.
    settings.closures = {
        {QDate(2026, 6, 5), QDate(2026, 6, 5), QStringLiteral("Brückentag")},
        {QDate(2026, 8, 3), QDate(2026, 8, 14), QStringLiteral("Betriebsurlaub")},
        {QDate(2026, 9, 7), QDate(2026, 9, 7), QStringLiteral("Inventur")},
        // Over Christmas: holidays inside keep their kind.
        {QDate(2026, 12, 24), QDate(2027, 1, 6), QStringLiteral("Betriebsruhe")},
    };
    return settings;
}

} // namespace

// This lets DayKind travel through QVariant as a test column. The macro specialises a Qt template,
// so it stands outside the namespaces and takes the full name, ahead of the first use.
Q_DECLARE_METATYPE(korvelund::DayKind)

class TestWorkCalendar : public QObject {
    Q_OBJECT

private slots:
    // The rows fix which kind wins when several apply: a holiday before a closure, a closure
    // before a weekend, and a working day if nothing else holds. The lists of names are separate
    // from the kind, so a closure that loses to a holiday is still listed.
    void kindOfDay_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<DayKind>("kind");
        QTest::addColumn<QStringList>("holidays");
        QTest::addColumn<QStringList>("closures");
        QTest::newRow("Wednesday")
            << QDate(2026, 6, 3) << DayKind::Working << QStringList() << QStringList();
        QTest::newRow("Fronleichnam") << QDate(2026, 6, 4) << DayKind::Holiday
                                      << QStringList{"Fronleichnam"} << QStringList();
        QTest::newRow("closure on a Friday")
            << QDate(2026, 6, 5) << DayKind::Closure << QStringList() << QStringList{"Brückentag"};
        QTest::newRow("Saturday") << QDate(2026, 6, 6) << DayKind::Weekend << QStringList()
                                  << QStringList();
        // 8 August 2026 is a Saturday within the two weeks, and the closure outranks the weekend.
        QTest::newRow("weekend inside a closure") << QDate(2026, 8, 8) << DayKind::Closure
                                                  << QStringList() << QStringList{"Betriebsurlaub"};
        // The kind is Holiday, yet the closure's text is still reported beside the holiday's name.
        QTest::newRow("holiday inside a closure")
            << QDate(2026, 12, 25) << DayKind::Holiday << QStringList{"1. Weihnachtstag"}
            << QStringList{"Betriebsruhe"};
        QTest::newRow("holiday on a Sunday") << QDate(2026, 11, 1) << DayKind::Holiday
                                             << QStringList{"Allerheiligen"} << QStringList();
        QTest::newRow("closure into the next year") << QDate(2027, 1, 4) << DayKind::Closure
                                                    << QStringList() << QStringList{"Betriebsruhe"};
        QTest::newRow("its last day is a holiday")
            << QDate(2027, 1, 6) << DayKind::Holiday << QStringList{"Heilige Drei Könige"}
            << QStringList{"Betriebsruhe"};
        // The closure includes its last day, 6 January, and ends there: Thursday the 7th is worked
        // again.
        QTest::newRow("the day after")
            << QDate(2027, 1, 7) << DayKind::Working << QStringList() << QStringList();
    }
    void kindOfDay() {
        QFETCH(QDate, date);
        QFETCH(DayKind, kind);
        QFETCH(QStringList, holidays);
        QFETCH(QStringList, closures);
        // The table of a plan, one that misses the day, and none: one answer.
        const WorkCalendar covering(bavaria(), QDate(2026, 1, 1), QDate(2027, 12, 31));
        // This table lies in 2030, so each date of the rows falls outside it and has to be
        // answered from the rules.
        const WorkCalendar elsewhere(bavaria(), QDate(2030, 1, 1), QDate(2030, 3, 1));
        // The loop takes addresses, so both calendars are tested in place and not copied.
        for (const WorkCalendar* calendar : {&covering, &elsewhere}) {
            QCOMPARE(calendar->kind(date), kind);
            QCOMPARE(calendar->isWorkingDay(date), kind == DayKind::Working);
            const CalendarDay day = calendar->day(date);
            QCOMPARE(day.kind, kind);
            // The weekend flag follows the weekday alone and is set even if another kind wins:
            // Sunday 1 November 2026 is a Holiday with weekend true. The comparison with 6 holds
            // because bavaria() leaves the working weekdays at their default, Monday to Friday.
            QCOMPARE(day.weekend, date.dayOfWeek() >= 6);
            QCOMPARE(day.holidays, holidays);
            QCOMPARE(day.closures, closures);
        }
    }

    // The table and the rules agree on every day of three years, for every state.
    void tableAgreesWithTheRules() {
        for (FederalState state : allFederalStates()) {
            CalendarSettings settings = bavaria();
            // Just the state is exchanged; the closures of bavaria() stay, so holidays and
            // closures overlap differently from state to state.
            settings.state = state;
            const QDate first(2025, 11, 20);
            const WorkCalendar table = WorkCalendar::forPlan(settings, first, 1100);
            QCOMPARE(table.first(), first);
            // The length counts the first day, so 1100 days end 1099 days after it, on 23 November
            // 2028. The span takes in the leap day of 2028.
            QCOMPARE(table.last(), first.addDays(1099));
            // Invalid dates mean no table at all, and each answer comes from the rules. first() is
            // then invalid as well.
            const WorkCalendar rules(settings, {}, {});
            QVERIFY(!rules.first().isValid());
            // The loop starts 30 days before the table and ends 31 days after its last day, so the
            // change from table to rules is crossed at both edges.
            for (QDate date = first.addDays(-30); date <= first.addDays(1130);
                 date = date.addDays(1)) {
                // A plain comparison with QFAIL puts the day and the state into the message, which
                // QCOMPARE within these loops would not show.
                if (table.kind(date) != rules.kind(date))
                    QFAIL(
                        qPrintable(QStringLiteral("%1 in %2")
                                       .arg(date.toString(Qt::ISODate), federalStateCode(state))));
            }
        }
    }

    void workingDays_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<int>("days");
        // Both ends count: the 1st, 2nd and 3rd of June make three.
        QTest::newRow("Monday to Wednesday") << QDate(2026, 6, 1) << QDate(2026, 6, 3) << 3;
        QTest::newRow("one holiday") << QDate(2026, 6, 4) << QDate(2026, 6, 4) << 0;
        // Mon 1 June to Tue 9 June: 7 weekdays, less Fronleichnam and the
        // closure on Friday, and the weekend between.
        QTest::newRow("across holiday, closure and weekend")
            << QDate(2026, 6, 1) << QDate(2026, 6, 9) << 5;
        QTest::newRow("the whole closure in August")
            << QDate(2026, 8, 3) << QDate(2026, 8, 14) << 0;
        // Monday 27 July to Friday 21 August has 20 weekdays; the closure takes ten of them and
        // leaves the week before and the week after.
        QTest::newRow("a week either side of it") << QDate(2026, 7, 27) << QDate(2026, 8, 21) << 10;
        // A range turned round gives 0, not a negative count.
        QTest::newRow("last before first") << QDate(2026, 6, 9) << QDate(2026, 6, 1) << 0;
        QTest::newRow("one working day") << QDate(2026, 6, 8) << QDate(2026, 6, 8) << 1;
        // 2026: 261 weekdays; Bavaria's holidays on weekdays: 1.1., 6.1.,
        // 3.4., 6.4., 1.5., 14.5., 25.5., 4.6., 26.12. is a Saturday,
        // 3.10. a Saturday, 1.11. a Sunday, 25.12. a Friday: 9; closures
        // on weekdays: 5.6., ten days in August, 7.9., 24., 28.–31.12.: 17.
        QTest::newRow("the year 2026") << QDate(2026, 1, 1) << QDate(2026, 12, 31) << 235;
    }
    void workingDays() {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(int, days);
        // Covered in full, in part (the range runs out of the table on
        // either side) and not at all.
        const WorkCalendar full(bavaria(), QDate(2025, 12, 1), QDate(2027, 2, 1));
        // This table runs from 3 June to 10 August. The range from 1 to 9 June begins before it,
        // the one to 21 August ends after it, and the whole year sticks out on both sides, so
        // counts from the table and from the rules have to add up without missing or doubling a
        // day at the seams.
        const WorkCalendar part(bavaria(), QDate(2026, 6, 3), QDate(2026, 8, 10));
        const WorkCalendar none(bavaria(), {}, {});
        QCOMPARE(full.workingDays(first, last), days);
        QCOMPARE(part.workingDays(first, last), days);
        QCOMPARE(none.workingDays(first, last), days);
    }

    void invalidClosuresCountForNothing() {
        CalendarSettings settings;
        // One closure ends before it starts, the other has no first day. Neither may close a day,
        // not even the days named as their ends.
        settings.closures = {{QDate(2026, 6, 10), QDate(2026, 6, 8), QStringLiteral("verdreht")},
                             {QDate(), QDate(2026, 6, 9), QStringLiteral("ohne Anfang")}};
        const WorkCalendar calendar(settings, QDate(2026, 6, 1), QDate(2026, 6, 30));
        // 8 to 10 June 2026 are Monday to Wednesday, and the settings name no state, so nothing
        // but a closure could take these days from the working ones.
        for (int day = 8; day <= 10; ++day) {
            QCOMPARE(calendar.kind(QDate(2026, 6, day)), DayKind::Working);
            QVERIFY(calendar.day(QDate(2026, 6, day)).closures.isEmpty());
        }
    }

    // A range beyond the limit is cut; the days past it still answer.
    void aHugeRangeIsCut() {
        const WorkCalendar calendar(bavaria(), QDate(1, 1, 1), QDate(9999, 12, 31));
        // daysTo() gives the distance between two days, so one is added to count both ends.
        QCOMPARE(calendar.first().daysTo(calendar.last()) + 1, WorkCalendar::MaxCoveredDays);
        QCOMPARE(calendar.kind(QDate(2026, 6, 4)), DayKind::Holiday);
    }

    void defaultCalendarHasTheNationwideDays() {
        // Built without settings or dates, the calendar still answers from the default settings.
        const WorkCalendar calendar;
        QCOMPARE(calendar.settings(), CalendarSettings());
        QCOMPARE(calendar.kind(QDate(2026, 10, 3)), DayKind::Holiday); // on a Saturday
        QCOMPARE(calendar.kind(QDate(2026, 10, 4)), DayKind::Weekend);
        QCOMPARE(calendar.kind(QDate(2026, 10, 5)), DayKind::Working);
        QCOMPARE(calendar.kind(QDate(2026, 5, 1)), DayKind::Holiday);
        QCOMPARE(calendar.kind(QDate(2026, 6, 4)),
                 DayKind::Working); // Fronleichnam: not everywhere
        QCOMPARE(calendar.day(QDate(2026, 10, 3)).holidays,
                 QStringList{"Tag der Deutschen Einheit"});
    }

    // A Saturday shift: Saturdays are worked, Sundays stay off; weekends
    // count by the weekdays chosen, with the table and by the rules alike.
    void workingWeekdays_data() {
        QTest::addColumn<int>("weekdays");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<DayKind>("kind");
        // A weekday's bit is its Qt number less one: Saturday is day 6 and so bit 5, Monday is day
        // 1 and so bit 0.
        const int saturdayShift = CalendarSettings::MondayToFriday | (1 << 5);
        QTest::newRow("Saturday off")
            << int(CalendarSettings::MondayToFriday) << QDate(2026, 6, 13) << DayKind::Weekend;
        QTest::newRow("Saturday shift") << saturdayShift << QDate(2026, 6, 13) << DayKind::Working;
        QTest::newRow("Sunday stays off")
            << saturdayShift << QDate(2026, 6, 14) << DayKind::Weekend;
        // Working on Saturdays does not turn a holiday into a working day: 3 October 2026 is a
        // Saturday and stays a Holiday.
        QTest::newRow("a holiday on a worked Saturday")
            << saturdayShift << QDate(2026, 10, 3) << DayKind::Holiday;
        // The kind Weekend means a weekday that is not worked, so with bit 0 cleared even Monday
        // 15 June gets it.
        QTest::newRow("Monday off")
            << int(CalendarSettings::MondayToFriday & ~1) << QDate(2026, 6, 15) << DayKind::Weekend;
    }
    void workingWeekdays() {
        QFETCH(int, weekdays);
        QFETCH(QDate, date);
        QFETCH(DayKind, kind);
        CalendarSettings settings;
        settings.workingWeekdays = Weekdays(weekdays);
        const WorkCalendar table(settings, QDate(2026, 1, 1), QDate(2026, 12, 31));
        const WorkCalendar rules(settings, {}, {});
        QCOMPARE(table.kind(date), kind);
        QCOMPARE(rules.kind(date), kind);
        // The flag follows the chosen weekdays, not Saturday and Sunday as such: it is false on a
        // worked Saturday and true on a free Monday.
        QCOMPARE(table.day(date).weekend, !settings.worksOn(date.dayOfWeek()));
    }

    // A downtime names a group: only that group's calendar knows it, in
    // any case of the name; the workshop's closure on the same day wins.
    void downtimeCountsForItsGroupOnly() {
        CalendarSettings settings;
        // The fourth field names the group. Without it, as for the Inventur, the closure holds for
        // all. Both entries cover 12 March, so that day shows which of them wins.
        settings.closures = {
            {QDate(2027, 3, 10), QDate(2027, 3, 12), QStringLiteral("Wartung"),
             QStringLiteral("Presse")},
            {QDate(2027, 3, 12), QDate(2027, 3, 12), QStringLiteral("Inventur")},
        };
        const WorkCalendar workshop(settings, QDate(2027, 1, 1), QDate(2027, 12, 31));
        // The lookup also ignores the space after the name. The result is a reference, and
        // workshop has to outlive it.
        const WorkCalendar& press = workshop.forGroup(u"presse ");
        QVERIFY(workshop.hasGroupCalendars());
        // A group without a downtime of its own gets the workshop's calendar itself, the same
        // object and not an equal copy, hence the comparison of addresses.
        QCOMPARE(&workshop.forGroup(u"Lackiererei"), &workshop);
        QVERIFY(&press != &workshop);
        // The group keeps the spelling from the settings, not the one used to ask for it.
        QCOMPARE(press.group(), QStringLiteral("Presse"));
        const WorkCalendar byRules(settings, {}, {});
        for (const WorkCalendar* calendar : {&workshop, &press, &byRules.forGroup(u"Presse")}) {
            // The workshop's own calendar has an empty group, which tells it apart from the two
            // calendars of the press in this loop.
            const bool ofPress = !calendar->group().isEmpty();
            QCOMPARE(calendar->kind(QDate(2027, 3, 10)),
                     ofPress ? DayKind::Downtime : DayKind::Working);
            QCOMPARE(calendar->kind(QDate(2027, 3, 12)), DayKind::Closure);
            // Downtimes have a list of their own and do not appear among the closures, which the
            // next check confirms for the same day.
            QCOMPARE(calendar->day(QDate(2027, 3, 11)).downtimes,
                     ofPress ? QStringList{"Wartung"} : QStringList());
            QVERIFY(calendar->day(QDate(2027, 3, 11)).closures.isEmpty());
            // Wed 10 to Fri 12 March: three weekdays, one closed for all.
            QCOMPARE(calendar->workingDays(QDate(2027, 3, 10), QDate(2027, 3, 12)),
                     ofPress ? 0 : 2);
        }
    }

    // The n-th working day after a day, and the working day a bar starts on.
    void workingDaysOnward_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("count");
        QTest::addColumn<QDate>("after");
        // Bavaria 2026: Fronleichnam Thu 4 June, the closure on Fri 5 June.
        QTest::newRow("the next day") << QDate(2026, 6, 1) << 1 << QDate(2026, 6, 2);
        // After Wednesday 3 June come the holiday, the closure and the weekend, so the first
        // working day is Monday the 8th.
        QTest::newRow("over holiday, closure and weekend")
            << QDate(2026, 6, 3) << 1 << QDate(2026, 6, 8);
        // The third working day after 3 June: the 8th, the 9th, then the 10th.
        QTest::newRow("with a lag of two") << QDate(2026, 6, 3) << 3 << QDate(2026, 6, 10);
        // A count of 0 returns the day unchanged, even though 6 June is a Saturday; it does not
        // move on to a working day.
        QTest::newRow("none: the day itself") << QDate(2026, 6, 6) << 0 << QDate(2026, 6, 6);
        // From Friday 31 July the search passes a weekend, the two closed weeks and the weekend
        // after them, and reaches Monday 17 August.
        QTest::newRow("over the August closure") << QDate(2026, 7, 31) << 1 << QDate(2026, 8, 17);
    }
    void workingDaysOnward() {
        QFETCH(QDate, day);
        QFETCH(int, count);
        QFETCH(QDate, after);
        const WorkCalendar table(bavaria(), QDate(2026, 1, 1), QDate(2026, 12, 31));
        const WorkCalendar rules(bavaria(), {}, {});
        QCOMPARE(table.workingDayAfter(day, count), after);
        QCOMPARE(rules.workingDayAfter(day, count), after);
    }

    void workingDayFrom() {
        const WorkCalendar calendar(bavaria(), QDate(2026, 1, 1), QDate(2026, 12, 31));
        // A day that is worked is its own answer, whereas workingDayAfter() with a count of 1
        // moves on to the next.
        QCOMPARE(calendar.workingDayFrom(QDate(2026, 6, 3)), QDate(2026, 6, 3));
        QCOMPARE(calendar.workingDayFrom(QDate(2026, 6, 4)), QDate(2026, 6, 8));
        // With true the search runs backwards: from Sunday the 7th past Saturday, the closure and
        // the holiday to Wednesday the 3rd.
        QCOMPARE(calendar.workingDayFrom(QDate(2026, 6, 7), true), QDate(2026, 6, 3));
        // Closed for ever: no working day to be found, and no endless search.
        CalendarSettings closed;
        closed.closures = {{QDate(2000, 1, 1), QDate(2099, 12, 31), QStringLiteral("zu")}};
        const WorkCalendar never(closed, QDate(2026, 1, 1), QDate(2026, 12, 31));
        // Working days come again in January 2100, so an invalid date here means that the search
        // gives up long before that. Callers have to check the result.
        QVERIFY(!never.workingDayFrom(QDate(2026, 6, 1)).isValid());
        QVERIFY(!never.workingDayAfter(QDate(2026, 6, 1), 1).isValid());
    }

    void closureGroup_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain") << "Presse"
                               << "Presse";
        // The ends are trimmed, then brackets and bar each become one question mark, so the
        // bracket and the bar next to each other leave two.
        QTest::newRow("marks of a label") << " Presse (alt)|2 "
                                          << "Presse ?alt??2";
        QTest::newRow("an equals sign") << "Ofen=2"
                                        << "Ofen?2";
        // A group name is cut to 64 characters; the text of a closure, tested below, may have 100.
        QTest::newRow("too long") << QString(80, u'p') << QString(64, u'p');
        QTest::newRow("a comment's mark first") << "#1 Presse"
                                                << "?1 Presse";
        // Trimming has to come before the look at the first character, or the spaces would hide
        // the semicolon.
        QTest::newRow("a semicolon after spaces") << "  ;Ofen"
                                                  << "?Ofen";
        // The opening bracket is replaced because it stands first; the closing one further in
        // stays.
        QTest::newRow("a section's bracket") << "[Halle] Säge"
                                             << "?Halle] Säge";
        // The control character must be gone before the first character is judged, otherwise the
        // mark behind it would move to the front unchanged.
        QTest::newRow("a mark after a control character") << "\x04#Säge"
                                                          << "?Säge";
    }
    void closureGroup() {
        QFETCH(QString, group);
        QFETCH(QString, clean);
        QCOMPARE(cleanClosureGroup(group), clean);
    }

    void closureText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain") << "Inventur"
                               << "Inventur";
        QTest::newRow("spaces around") << "  Inventur \t"
                                       << "Inventur";
        // Each control character becomes one space and runs are not merged, so a carriage return
        // with a line feed leaves two.
        QTest::newRow("line breaks") << "Betriebs\nruhe\r\n2026"
                                     << "Betriebs ruhe  2026";
        QTest::newRow("umlauts") << "Schließtage Öfen"
                                 << "Schließtage Öfen";
        QTest::newRow("too long") << QString(150, u'x') << QString(100, u'x');
        // The emoji takes two UTF-16 units, which makes 101 in all. A cut at 100 would keep half
        // of the pair, so the whole character goes and 99 remain.
        QTest::newRow("cut before a pair")
            << QString(99, u'x') + QString::fromUcs4(U"\U0001F600") << QString(99, u'x');
    }
    void closureText() {
        QFETCH(QString, text);
        QFETCH(QString, clean);
        QCOMPARE(cleanClosureText(text), clean);
    }
};

// Nothing here needs a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestWorkCalendar)
#include "tst_workcalendar.moc"
