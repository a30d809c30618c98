// What a change of orders does to the rest of the plan: successors pushed
// through their chains over lags, weekends, holidays, closures and a
// machine's downtime; running orders moving the plan's first day back; and
// the changes refused because an order would leave the plan.
#include "orderlinks.h"
#include "planreschedule.h"
#include "tablefixture.h"

#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

Q_DECLARE_METATYPE(korvelund::CalendarSettings)

namespace {

// Day column c is 28 February 2027 + c: column 1 is Monday 1 March, the
// weekends are columns 6-7, 13-14, 20-21, 27-28, 34-35; Good Friday is
// column 26, Easter Monday column 29. The last day, column 39, is 8 April.
const QDate Base(2027, 2, 28);
// The locale is fixed because the expected refusals spell out German dates, whatever the machine
// is set to.
const DateText Dates(QLocale(QLocale::German, QLocale::Germany));

// Both ends are included. Columns below 1 are allowed and give days before the plan's first: -2 is
// 26 February.
DayRange columns(int first, int last) {
    return {Base.addDays(first), Base.addDays(last)};
}

// "1>2" links order 1 to order 2, "1>2+3" with a lag of three working days;
// orders are numbered top down.
QMap<OrderId, OrderAttributes> linksOf(const QString& text) {
    // Links are stored with the successor: "1>2+3" puts {1, 3} among the predecessors of order 2.
    QMap<OrderId, OrderAttributes> attributes;
    // Empty parts must be skipped, as a text without links would otherwise yield one part with no
    // ">" and `ends[1]` would be out of range.
    for (const QString& link : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ends = link.split(u'>');
        const QStringList target = ends[1].split(u'+');
        attributes[target[0].toInt()].predecessors.append(
            {ends[0].toInt(), target.size() > 1 ? target[1].toInt() : 0});
    }
    return attributes;
}

// Free rows use up no number, so the ids run without gaps and match the row numbers only while no
// free row lies between the orders.
PlanTable numbered(const QStringList& rows) {
    PlanTable table = tableOf(rows);
    for (int row = 1, id = 1; row < table.rowCount(); ++row) {
        if (!table.isFreeRow(row))
            table.setOrderId(row, id++);
    }
    return table;
}

// The words are looked for anywhere in `kind`, so one case can combine them, as "working days,
// press down" does.
CalendarSettings calendar(const QString& kind) {
    CalendarSettings settings;
    settings.durationInWorkingDays = kind.contains(QLatin1String("working days"));
    // Columns 8 to 10 are Monday to Wednesday of the second week, right after a weekend. This
    // closure names no group and holds for all machines; the two below hold for the group in their
    // last field.
    if (kind.contains(QLatin1String("closure")))
        settings.closures.append({Base.addDays(8), Base.addDays(10), QStringLiteral("Umbau")});
    if (kind.contains(QLatin1String("press down")))
        settings.closures.append({Base.addDays(8), Base.addDays(10), QStringLiteral("Wartung"),
                                  QStringLiteral("Presse")});
    if (kind.contains(QLatin1String("paint down")))
        settings.closures.append(
            {Base.addDays(8), Base.addDays(10), QStringLiteral("Wartung"), QStringLiteral("Lack")});
    return settings;
}

// Rows and their spans as "row:first-last", the way the cases name them.
QStringList placesText(const QList<OrderPlace>& places) {
    // Sorted as text, so the cases don't depend on the order in which the places are returned.
    // Days are counted from the old base date, even when the plan's first day moves back.
    QStringList text;
    for (const OrderPlace& place : places)
        text << QStringLiteral("%1:%2-%3")
                    .arg(place.row)
                    .arg(Base.daysTo(place.days.first))
                    .arg(Base.daysTo(place.days.last));
    text.sort();
    return text;
}

} // namespace

