// A step made again (or taken back) on a plan that others changed since:
// only what the step itself changed moves; every other row, what is known
// of other orders and the rest of the archive stay as the plan has them.
#include "stepontoplan.h"

#include <QTest>

#include <functional>

using namespace korvelund;

namespace {

// One fixed date for all entries, so that two entries built separately for the same order compare
// equal in the archive checks.
const QDate Archived(2027, 1, 20);

// Clearing first removes what an earlier order left in the row. Renaming row 3 this way writes the
// same day cell in column 5 and the same id again, so only the label differs.
void placeOrder(PlanTable& table, int row, OrderId id, const QByteArray& label) {
    table.clearRow(row);
    table.setCell(0, row, label);
    table.setCell(row + 2, row, "255");
    table.setOrderId(row, id);
}

ArchivedOrder entry(OrderId id, const QByteArray& name) {
    ArchivedOrder archived;
    archived.order.id = id;
    archived.order.group = "Presse";
    archived.order.name = name;
    archived.order.progress = 100;
    archived.archivedOn = Archived;
    return archived;
}

// The last day is four days after the first: a start on 2 August gives 2 to 6 August.
Closure closure(QDate first, const char* text, const QString& group = {}) {
    return {first, first.addDays(4), QString::fromUtf8(text), group};
}

// Orders 1 to 4 in rows 1 to 4, order 5 archived, 2 known 40 % done; a
// calendar of Bavaria with two closures and a press that runs two orders.
PlanSnapshot plan() {
    PlanSnapshot plan;
    plan.baseDate = QDate(2027, 1, 4);
    placeOrder(plan.table, 1, 1, "Presse|Eins");
    placeOrder(plan.table, 2, 2, "Presse|Zwei");
    placeOrder(plan.table, 3, 3, "Säge|Drei");
    placeOrder(plan.table, 4, 4, "Säge|Vier");
    // One above the highest id in use: 1 to 4 are in the table and 5 is in the archive.
    plan.nextOrderId = 6;
    plan.attributes.insert(1, {100, QDate(2027, 2, 1), {}});
    plan.attributes.insert(2, {40, {}, {}});
    plan.archive.append(entry(5, "Fünf"));
    plan.calendar.state = FederalState::BY;
    plan.calendar.closures = {closure(QDate(2027, 8, 2), "Sommerpause"),
                              closure(QDate(2027, 12, 27), "Inventur")};
    plan.calendar.setMachine({QStringLiteral("Presse"), 2});
    return plan;
}

using Change = std::function<void(PlanSnapshot&)>;

// Order 1 into the archive, as "Auftrag archivieren" does.
void archiveOne(PlanSnapshot& plan) {
    // The step touches three places at once: the row, the attributes and the archive. The due date
    // that the attributes held moves into the archive entry, so taking the step back has to
    // restore all three together.
    plan.table.clearRow(1);
    plan.attributes.remove(1);
    ArchivedOrder one = entry(1, "Eins");
    one.order.dueDate = QDate(2027, 2, 1);
    plan.archive.append(one);
}

} // namespace

class TestStepOntoPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each entry pairs a step with a change made elsewhere. The test applies the second both after
    // the step and to the untouched plan, so it must work in either state, and the two must not
    // alter the same row, order, closure or setting.
    void onlyTheStepMoves_data() {
        QTest::addColumn<Change>("step");
        QTest::addColumn<Change>("elsewhere");

        const Change renameThree = [](PlanSnapshot& plan) {
            placeOrder(plan.table, 3, 3, "Säge|Drei neu");
        };
        QTest::newRow("an archive, another row renamed") << Change(archiveOne) << renameThree;
        QTest::newRow("an archive, another order's progress")
            << Change(archiveOne)
            << Change([](PlanSnapshot& plan) { plan.attributes[2].progress = 80; });
        QTest::newRow("an archive, another order archived")
            << Change(archiveOne) << Change([](PlanSnapshot& plan) {
                   // Order 4 has no attributes in plan(), so there are none to remove here.
                   plan.table.clearRow(4);
                   plan.archive.append(entry(4, "Vier"));
               });
        QTest::newRow("a bring-back, a new order elsewhere") << Change([](PlanSnapshot& plan) {
            placeOrder(plan.table, 7, 5, "Presse|Fünf");
            // Order 5 is the only entry in the archive, so clearing it takes out just the order
            // placed above.
            plan.archive.clear();
            plan.attributes.insert(5, {100, {}, {}});
        }) << Change([](PlanSnapshot& plan) {
            // Takes id 6 and leaves the counter at 7. Undoing the step must keep the 7, or id 6
            // could be given out a second time.
            placeOrder(plan.table, 9, plan.nextOrderId++, "Lack|Neu");
        });
        QTest::newRow("a rename, another rename")
            << renameThree
            << Change([](PlanSnapshot& plan) { placeOrder(plan.table, 2, 2, "Presse|Zwei neu"); });

        // The calendar: each part the step did not change stays as the
        // other PC left it.
        const Change addClosure = [](PlanSnapshot& plan) {
            // Index 1 lies between the August and the December closure.
            plan.calendar.closures.insert(1, closure(QDate(2027, 10, 4), "Umbau"));
        };
        const Change otherClosure = [](PlanSnapshot& plan) {
            plan.calendar.closures.append(
                closure(QDate(2027, 5, 10), "Wartung", QStringLiteral("Säge")));
        };
        QTest::newRow("a rename, a closure elsewhere") << renameThree << otherClosure;
        QTest::newRow("a progress, the state elsewhere")
            << Change([](PlanSnapshot& plan) { plan.attributes[2].progress = 90; })
            << Change([](PlanSnapshot& plan) { plan.calendar.state = FederalState::SN; });
        QTest::newRow("a closure added, another closure") << addClosure << otherClosure;
        // The plan has two closures. The step drops August, the other change drops December, and
        // none is left. Undoing must bring back August alone, which is what the plan has with only
        // the other change made.
        QTest::newRow("a closure removed, another removed")
            << Change([](PlanSnapshot& plan) { plan.calendar.closures.removeFirst(); })
            << Change([](PlanSnapshot& plan) { plan.calendar.closures.removeLast(); });
        QTest::newRow("a closure changed, a closure added") << Change([](PlanSnapshot& plan) {
            plan.calendar.closures[1].text = QStringLiteral("Jahresabschluss");
        }) << otherClosure;
        QTest::newRow("a closure added, a machine elsewhere")
            << addClosure << Change([](PlanSnapshot& plan) {
                   plan.calendar.setMachine({QStringLiteral("Säge"), 3});
               });
        // Undoing takes the press from 4 back to 2 and must keep the 3 set for the other machine,
        // so the machines have to be merged one by one.
        QTest::newRow("a machine's capacity, another machine's") << Change([](PlanSnapshot& plan) {
            plan.calendar.setMachine({QStringLiteral("Presse"), 4});
        }) << Change([](PlanSnapshot& plan) {
            plan.calendar.setMachine({QStringLiteral("Säge"), 3});
        });
        QTest::newRow("a machine back to one, another machine's") << Change([](PlanSnapshot& plan) {
            plan.calendar.setMachine({QStringLiteral("Presse"), 1});
        }) << Change([](PlanSnapshot& plan) {
            plan.calendar.setMachine({QStringLiteral("Lack"), 2});
        });
        QTest::newRow("the state, a closure elsewhere")
            << Change([](PlanSnapshot& plan) { plan.calendar.state = FederalState::HE; })
            << otherClosure;
        // Two settings of the same calendar: taking the whole calendar from either side would lose
        // one of them.
        QTest::newRow("the weekdays, working days elsewhere") << Change([](PlanSnapshot& plan) {
            plan.calendar.workingWeekdays = CalendarSettings::AllWeekdays;
        }) << Change([](PlanSnapshot& plan) { plan.calendar.durationInWorkingDays = true; });
        QTest::newRow("the day width, a closure elsewhere")
            << Change([](PlanSnapshot& plan) { plan.dayWidth = 14; }) << otherClosure;
        QTest::newRow("a rename, the day width elsewhere")
            << renameThree << Change([](PlanSnapshot& plan) { plan.dayWidth = 20; });
    }

    // The step taken back keeps what was changed elsewhere after it; made
    // again, it gives the plan with both.
    void onlyTheStepMoves() {
        QFETCH(Change, step);
        QFETCH(Change, elsewhere);
        const PlanSnapshot before = plan();
        PlanSnapshot after = before;
        step(after);
        // The plan as it stands now, with the step and then the other change in it.
        PlanSnapshot current = after;
        elsewhere(current);
        // What the plan is when only the other change was made.
        PlanSnapshot onlyElsewhere = before;
        elsewhere(onlyElsewhere);
        onlyElsewhere.nextOrderId = std::max(current.nextOrderId, before.nextOrderId);

        // The arguments are the plan as it is now, the state to leave and the state to reach.
        // Taking a step back passes after and before; making it again swaps them.
        const PlanSnapshot undone = stepOntoPlan(current, after, before);
        QCOMPARE(undone.table, onlyElsewhere.table);
        QCOMPARE(undone.attributes, onlyElsewhere.attributes);
        // Size and membership are compared, not the order. With orders 1 and 4 both archived the
        // list is 5, 1, 4, and an entry taken out and put back need not return to the same place
        // here.
        QCOMPARE(undone.archive.size(), onlyElsewhere.archive.size());
        for (const ArchivedOrder& archived : onlyElsewhere.archive)
            QVERIFY(undone.archive.contains(archived));
        // The counter is held against the current plan, not the earlier one: it does not go back
        // with the step.
        QCOMPARE(undone.nextOrderId, current.nextOrderId);
        QCOMPARE(undone.calendar, onlyElsewhere.calendar);
        QCOMPARE(undone.dayWidth, onlyElsewhere.dayWidth);
        QCOMPARE(undone.baseDate, onlyElsewhere.baseDate);

        // Starts from the result of the undo, so anything lost there would show up as a difference
        // from the current plan.
        const PlanSnapshot redone = stepOntoPlan(undone, before, after);
        QCOMPARE(redone.table, current.table);
        QCOMPARE(redone.attributes, current.attributes);
        QCOMPARE(redone.archive.size(), current.archive.size());
        for (const ArchivedOrder& archived : current.archive)
            QVERIFY(redone.archive.contains(archived));
        QCOMPARE(redone.calendar, current.calendar);
        QCOMPARE(redone.dayWidth, current.dayWidth);
    }

    // Nothing changed elsewhere: the state itself, base date and calendar
    // aside, and an entry back where it stood in the archive.
    void withoutOtherChangesTheStateItself() {
        PlanSnapshot before = plan();
        // A second entry after order 5 makes the position matter: order 5 has to return in front
        // of order 6, and this time the lists are compared as a whole, order included.
        before.archive.append(entry(6, "Sechs"));
        before.nextOrderId = 7;
        PlanSnapshot after = before;
        after.archive.removeFirst(); // order 5 brought back
        // Row 8 is free in plan(), so the undo has to empty it again.
        placeOrder(after.table, 8, 5, "Presse|Fünf");
        PlanSnapshot current = after;
        // Moves the base date to 7 January in the current plan only. Neither state of the step has
        // that date, so the result must take it from the current plan.
        current.baseDate = before.baseDate.addDays(3);
        const PlanSnapshot undone = stepOntoPlan(current, after, before);
        QCOMPARE(undone.table, before.table);
        QCOMPARE(undone.archive, before.archive);
        QCOMPARE(undone.baseDate, current.baseDate);
    }

    // A table of another size leaves no row to compare: the state as it is.
    void anotherSizeTakesTheWholeState() {
        const PlanSnapshot before = plan();
        PlanSnapshot after = before;
        archiveOne(after);
        PlanSnapshot current = after;
        // Five columns more than both states of the step have. The result must equal the earlier
        // table, so it also returns to that table's column count.
        current.table.setColCount(current.table.colCount() + 5);
        const PlanSnapshot undone = stepOntoPlan(current, after, before);
        QCOMPARE(undone.table, before.table);
        QCOMPARE(undone.archive, before.archive);
    }
};

QTEST_GUILESS_MAIN(TestStepOntoPlan)
#include "tst_stepontoplan.moc"
