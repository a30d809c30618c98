// The plan document: every change told exactly, and every order keeping its
// number wherever its row goes.
#include "ordersorting.h"
#include "plandocument.h"
#include "tablefixture.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Base(2021, 3, 1);

// A document holding `rows` (tablefixture's notation), numbered top down.
struct Plan {
    explicit Plan(const QStringList& rows) {
        PlanSnapshot read;
        read.table = tableOf(rows, 40);
        read.baseDate = Base;
        document.resetOrders(read);
        (void)document.takeChanges();
    }
    // Label → number, for every order.
    QMap<QString, OrderId> numbers() const {
        QMap<QString, OrderId> result;
        const PlanTable& table = document.table();
        for (int row = 1; row < table.rowCount(); ++row) {
            if (!table.isFreeRow(row))
                result.insert(QString::fromUtf8(table.cell(0, row)), table.orderId(row));
        }
        return result;
    }
    PlanDocument document;
};

const QStringList ThreeOrders{"C|Drei@9-12", "A|Eins@3-5", "B|Zwei@1-2"};

using Change = std::function<void(PlanDocument&)>;

} // namespace

Q_DECLARE_METATYPE(Change)

class TestPlanDocument : public QObject {
    Q_OBJECT

private slots:
    void ordersReadAreNumberedTopDown() {
        const Plan plan(ThreeOrders);
        QCOMPARE(plan.numbers(),
                 (QMap<QString, OrderId>{{"C|Drei", 1}, {"A|Eins", 2}, {"B|Zwei", 3}}));
        QCOMPARE(plan.document.nextOrderId(), 4);
        QCOMPARE(plan.document.orderId(4), 0);
        QCOMPARE(plan.document.rowOf(2), 2);
        QCOMPARE(plan.document.rowOf(7), -1);
    }

