// Which orders are late and why: the rules as a table of cases (working days
// past a due date across weekends, public holidays and closures; orders done
// or not after their last day), and the late orders of a plan.
#include "lateorders.h"
#include "plandocument.h"
#include "tablefixture.h"
#include "workcalendar.h"

#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Bavaria's holidays, and the workshop closed the week of 15 March 2027.
WorkCalendar workshop(bool closedInMarch) {
    // Both the state and the closure matter to the counts: the holidays of the state and the
    // closed days drop out of the working days between a due date and a last day.
    CalendarSettings settings;
    settings.state = FederalState::BY;
    // Monday to Friday, both ends included. From Friday 12 March to Monday 22 March only the 22nd
    // is then left as a working day.
    if (closedInMarch)
        settings.closures.append({QDate(2027, 3, 15), QDate(2027, 3, 19), QStringLiteral("Umbau")});
    // The calendar is built for the whole of 2027, and the dates in these tests all lie in that
    // year.
    return WorkCalendar(settings, QDate(2027, 1, 1), QDate(2027, 12, 31));
}

} // namespace

class TestLateOrders : public QObject {
    Q_OBJECT

private slots:
    // Two rules are tried, alone and together: the last day lies past the due date, or it is over
    // today while the order is below 100 %. To test one rule, a row leaves out the due date or
    // sets today so that the other can't apply.
    void rules_data() {
        QTest::addColumn<QDate>("lastDay");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QDate>("dueDate");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("closedInMarch");
        QTest::addColumn<QString>("reason"); // empty: not late

        const QDate friday(2027, 3, 12);
        QTest::newRow("no due date, still running")
            << QDate(2027, 3, 15) << 0 << QDate() << QDate(2027, 3, 10) << false << QString();
        QTest::newRow("last day on its due date")
            << friday << 0 << friday << QDate(2027, 3, 1) << false << QString();
        // The 12th is a Friday and the 15th the Monday after it, so the weekend between them
        // doesn't count and one working day is left. Today lies before the last day, which keeps
        // the second rule out.
        QTest::newRow("a working day past its due date")
            << QDate(2027, 3, 15) << 20 << friday << QDate(2027, 3, 1) << false
            << QStringLiteral("Liefertermin 12.03.2027 um 1 Arbeitstag überschritten");
        QTest::newRow("a week past its due date")
            << QDate(2027, 3, 19) << 20 << friday << QDate(2027, 3, 1) << false
            << QStringLiteral("Liefertermin 12.03.2027 um 5 Arbeitstage überschritten");
        // Sunday the 14th is past the due date, yet no working day lies between. The order is
        // still late, and the text counts calendar days instead, here Saturday and Sunday.
        QTest::newRow("past its due date by a weekend only")
            << QDate(2027, 3, 14) << 0 << friday << QDate(2027, 3, 1) << false
            << QStringLiteral("Liefertermin 12.03.2027 um 2 Tage überschritten");
        // Good Friday and Easter Monday are no working days.
        QTest::newRow("across Easter")
            << QDate(2027, 3, 30) << 0 << QDate(2027, 3, 25) << QDate(2027, 3, 1) << false
            << QStringLiteral("Liefertermin 25.03.2027 um 1 Arbeitstag überschritten");
        QTest::newRow("across the workshop's closure")
            << QDate(2027, 3, 22) << 0 << friday << QDate(2027, 3, 1) << true
            << QStringLiteral("Liefertermin 12.03.2027 um 1 Arbeitstag überschritten");
        // Being done doesn't lift the first rule: the plan still ends past the due date. Progress
        // matters only to the second rule, which stays silent here although today is after the
        // last day.
        QTest::newRow("done, but planned past its due date")
            << QDate(2027, 3, 15) << 100 << friday << QDate(2027, 3, 20) << false
            << QStringLiteral("Liefertermin 12.03.2027 um 1 Arbeitstag überschritten");
        QTest::newRow("last day over, not done")
            << QDate(2027, 3, 10) << 40 << QDate() << QDate(2027, 3, 11) << false
            << QStringLiteral("Letzter Tag 10.03.2027 vorbei, erst 40 % fertig");
        // The second rule compares plain dates: on Saturday the Friday is over, although no
        // working day has passed since.
        QTest::newRow("last day over on a weekend, not done")
            << friday << 90 << QDate() << QDate(2027, 3, 13) << false
            << QStringLiteral("Letzter Tag 12.03.2027 vorbei, erst 90 % fertig");
        QTest::newRow("last day over, done")
            << QDate(2027, 3, 10) << 100 << QDate() << QDate(2027, 3, 11) << false << QString();
        QTest::newRow("today is its last day")
            << QDate(2027, 3, 10) << 0 << QDate() << QDate(2027, 3, 10) << false << QString();
        // Each rule adds its own part, the due date first, joined by a semicolon. Monday the 8th
        // to Wednesday the 10th makes two working days.
        QTest::newRow("both at once")
            << QDate(2027, 3, 10) << 0 << QDate(2027, 3, 8) << QDate(2027, 3, 12) << false
            << QStringLiteral("Liefertermin 08.03.2027 um 2 Arbeitstage überschritten; Letzter "
                              "Tag 10.03.2027 vorbei, erst 0 % fertig");
        // Without a last day neither rule has anything to compare, so an order without a bar isn't
        // late even with its due date long past.
        QTest::newRow("no days at all")
            << QDate() << 0 << QDate(2027, 3, 1) << QDate(2027, 3, 20) << false << QString();
    }
    // isLate() and the text must agree: an order that isn't late gives an empty text. The dates
    // are written by DateText::fallback(), so the expected German wording doesn't depend on the
    // default locale.
    void rules() {
        QFETCH(QDate, lastDay);
        QFETCH(int, progress);
        QFETCH(QDate, dueDate);
        QFETCH(QDate, today);
        QFETCH(bool, closedInMarch);
        QFETCH(QString, reason);
        OrderAttributes known;
        known.progress = progress;
        known.dueDate = dueDate;
        const WorkCalendar calendar = workshop(closedInMarch);
        const Lateness lateness = orderLateness(lastDay, known, today, &calendar);
        QCOMPARE(lateness.isLate(), !reason.isEmpty());
        QCOMPARE(latenessText(lateness, DateText::fallback()), reason);
    }

