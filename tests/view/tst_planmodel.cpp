// The plan model as the one writer of the table: each change sends exactly
// the signals that say what moved, checked by QAbstractItemModelTester too.
#include "planmodel.h"
#include "plantable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace korvelund;

namespace {

// A 12-column table whose rows 1..count hold "L<r>" and a day cell.
PlanTable labelledTable(int count) {
    PlanTable table(12, 8);
    for (int row = 1; row <= count; ++row) {
        table.setCell(0, row, "L" + QByteArray::number(row));
        table.setCell(row, row, "255");
    }
    return table;
}

QList<QByteArray> labels(const PlanTable& table) {
    QList<QByteArray> result;
    for (int row = 1; row < table.rowCount(); ++row)
        result << table.cell(0, row);
    return result;
}

// Records every kind of change signal of a model.
struct Signals {
    explicit Signals(PlanModel& model)
        : changed(&model, &PlanModel::dataChanged)
        , headers(&model, &PlanModel::headerDataChanged)
        , removed(&model, &PlanModel::rowsRemoved)
        , inserted(&model, &PlanModel::rowsInserted)
        , moved(&model, &PlanModel::rowsMoved)
        , layout(&model, &PlanModel::layoutChanged)
        , reset(&model, &PlanModel::modelReset) {}
    QSignalSpy changed, headers, removed, inserted, moved, layout, reset;
};

} // namespace

class TestPlanModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changeRowTellsOfThatRowOnly() {
        PlanTable table = labelledTable(3);
        PlanModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(model);
        model.changeRow(2, [](PlanTable& t) { t.setCell(0, 2, "neu"); });
        QCOMPARE(table.cell(0, 2), QByteArray("neu"));
        QCOMPARE(spy.changed.size(), 1);
        QCOMPARE(spy.changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(spy.changed.first().at(1).toModelIndex().row(), 1);
        QCOMPARE(spy.changed.first().at(1).toModelIndex().column(), 10);
        QCOMPARE(spy.headers.size(), 1);
        QCOMPARE(spy.reset.size() + spy.layout.size() + spy.removed.size(), 0);
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("neu"));
    }

    void changeRowThatThrowsStillTells() {
        PlanTable table = labelledTable(3);
        PlanModel model(table);
        Signals spy(model);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, model.changeRow(2, [](PlanTable& t) {
            t.setCell(0, 2, "halb");
            throw std::runtime_error("x");
        }));
        QCOMPARE(spy.changed.size(), 1);
    }

    void changeOfARowOutsideTheTableTellsNothing() {
        PlanTable table = labelledTable(3);
        PlanModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(model);
        model.changeRow(table.rowCount(), [](PlanTable&) {});
        QCOMPARE(spy.changed.size() + spy.headers.size(), 0);
    }

    void removeOrderRow_data() {
        QTest::addColumn<int>("orders");
        QTest::addColumn<int>("row");
        QTest::newRow("middle") << 5 << 2;
        QTest::newRow("last row") << 7 << 7;
        QTest::newRow("free row") << 3 << 5;
    }
    void removeOrderRow() {
        QFETCH(int, orders);
        QFETCH(int, row);
        PlanTable table = labelledTable(orders);
        PlanModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<QByteArray> expected = labels(table);
        expected.removeAt(row - 1);
        expected << QByteArray();
        Signals spy(model);
        model.removeOrderRow(row);
        QCOMPARE(labels(table), expected);
        QCOMPARE(table.rowCount(), 8);
        QCOMPARE(model.rowCount(), 7);
        QCOMPARE(spy.removed.size(), 1);
        QCOMPARE(spy.removed.first().at(1).toInt(), row - 1);
        QCOMPARE(spy.inserted.size(), 1);
        QCOMPARE(spy.inserted.first().at(1).toInt(), 6);
        QCOMPARE(spy.reset.size(), 0);
    }

    void removeFromATableWithOneOrderRow() {
        PlanTable table(12, 2);
        table.setCell(0, 1, "L1");
        PlanModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.removeOrderRow(1);
        QVERIFY(table.isFreeRow(1));
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(model.rowCount(), 2);
    }

    void movePlanRow_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QByteArrayList>("expected");
        QTest::newRow("down") << 1 << 3 << QByteArrayList{"L2", "L3", "L1", "L4"};
        QTest::newRow("up") << 4 << 2 << QByteArrayList{"L1", "L4", "L2", "L3"};
    }
    void movePlanRow() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QByteArrayList, expected);
        PlanTable table = labelledTable(4);
        PlanModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(model);
        model.movePlanRow(from, to);
        QCOMPARE(labels(table).mid(0, 4), expected);
        QCOMPARE(spy.moved.size(), 1);
        QCOMPARE(spy.changed.size() + spy.reset.size(), 0);
    }

    void rearrangeRowsIsOneLayoutChange() {
        PlanTable table = labelledTable(4);
        PlanModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(model);
        model.rearrangeRows([](PlanTable& t) { t.moveRow(4, 1); });
        QCOMPARE(labels(table).first(), QByteArray("L4"));
        QCOMPARE(spy.layout.size(), 1);
        QCOMPARE(spy.changed.size() + spy.reset.size() + spy.moved.size(), 0);
    }

    void reloadIsAReset() {
        PlanTable table = labelledTable(2);
        PlanModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Signals spy(model);
        model.reload([](PlanTable& t) {
            t = labelledTable(5);
            t.setRowCount(10);
        });
        QCOMPARE(spy.reset.size(), 1);
        QCOMPARE(model.rowCount(), 9);
        QCOMPARE(model.headerData(4, Qt::Vertical).toString(), QStringLiteral("L5"));
    }

    void shiftDayCellsTellsOnlyWhenSomethingMoved_data() {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("changes");
        QTest::newRow("rolled") << true << 1;
        QTest::newRow("not rolled") << false << 0;
    }
    void shiftDayCellsTellsOnlyWhenSomethingMoved() {
        QFETCH(bool, moved);
        QFETCH(int, changes);
        PlanTable table = labelledTable(2);
        PlanModel model(table);
        Signals spy(model);
        model.shiftDayCells([&](PlanTable&) { return moved; });
        QCOMPARE(spy.changed.size(), changes);
        QCOMPARE(spy.reset.size(), 0);
    }

    void restoreChangesOnlyTheRowsThatDiffer() {
        PlanTable table = labelledTable(5);
        PlanModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        PlanTable earlier = table;
        earlier.setCell(0, 2, "alt 2");
        earlier.setCell(0, 4, "alt 4");
        Signals spy(model);
        model.restore(earlier);
        QCOMPARE(labels(table), labels(earlier));
        QCOMPARE(spy.changed.size(), 1);
        QCOMPARE(spy.changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(spy.changed.first().at(1).toModelIndex().row(), 3);
        QCOMPARE(spy.reset.size(), 0);

        spy.changed.clear();
        model.restore(earlier);
        QCOMPARE(spy.changed.size(), 0);
    }
};

QTEST_MAIN(TestPlanModel)
#include "tst_planmodel.moc"