    // Whatever happens to the rows, each order keeps its number.
    void numbersFollowTheirOrders_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("sort by start")
            << Change([](PlanDocument& plan) { plan.rearrangeRows(rowsByStart(plan.table())); });
        QTest::newRow("sort by group") << Change(
            [](PlanDocument& plan) { plan.rearrangeRows(rowsByGroup(plan.table(), QCollator())); });
        QTest::newRow("row dragged down") << Change([](PlanDocument& plan) { plan.moveRow(1, 3); });
        QTest::newRow("row dragged up") << Change([](PlanDocument& plan) { plan.moveRow(3, 1); });
        QTest::newRow("another order deleted")
            << Change([](PlanDocument& plan) { plan.removeOrderRow(1); });
        QTest::newRow("dates changed") << Change([](PlanDocument& plan) {
            plan.changeRow(2, [](PlanTable& table) { writeRow(table, 2, "A|Eins@20-25"); });
        });
        QTest::newRow("rolled") << Change([](PlanDocument& plan) { plan.roll(1); });
        QTest::newRow("started earlier")
            << Change([](PlanDocument& plan) { plan.startEarlier(3); });
    }
    void numbersFollowTheirOrders() {
        QFETCH(Change, change);
        Plan plan(ThreeOrders);
        QMap<QString, OrderId> before = plan.numbers();
        change(plan.document);
        const QMap<QString, OrderId> after = plan.numbers();
        for (auto it = after.begin(); it != after.end(); ++it)
            QCOMPARE(*it, before.value(it.key()));
        QVERIFY(after.size() >= 2);
    }

    // A new order gets the next number; a number once given is never given
    // again, not after a delete and not after an undo took its order away.
    void numbersAreNeverGivenTwice() {
        Plan plan(ThreeOrders);
        const PlanSnapshot before = plan.document.snapshot();
        plan.document.changeRow(4, [](PlanTable& table) { writeRow(table, 4, "D|Vier@7"); });
        QCOMPARE(plan.document.orderId(4), 4);
        plan.document.restore(before); // undo
        QCOMPARE(plan.document.orderId(4), 0);
        plan.document.changeRow(4, [](PlanTable& table) { writeRow(table, 4, "E|Fünf@8"); });
        QCOMPARE(plan.document.orderId(4), 5);
        plan.document.removeOrderRow(1);
        plan.document.changeRow(4, [](PlanTable& table) { writeRow(table, 4, "F|Sechs@9"); });
        QCOMPARE(plan.document.orderId(4), 6);
        QCOMPARE(plan.document.nextOrderId(), 7);
    }

    // A row put back as another order held it is another order; the same
    // group and name keep the number.
    void setRowCellsKeepsTheNumberOfTheSameOrderOnly() {
        Plan plan(ThreeOrders);
        PlanTable other = tableOf({"A|Eins@30-31", "X|Fremd@2-3"}, 40);
        plan.document.setRowCells(2, other.rowCells(1));
        QCOMPARE(plan.document.orderId(2), 2);
        plan.document.setRowCells(2, other.rowCells(2));
        QCOMPARE(plan.document.orderId(2), 4);
    }

    // What the plan knows of an order goes where the order goes, and goes
    // with it when it is deleted; an undo brings it back.
    void attributesBelongToTheOrder() {
        Plan plan(ThreeOrders);
        OrderAttributes known;
        known.progress = 40;
        known.dueDate = QDate(2021, 3, 20);
        QSignalSpy told(&plan.document, &PlanDocument::attributesChanged);
        QSignalSpy rows(&plan.document, &PlanDocument::rowsChanged);
        plan.document.setAttributes(3, known);
        QCOMPARE(told.count(), 1);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first(), (QVariantList{3, 3}));
        plan.document.rearrangeRows(rowsByStart(plan.document.table()));
        QCOMPARE(plan.document.rowOf(3), 1);
        QCOMPARE(plan.document.attributes(3), known);
        const PlanSnapshot before = plan.document.snapshot();
        plan.document.removeOrderRow(plan.document.rowOf(3));
        QCOMPARE(plan.document.attributes(3), OrderAttributes());
        plan.document.restore(before);
        QCOMPARE(plan.document.attributes(3), known);

        // Put back alone (an undo of a progress), the attributes tell their row.
        const PlanSnapshot withProgress = plan.document.snapshot();
        plan.document.setAttributes(3, OrderAttributes());
        told.clear();
        rows.clear();
        plan.document.restore(withProgress);
        QCOMPARE(told.count(), 1);
        QCOMPARE(rows.count(), 1);
        const int row = plan.document.rowOf(3);
        QCOMPARE(rows.first(), (QVariantList{row, row}));
    }

    // A plan that starts earlier keeps every order on its dates: the cells
    // move right, the base date back, the cells past the end drop off.
    void startingEarlierKeepsTheDates() {
        Plan plan({"C|Drei@9-12", "A|Eins@1-5"});
        QSignalSpy changed(&plan.document, &PlanDocument::rowsChanged);
        QSignalSpy base(&plan.document, &PlanDocument::baseDateChanged);
        plan.document.startEarlier(4);
        QCOMPARE(plan.document.baseDate(), Base.addDays(-4));
        QCOMPARE(describeRows(plan.document.table()), (QStringList{"C|Drei@13-16", "A|Eins@5-9"}));
        QCOMPARE(base.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(plan.document.takeChanges(), (PlanChanges{.orders = true, .baseDate = true}));
    }

    // A link goes with the order it points to: deleted, or replaced by
    // another order; the successor is told.
    void linksToAnOrderGoneAreForgotten() {
        Plan plan(ThreeOrders);
        OrderAttributes follows;
        follows.predecessors = {{1, 0}, {2, 3}};
        plan.document.setAttributes(3, follows);
        QSignalSpy told(&plan.document, &PlanDocument::attributesChanged);
        plan.document.removeOrderRow(plan.document.rowOf(1));
        QCOMPARE(plan.document.attributes(3).predecessors, (QList<OrderLink>{{2, 3}}));
        QVERIFY(told.contains(QVariantList{3}));
        PlanTable other = tableOf({"X|Fremd@2-3"}, 40);
        plan.document.setRowCells(plan.document.rowOf(2), other.rowCells(1));
        QCOMPARE(plan.document.attributes(3), OrderAttributes());
        QVERIFY(!plan.document.allAttributes().contains(3));
    }

    // Each change tells what it changed, and only that.
    void changesAreToldExactly() {
        Plan plan(ThreeOrders);
        PlanDocument& document = plan.document;
        QSignalSpy changed(&document, &PlanDocument::rowsChanged);
        QSignalSpy removed(&document, &PlanDocument::rowRemoved);
        QSignalSpy appended(&document, &PlanDocument::rowAppended);
        QSignalSpy moved(&document, &PlanDocument::rowMoved);
        QSignalSpy rearranged(&document, &PlanDocument::rowsRearranged);
        QSignalSpy reset(&document, &PlanDocument::wasReset);
        QSignalSpy base(&document, &PlanDocument::baseDateChanged);

        document.changeRow(2, [](PlanTable& table) { writeRow(table, 2, "A|Eins@4-6"); });
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.takeFirst(), (QVariantList{2, 2}));
        document.moveRow(1, 3);
        QCOMPARE(moved.count(), 1);
        document.removeOrderRow(2);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(appended.count(), 1);
        document.rearrangeRows(rowsByStart(document.table()));
        QCOMPARE(rearranged.count(), 1);
        // The same plan put back changes nothing.
        document.restore(document.snapshot());
        QCOMPARE(changed.count() + reset.count() + base.count(), 0);
        document.roll(2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(base.count(), 1);
        QCOMPARE(reset.count(), 0);
    }

    // What is unsaved names the parts that changed; a read is saved already.
    void unsavedChangesNameWhatChanged() {
        Plan plan(ThreeOrders);
        PlanDocument& document = plan.document;
        QCOMPARE(document.unsavedChanges(), PlanChanges());
        document.setDayWidth(12);
        QCOMPARE(document.takeChanges(), PlanChanges{.dayWidth = true});
        document.changeRow(2, [](PlanTable& table) { writeRow(table, 2, "A|Eins@4-6"); });
        QCOMPARE(document.takeChanges(), PlanChanges{.orders = true});
        document.changeRow(5, [](PlanTable& table) { writeRow(table, 5, "N|Neu@1"); });
        QCOMPARE(document.takeChanges(), (PlanChanges{.orders = true, .orderInfo = true}));
        document.takeAsSaved([&] { document.setBaseDate(Base.addDays(-3)); });
        QCOMPARE(document.takeChanges(), PlanChanges());
        document.roll(3);
        QCOMPARE(document.takeChanges(),
                 (PlanChanges{.orders = true, .baseDate = true, .daysRolled = 3}));
    }
};

QTEST_GUILESS_MAIN(TestPlanDocument)
#include "tst_plandocument.moc"