    // The plan's late orders, top down, on the plan's today; a free row and
    // an order on time are none.
    void lateOrdersOfAPlan() {
        // Column 0 is 1 March, so A ends on 12 March, B on 15 March and C on 5 March. The empty
        // entry is the free row 3, which is why C stands in row 4.
        PlanDocument plan(QLocale(QLocale::German, QLocale::Germany));
        PlanSnapshot read;
        read.table = tableOf({"A|Pünktlich@9-11", "B|Zu spät@10-14", "", "C|Überfällig@2-4"}, 60);
        read.baseDate = QDate(2027, 3, 1); // column 10 is 11.03.2027
        plan.resetOrders(read);
        // A fixed clock keeps the result the same on any day the test runs. On 8 March only C's
        // last day is over; A and B can be late only by their due date.
        plan.setClock([] { return QDate(2027, 3, 8); });
        OrderAttributes due;
        due.dueDate = QDate(2027, 3, 12);
        // Attributes belong to an order's id, which is looked up by row, so the table has to be
        // loaded first. Both orders get the same due date: A ends on it, B one working day later.
        plan.setAttributes(plan.orderId(1), due);
        plan.setAttributes(plan.orderId(2), due);
        const WorkCalendar calendar = workshop(false);

        QList<LateOrder> late = lateOrders(plan, &calendar);
        QCOMPARE(late.size(), 2);
        QCOMPARE(late.at(0).row, 2);
        QCOMPARE(late.at(0).id, plan.orderId(2));
        QCOMPARE(latenessText(late.at(0).lateness, plan.dates()),
                 QStringLiteral("Liefertermin 12.03.2027 um 1 Arbeitstag überschritten"));
        QCOMPARE(late.at(1).row, 4);
        QCOMPARE(latenessText(late.at(1).lateness, plan.dates()),
                 QStringLiteral("Letzter Tag 05.03.2027 vorbei, erst 0 % fertig"));

        // Full progress settles C, which was late only for its last day. B stays in the list, as
        // nothing about its due date has changed.
        OrderAttributes done;
        done.progress = OrderAttributes::MaxProgress;
        plan.setAttributes(plan.orderId(4), done);
        late = lateOrders(plan, &calendar);
        QCOMPARE(late.size(), 1);
        QCOMPARE(late.at(0).row, 2);
    }
};

QTEST_GUILESS_MAIN(TestLateOrders)
#include "tst_lateorders.moc"