class TestPlanReschedule : public QObject {
    Q_OBJECT

private slots:
    // Row 1 changes to `first`-`last`; the places of every order moved, and
    // how many of them the change pushed.
    void pushes_data() {
        // `places` lists the changed order along with those that had to move; an order that stays
        // put is missing from it. `pushed` leaves the changed order out of its count.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<int>("changedRow");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<int>("pushed");

        const QStringList pair{"Säge|A@1-3", "Säge|B@4-5"};
        // A ends on Thursday, so B starts on Friday, column 5. Its two days are calendar days here
        // and may run into Saturday, column 6; only the start has to be a working day.
        QTest::newRow("right behind") << pair << "1>2"
                                      << "" << 1 << 2 << 4 << QStringList{"1:2-4", "2:5-6"} << 1;
        QTest::newRow("over a weekend") << pair << "1>2"
                                        << "" << 1 << 3 << 5 << QStringList{"1:3-5", "2:8-9"} << 1;
        // A ends on Friday, column 5. The lag takes up the working days 8 and 9, which leaves 10
        // as the first possible start.
        QTest::newRow("a lag of two working days")
            << QStringList{"Säge|A@1-3", "Säge|B@8-9"} << "1>2+2"
            << "" << 1 << 3 << 5 << QStringList{"1:3-5", "2:10-11"} << 1;
        // B moves to 4-5, and that new end is what pushes C: column 6 is a Saturday, so C starts
        // on 8. Both count as pushed.
        QTest::newRow("through a chain")
            << QStringList{"Säge|A@1-2", "Säge|B@3-4", "Säge|C@5-5"} << "1>2,2>3"
            << "" << 1 << 2 << 3 << QStringList{"1:2-3", "2:4-5", "3:8-8"} << 2;
        QTest::newRow("never pulled") << QStringList{"Säge|A@3-4", "Säge|B@8-9"} << "1>2"
                                      << "" << 1 << 1 << 2 << QStringList{"1:1-2"} << 0;
        QTest::newRow("late enough stays") << QStringList{"Säge|A@1-2", "Säge|B@8-9"} << "1>2"
                                           << "" << 1 << 2 << 3 << QStringList{"1:2-3"} << 0;
        // After column 25 come Good Friday, the weekend and Easter Monday, 26 to 29, so 30 is the
        // next working day.
        QTest::newRow("over Easter")
            << QStringList{"Säge|A@22-24", "Säge|B@25-25"} << "1>2"
            << "" << 1 << 23 << 25 << QStringList{"1:23-25", "2:30-30"} << 1;
        QTest::newRow("over a closure")
            << pair << "1>2"
            << "closure" << 1 << 3 << 5 << QStringList{"1:3-5", "2:11-12"} << 1;
        // The downtime counts for the group of the order being pushed. B belongs to "Presse" and
        // waits until 11, while in the next case a downtime of "Lack" leaves it at 8.
        QTest::newRow("over the successor's downtime")
            << QStringList{"Säge|A@1-3", "Presse|B@4-5"} << "1>2"
            << "press down" << 1 << 3 << 5 << QStringList{"1:3-5", "2:11-12"} << 1;
        QTest::newRow("another machine's downtime")
            << QStringList{"Säge|A@1-3", "Presse|B@4-5"} << "1>2"
            << "paint down" << 1 << 3 << 5 << QStringList{"1:3-5", "2:8-9"} << 1;
        // B had two working days, 4 and 5. Starting on Friday it needs Monday as its second, so it
        // stretches to 5-8 instead of keeping its length in calendar days.
        QTest::newRow("working days kept over a weekend")
            << pair << "1>2"
            << "working days" << 1 << 2 << 4 << QStringList{"1:2-4", "2:5-8"} << 1;
        // B starts on Friday, column 5. The weekend and the downtime from 8 to 10 give it no
        // working day, so its second one is 11.
        QTest::newRow("working days kept over a downtime")
            << QStringList{"Säge|A@1-3", "Presse|B@4-5"} << "1>2"
            << "working days, press down" << 1 << 2 << 4 << QStringList{"1:2-4", "2:5-11"} << 1;
        // C now ends on 5 and A on 2. The later end counts: B may start after 5, and the weekend
        // takes it to 8.
        QTest::newRow("the later of two predecessors")
            << QStringList{"Säge|A@1-2", "Säge|B@5-6", "Säge|C@1-4"} << "1>2,3>2"
            << "" << 3 << 2 << 5 << QStringList{"2:8-9", "3:2-5"} << 1;
        QTest::newRow("the earlier of two predecessors moves nothing")
            << QStringList{"Säge|A@1-2", "Säge|B@5-6", "Säge|C@1-4"} << "1>2,3>2"
            << "" << 1 << 3 << 4 << QStringList{"1:3-4"} << 0;
        // Here the successor itself is changed. A still ends on 3, so B can't stay at 2-3 and
        // lands on 4-5. As the changed order it is not counted as pushed.
        QTest::newRow("a successor moved too early goes back")
            << QStringList{"Säge|A@1-3", "Säge|B@8-9"} << "1>2"
            << "" << 2 << 2 << 3 << QStringList{"2:4-5"} << 0;
        // B would have to move behind A, and A then behind B, without end. No order in the circle
        // is pushed, so the change to A stands alone.
        QTest::newRow("a circle from a hand-edited file is left alone")
            << QStringList{"Säge|A@1-3", "Säge|B@4-5"} << "1>2,2>1"
            << "" << 1 << 3 << 5 << QStringList{"1:3-5"} << 0;
    }
    void pushes() {
        QFETCH(QStringList, rows);
        QFETCH(QString, links);
        QFETCH(QString, calendar);
        QFETCH(int, changedRow);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, places);
        QFETCH(int, pushed);
        PlanTable draft = numbered(rows);
        // `::calendar` reaches the function above, which the fetched text of the same name hides.
        const Reschedule result =
            rescheduleOrders(draft, Base, Dates, linksOf(links), ::calendar(calendar),
                             {{changedRow, columns(first, last)}});
        QVERIFY2(!result.refused(), qPrintable(result.refusal));
        // None of these cases starts before column 1, so the plan's first day must stay where it
        // is.
        QCOMPARE(result.daysEarlier, 0);
        QCOMPARE(placesText(result.places), places);
        QCOMPARE(result.pushed, pushed);
    }

    // Row 1 is the changed one in each case, and the whole message is compared, so the dates and
    // titles in it are checked too.
    void refusals_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("links");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("an order past the plan's last day")
            << QStringList{"Säge|A@1-3"} << "" << 35 << 45
            << "„Säge|A“ liefe bis zum 14.04.2027, über den letzten Tag des Plans hinaus. Der "
               "letzte mögliche Tag ist der 08.04.2027. Es wurde nichts geändert.";
        // A ends on Monday, column 36. B's four days then take 37 to 40, one past the last column,
        // 39.
        QTest::newRow("a successor pushed past it")
            << QStringList{"Säge|A@29-31", "Presse|B@36-39"} << "1>2" << 33 << 36
            << "„Presse|B“ müsste als Nachfolger von „Säge|A“ bis zum 09.04.2027 laufen, über "
               "den letzten Tag des Plans hinaus (08.04.2027). Es wurde nichts geändert.";
        // Column -2 has to become column 1, which takes 3 days. The last day then moves from 39 to
        // 36, counted in the old columns, and B ends on 39.
        QTest::newRow("a running order that would push another off the plan")
            << QStringList{"Säge|A@1-3", "Lack|B@37-39"} << "" << -2 << 3
            << "„Säge|A“ beginnt am 26.02.2027, vor dem ersten Tag des Plans (01.03.2027). Dafür "
               "müsste der Plan 3 Tage früher beginnen, und „Lack|B“ (bis 08.04.2027) fiele "
               "hinten aus dem Plan. Es wurde nichts geändert.";
        // The limit is that of the plan after the move: 3 days earlier makes column 36, 5 April,
        // the last day, and the order ends on 37.
        QTest::newRow("a running order too long for the plan moved back")
            << QStringList{"Säge|A@1-3"} << "" << -2 << 37
            << "„Säge|A“ liefe bis zum 06.04.2027, über den letzten Tag des Plans hinaus. Der "
               "letzte mögliche Tag ist der 05.04.2027. Es wurde nichts geändert.";
    }
    void refusals() {
        QFETCH(QStringList, rows);
        QFETCH(QString, links);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, refusal);
        const Reschedule result = rescheduleOrders(numbered(rows), Base, Dates, linksOf(links),
                                                   CalendarSettings(), {{1, columns(first, last)}});
        QCOMPARE(result.refusal, refusal);
    }

    // An order that started before the plan's first day moves it back by as
    // much (an order on the new last day stays), and the push runs on the
    // plan as it then stands.
    void aRunningOrderMovesTheFirstDayBack() {
        // Column -3 has to become column 1, so the plan starts 4 days earlier and its last day
        // drops from 39 to 35, just where C ends. A's new end on 4 pushes B by one day.
        const PlanTable draft = numbered({"Säge|A@1-3", "Säge|B@4-5", "Lack|C@30-35"});
        const Reschedule result = rescheduleOrders(draft, Base, Dates, linksOf("1>2"),
                                                   CalendarSettings(), {{1, columns(-3, 4)}});
        QVERIFY2(!result.refused(), qPrintable(result.refusal));
        QCOMPARE(result.daysEarlier, 4);
        QCOMPARE(placesText(result.places), (QStringList{"1:-3-4", "2:5-6"}));
        QCOMPARE(result.pushed, 1);
    }

    // The second date of a label is the day after the last, so 07.01. gives 6 January. Two equal
    // dates mean no day at all, and the range is invalid, as it is for a label without dates.
    void labelDaysReadTheLabel() {
        QCOMPARE(labelDays("Säge|A (28.12.2026 - 07.01.2027)", Dates),
                 (DayRange{QDate(2026, 12, 28), QDate(2027, 1, 6)}));
        QVERIFY(!labelDays("Säge|A (28.12.2026 - 28.12.2026)", Dates).isValid());
        QVERIFY(!labelDays("Säge|A", Dates).isValid());
        // With no group before the "|", the title is the name alone, without the separator or the
        // dates.
        QCOMPARE(orderTitle("|Ohne Gruppe (01.01.2027 - 02.01.2027)"),
                 QStringLiteral("„Ohne Gruppe“"));
    }

    // --- the links themselves ---

    void cycles_data() {
        // `links` are those already there; the link from `predecessor` to `successor` is the one
        // asked about. It closes a circle when the successor already leads to the predecessor, or
        // is the same order.
        QTest::addColumn<QString>("links");
        QTest::addColumn<int>("predecessor");
        QTest::addColumn<int>("successor");
        QTest::addColumn<bool>("cycle");
        QTest::newRow("itself") << "" << 2 << 2 << true;
        QTest::newRow("a new link") << "1>2" << 2 << 3 << false;
        QTest::newRow("back along one link") << "1>2" << 2 << 1 << true;
        // 1 already leads to 4 over 2 and 3, so letting 1 follow 4 would close the circle, though
        // the two share no direct link.
        QTest::newRow("back along a chain") << "1>2,2>3,3>4" << 4 << 1 << true;
        QTest::newRow("a second path is no circle") << "1>2,2>4" << 1 << 4 << false;
        QTest::newRow("sideways in a branch") << "1>2,1>3" << 2 << 3 << false;
        // The table below holds the orders 1 to 4. The link to 9 leads to no row and so can't
        // close a circle.
        QTest::newRow("to an order gone") << "1>9" << 9 << 1 << false;
    }
    void cycles() {
        QFETCH(QString, links);
        QFETCH(int, predecessor);
        QFETCH(int, successor);
        QFETCH(bool, cycle);
        const PlanTable table = numbered({"A|1@1-2", "A|2@3-4", "A|3@5-6", "A|4@7-8"});
        const auto attributes = linksOf(links);
        QCOMPARE(OrderLinks(table, attributes).wouldMakeCycle(predecessor, successor), cycle);
    }

    void downstreamComesAfterItsPredecessors() {
        // 4 follows 3 and 1, 3 follows 2, 2 follows 1; 5 stands apart.
        const PlanTable table = numbered({"A|1@1-2", "A|2@3-4", "A|3@5-6", "A|4@7-8", "A|5@9-10"});
        const OrderLinks links(table, linksOf("3>4,1>4,2>3,1>2"));
        // The starting order comes first in its own result. Order 4 follows 1 directly but has to
        // wait for 3 as well; a plain walk by distance from 1 would put it before 3.
        QCOMPARE(links.downstreamOf({1}), (QList<OrderId>{1, 2, 3, 4}));
        QCOMPARE(links.downstreamOf({3}), (QList<OrderId>{3, 4}));
        QCOMPARE(links.downstreamOf({5}), (QList<OrderId>{5}));
        QCOMPARE(links.successorsOf(1), (QList<OrderId>{2, 4}));
        // Pairs of predecessor row and successor row, sorted by successor and then by predecessor:
        // {1, 4} comes before {3, 4} although the text names 3>4 first.
        QCOMPARE(links.rowLinks(), (QList<RowLink>{{1, 2}, {2, 3}, {1, 4}, {3, 4}}));
        QVERIFY(!links.hasCircle());
        // A circle is reported here rather than refused when the links are built, so a plan that
        // holds one can still be examined.
        QVERIFY(OrderLinks(table, linksOf("1>2,2>3,3>1")).hasCircle());
    }
};

QTEST_GUILESS_MAIN(TestPlanReschedule)
#include "tst_planreschedule.moc"
