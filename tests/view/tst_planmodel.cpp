// The plan model as the one writer of the table: each change sends exactly
// the signals that say what moved, checked by QAbstractItemModelTester too.
#include "ordersfile.h"
#include "planmodel.h"
#include "planstore.h"
#include "plantable.h"
#include "writablestore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;

namespace {

// A 12-column table whose rows 1..count hold "L<r>" and a day cell.
PlanTable labelledTable(int count) {
    // The 8 rows include row 0, which the model does not count, so a model over this table has 7
    // rows. Rows above count stay free.
    PlanTable table(12, 8);
    for (int row = 1; row <= count; ++row) {
        table.setCell(0, row, "L" + QByteArray::number(row));
        // The day cell lies on the diagonal (row 3 in column 3), so no two rows hold the same
        // cells.
        table.setCell(row, row, "255");
    }
    return table;
}

// Entry i belongs to table row i + 1, because row 0 is skipped. Free rows give empty entries, so
// the list has rowCount() - 1 entries however few orders there are.
QList<QByteArray> labels(const PlanTable& table) {
    QList<QByteArray> result;
    for (int row = 1; row < table.rowCount(); ++row)
        result << table.cell(0, row);
    return result;
}

const QDate Base(2021, 3, 1);

// A model over a store in a folder of its own, showing `table`.
struct Shown {
    // The table is shown in the body, when the model already exists, so it reaches the model
    // through the document like any later change.
    explicit Shown(const PlanTable& table)
        : store(dir.path(), QLocale(QLocale::German, QLocale::Germany))
        , model(store.document()) {
        test::showPlan(plan(), table, Base);
    }
    // A reference to the model's live table, not a copy: a test may take it once and read the new
    // state after each change.
    const PlanTable& table() const { return model.table(); }
    PlanDocument& plan() { return store.document(); }
    // The order of these members matters. The store needs the folder's path and the model needs
    // the store's document, so they are built in this order and destroyed in reverse.
    QTemporaryDir dir;
    PlanStore store;
    PlanModel model;
};

// Records every kind of change signal of a model.
struct Signals {
    // The spies count from here on. Construct this after Shown, or the signals from showing the
    // first plan are counted too.
    explicit Signals(PlanModel& model)
        : changed(&model, &PlanModel::dataChanged)
        , headers(&model, &PlanModel::headerDataChanged)
        , removed(&model, &PlanModel::rowsRemoved)
        , inserted(&model, &PlanModel::rowsInserted)
        , moved(&model, &PlanModel::rowsMoved)
        , layout(&model, &PlanModel::layoutChanged)
        , reset(&model, &PlanModel::modelReset)
        , baseDate(&model, &PlanModel::baseDateChanged)
        , dayWidth(&model, &PlanModel::dayWidthChanged) {}
    QSignalSpy changed, headers, removed, inserted, moved, layout, reset, baseDate, dayWidth;
};

} // namespace

class TestPlanModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changeRowTellsOfThatRowOnly() {
        Shown shown(labelledTable(3));
        PlanModel& model = shown.model;
        const PlanTable& table = shown.table();
        // Checks the model's own consistency at every signal while it lives, and in this mode
        // reports a violation as a failure of the running test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(model);
        shown.plan().changeRow(2, [](PlanTable& t) { t.setCell(0, 2, "neu"); });
        QCOMPARE(table.cell(0, 2), QByteArray("neu"));
        QCOMPARE(spy.changed.size(), 1);
        // Model rows start at 0 where table rows start at 1, so table row 2 is model row 1.
        // Likewise the last of the 12 table columns, 11, is model column 10, as the label column
        // is not a model column.
        QCOMPARE(spy.changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(spy.changed.first().at(1).toModelIndex().row(), 1);
        QCOMPARE(spy.changed.first().at(1).toModelIndex().column(), 10);
        // The label is shown by the vertical header, which views refresh on headerDataChanged and
        // not on dataChanged.
        QCOMPARE(spy.headers.size(), 1);
        QCOMPARE(spy.reset.size() + spy.layout.size() + spy.removed.size(), 0);
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("neu"));
    }

    void changeRowThatThrowsStillTells() {
        Shown shown(labelledTable(3));
        PlanModel& model = shown.model;
        Signals spy(model);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, shown.plan().changeRow(2, [](PlanTable& t) {
            // Written before the throw and not rolled back. The table has changed, so views must
            // hear of it although the exception goes on to the caller.
            t.setCell(0, 2, "halb");
            throw std::runtime_error("x");
        }));
        QCOMPARE(spy.changed.size(), 1);
        QCOMPARE(shown.table().cell(0, 2), QByteArray("halb"));
    }

    void changeOfARowOutsideTheTableTellsNothing() {
        Shown shown(labelledTable(3));
        PlanModel& model = shown.model;
        const PlanTable& table = shown.table();
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(model);
        // rowCount() is 8 here and the last valid row is 7, so this is the first row outside the
        // table.
        shown.plan().changeRow(table.rowCount(), [](PlanTable&) {});
        QCOMPARE(spy.changed.size() + spy.headers.size(), 0);
    }

    void removeOrderRow_data() {
        QTest::addColumn<int>("orders");
        QTest::addColumn<int>("row");
        // The columns are the number of orders and the row to remove. With 7 orders no free row is
        // left at the end; with 3 orders row 5 is already free, and removing it still sends both
        // row signals.
        QTest::newRow("middle") << 5 << 2;
        QTest::newRow("last row") << 7 << 7;
        QTest::newRow("free row") << 3 << 5;
    }
    void removeOrderRow() {
        QFETCH(int, orders);
        QFETCH(int, row);
        Shown shown(labelledTable(orders));
        PlanModel& model = shown.model;
        const PlanTable& table = shown.table();
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Taken before the removal, since table follows the model. For 5 orders and row 2 the
        // result is L1, L3, L4, L5 and three empty entries: the rows below move up and a free row
        // fills the end.
        QList<QByteArray> expected = labels(table);
        expected.removeAt(row - 1);
        expected << QByteArray();
        Signals spy(model);
        shown.plan().removeOrderRow(row);
        QCOMPARE(labels(table), expected);
        QCOMPARE(table.rowCount(), 8);
        QCOMPARE(model.rowCount(), 7);
        QCOMPARE(spy.removed.size(), 1);
        // Argument 1 of both row signals is the first row concerned. After the removal model rows
        // 0..5 are left, so the new free row comes in at 6.
        QCOMPARE(spy.removed.first().at(1).toInt(), row - 1);
        QCOMPARE(spy.inserted.size(), 1);
        QCOMPARE(spy.inserted.first().at(1).toInt(), 6);
        QCOMPARE(spy.reset.size(), 0);
    }

    void removeFromATableWithOneOrderRow() {
        PlanTable one(12, 2);
        one.setCell(0, 1, "L1");
        Shown shown(one);
        PlanModel& model = shown.model;
        const PlanTable& table = shown.table();
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        shown.plan().removeOrderRow(1);
        QVERIFY(table.isFreeRow(1));
        // Unlike the 8-row table, which keeps its size, a table with a single order row grows by
        // one: from 2 rows to 3.
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(model.rowCount(), 2);
    }

    void movePlanRow_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QByteArrayList>("expected");
        // The target is the row's final position, counted after the move: L1 moved from 1 to 3
        // ends up third. Qt's own move calls count the destination before the move, so a downward
        // move differs by one there.
        QTest::newRow("down") << 1 << 3 << QByteArrayList{"L2", "L3", "L1", "L4"};
        QTest::newRow("up") << 4 << 2 << QByteArrayList{"L1", "L4", "L2", "L3"};
    }
    void movePlanRow() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QByteArrayList, expected);
        Shown shown(labelledTable(4));
        PlanModel& model = shown.model;
        const PlanTable& table = shown.table();
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(model);
        shown.plan().moveRow(from, to);
        // Rows 5 to 7 are free and left out of the comparison.
        QCOMPARE(labels(table).mid(0, 4), expected);
        QCOMPARE(spy.moved.size(), 1);
        QCOMPARE(spy.changed.size() + spy.reset.size(), 0);
    }

    void rearrangeRowsIsOneLayoutChange() {
        Shown shown(labelledTable(4));
        PlanModel& model = shown.model;
        const PlanTable& table = shown.table();
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(model);
        // Lists the old row numbers in their new order, here 4, 1, 2, 3, 5, 6, 7. Every row but
        // the fixed row 0 appears once, free ones included.
        std::vector<int> order{4};
        for (int row = 1; row < table.rowCount(); ++row) {
            if (row != 4)
                order.push_back(row);
        }
        shown.plan().rearrangeRows(order);
        QCOMPARE(labels(table).first(), QByteArray("L4"));
        QCOMPARE(spy.layout.size(), 1);
        QCOMPARE(spy.changed.size() + spy.reset.size() + spy.moved.size(), 0);
    }

    // Loading the orders file replaces the whole table, here a wider one:
    // one reset.
    void loadOrdersIsAReset() {
        PlanTable standard;
        standard.setCell(0, 1, "L1");
        Shown shown(standard);
        PlanTable file(PlanTable::DefaultColCount + 10, PlanTable::DefaultRowCount);
        for (int row = 1; row <= 5; ++row)
            file.setCell(0, row, "L" + QByteArray::number(row));
        // The last column of the wider table, so that an order reaches into the part the shown
        // table does not have.
        file.setCell(PlanTable::DefaultColCount + 9, 5, "255");
        // Written straight to the store's path, past the model, which learns of it only through
        // loadOrders() below.
        writeOrdersFile(file, shown.store.ordersFilePath());
        QAbstractItemModelTester tester(&shown.model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(shown.model);
        const Outcome outcome = shown.store.loadOrders().outcome;
        QVERIFY2(outcome.errors().isEmpty(), qPrintable(outcome.errors().join(u'\n')));
        QCOMPARE(spy.reset.size(), 1);
        QCOMPARE(spy.changed.size(), 0);
        QCOMPARE(shown.model.rowCount(), PlanTable::DefaultRowCount - 1);
        QCOMPARE(shown.model.columnCount(), PlanTable::DefaultColCount + 9);
        QCOMPARE(shown.model.headerData(4, Qt::Vertical).toString(), QStringLiteral("L5"));
    }

    // The roll moves the day cells of every row and the base date, and says
    // so; a roll that moves nothing says nothing.
    void rollTellsOnlyWhenSomethingMoved_data() {
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("days");
        // An order starting in column 6 lets the plan roll 4 days and lands in column 2. One that
        // starts in column 2 does not roll at all.
        QTest::newRow("rolled") << 6 << 4;
        QTest::newRow("not rolled") << 2 << 0;
    }
    void rollTellsOnlyWhenSomethingMoved() {
        QFETCH(int, firstDay);
        QFETCH(int, days);
        PlanTable table(12, 8);
        table.setCell(0, 1, "L1");
        table.setCell(firstDay, 1, "255");
        Shown shown(table);
        QAbstractItemModelTester tester(&shown.model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(shown.model);
        // The date lies 50 days on, far beyond the expected roll, so it is the first order that
        // limits the roll and not the date.
        const PlanStore::Roll roll = shown.store.rollStartDate(Base.addDays(50));
        QVERIFY(roll.outcome.isEmpty());
        QCOMPARE(roll.days, days);
        QCOMPARE(shown.store.baseDate(), Base.addDays(days));
        // Cells and base date move by the same number of days, so the order keeps its calendar
        // date: column 6 from the old base is column 2 from a base 4 days later.
        QCOMPARE(shown.table().isOccupied(firstDay - days, 1), true);
        QCOMPARE(spy.changed.size(), days > 0 ? 1 : 0);
        if (days > 0) {
            // One signal spans all model rows, although only one row holds an order.
            QCOMPARE(spy.changed.first().at(0).toModelIndex().row(), 0);
            QCOMPARE(spy.changed.first().at(1).toModelIndex().row(), shown.model.rowCount() - 1);
        }
        QCOMPARE(spy.baseDate.size(), days > 0 ? 1 : 0);
        QCOMPARE(spy.reset.size(), 0);
    }

    // The width of a day column changes in the store and is told once.
    void setDayWidthIsTold() {
        Shown shown(labelledTable(2));
        Signals spy(shown.model);
        shown.plan().setDayWidth(13);
        QCOMPARE(shown.store.cellWidth(), 13);
        QCOMPARE(spy.dayWidth.size(), 1);
        QCOMPARE(spy.dayWidth.first().at(0).toInt(), 13);
        // Setting the width it already has must not be told again, so the count stays at 1.
        shown.plan().setDayWidth(13);
        QCOMPARE(spy.dayWidth.size(), 1);
        QCOMPARE(spy.changed.size() + spy.reset.size(), 0);
    }

    void restoreChangesOnlyTheRowsThatDiffer() {
        Shown shown(labelledTable(5));
        PlanModel& model = shown.model;
        const PlanTable& table = shown.table();
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A copy, so the edits below do not touch the model's table.
        PlanTable earlier = table;
        earlier.setCell(0, 2, "alt 2");
        earlier.setCell(0, 4, "alt 4");
        Signals spy(model);
        test::showPlan(shown.plan(), earlier, Base);
        QCOMPARE(labels(table), labels(earlier));
        QCOMPARE(spy.changed.size(), 1);
        // One signal spans from the first differing row to the last: table rows 2 and 4 give model
        // rows 1 to 3, with the unchanged row 3 in between.
        QCOMPARE(spy.changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(spy.changed.first().at(1).toModelIndex().row(), 3);
        QCOMPARE(spy.reset.size(), 0);
        QCOMPARE(spy.baseDate.size(), 0);

        // Only this spy is emptied. The one for the base date is still at 0, as just checked, so
        // the count of 1 further down comes from the last step alone.
        spy.changed.clear();
        test::showPlan(shown.plan(), earlier, Base);
        QCOMPARE(spy.changed.size(), 0);

        // An earlier base date comes back with its cells.
        test::showPlan(shown.plan(), earlier, Base.addDays(-3));
        // The cells are the same as before, so only the base date is told.
        QCOMPARE(shown.store.baseDate(), Base.addDays(-3));
        QCOMPARE(spy.baseDate.size(), 1);
        QCOMPARE(spy.changed.size(), 0);
    }

    // A plan of another size (a server's) is a reset.
    void restoreOfAnotherSizeIsAReset() {
        Shown shown(labelledTable(3));
        QAbstractItemModelTester tester(&shown.model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(shown.model);
        // Only the number of columns differs, 20 instead of 12 with 8 rows in both; that alone is
        // enough for a reset.
        test::showPlan(shown.plan(), PlanTable(20, 8), Base);
        QCOMPARE(spy.reset.size(), 1);
        QCOMPARE(shown.model.columnCount(), 19);
    }
};

// The include after this is needed because the Q_OBJECT class is declared in a .cpp file, so its
// generated code has to be compiled in here.
QTEST_MAIN(TestPlanModel)
#include "tst_planmodel.moc"
