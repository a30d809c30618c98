// The server's row bytes, the change of a command and the rule that decides
// whether a change survives another client's write: no server needed.
#include "changerebase.h"
#include "ordersfile.h"
#include "planchange.h"
#include "planrowbytes.h"
#include "roll.h"

#include <QTest>

using namespace korvelund;

namespace {

const QDate Base(2025, 3, 1);

// An order in `row` from day column `first` for `days` days.
void placeOrder(PlanTable& table, int row, const QByteArray& label, int first, int days,
                const QByteArray& code = "255") {
    table.setCell(0, row, label);
    // The end is exclusive: first 10 and 4 days fill columns 10 to 13. Cells already in the row
    // stay, so placing an order on a used row adds its days to the old ones.
    for (int col = first; col < first + days; ++col)
        table.setCell(col, row, code);
}

// The default version 4 stands for the state a client has loaded; tests pass 5 for the plan after
// the other client's write.
ServerPlan planWith(const PlanTable& table, QDate base = Base, qint64 version = 4) {
    ServerPlan plan;
    plan.table = table;
    plan.baseDate = base;
    plan.version = version;
    return plan;
}

// Day columns 10–13, 20–25 and 30–31 are used in rows 1, 2 and 4. Row 3 is left free, so tests can
// add an order between others without touching one.
PlanTable sampleTable() {
    PlanTable table;
    placeOrder(table, 1, "Maschine 1|Gehäuse (05.03.2025 - 09.03.2025)", 10, 4);
    placeOrder(table, 2, "Maschine 2|Welle", 20, 6, "65280");
    placeOrder(table, 4, "Montage|Rahmen", 30, 2);
    return table;
}

} // namespace

class TestPlanChange : public QObject {
    Q_OBJECT

private slots:
    void rowBytesAreTheOrdersFileLines();
    void changeBetween_data();
    void changeBetween();
    void rebase_data();
    void rebase();
    void theDayWidthClashesOnlyWithAnotherWidth();
    void describeOtherChanges_data();
    void describeOtherChanges();
    void aNumberAloneIsAChange();
    void newOrdersMovePastTheNumbersGivenMeanwhile();
    void missingNumbersComeFromTheSameOrder_data();
    void missingNumbersComeFromTheSameOrder();
};

void TestPlanChange::rowBytesAreTheOrdersFileLines() {
    PlanTable table = sampleTable();
    // Bytes that are not UTF-8, and a row wider than the plan.
    table.setCell(0, 5, QByteArray("Gruppe\xff|Name \xe4", 15));
    // The value in column 799, the last of 800, makes row 7 run over the full width, with empty
    // cells all the way before it.
    table.setColCount(800);
    table.setCell(799, 7, "16777215");

    QByteArray lines;
    PlanTable rebuilt;
    // Row 0 holds no order and is left out. Each pass both builds the file's line from the row
    // bytes and feeds the same bytes into an empty table, so writing and reading are checked
    // together.
    for (int row = 1; row < table.rowCount(); ++row) {
        const RowBytes bytes = rowBytes(table, row);
        lines += bytes.label + '\t' + bytes.dayCells + "\r\n";
        setRowBytes(rebuilt, row, bytes.label, bytes.dayCells);
    }
    QCOMPARE(lines, ordersFileContent(table));
    // `rebuilt` was never given a width, so setRowBytes itself has to widen the table for row 7.
    QCOMPARE(rebuilt.colCount(), 800);
    QCOMPARE(ordersFileContent(rebuilt), ordersFileContent(table));
}

void TestPlanChange::changeBetween_data() {
    QTest::addColumn<int>("editedRow"); // -1: none
    QTest::addColumn<bool>("widen");    // the edited table gets empty columns more
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("nothing") << -1 << false << QList<int>{};
    QTest::newRow("one day cell") << 4 << false << QList<int>{4};
    // Added columns without content are no change to any row, so the result must be empty even
    // though the two tables have different widths.
    QTest::newRow("only wider") << -1 << true << QList<int>{};
    QTest::newRow("wider and one label") << 2 << true << QList<int>{2};
}

void TestPlanChange::changeBetween() {
    QFETCH(int, editedRow);
    QFETCH(bool, widen);
    QFETCH(QList<int>, rows);

    const PlanTable before = sampleTable();
    PlanTable after = before;
    if (widen)
        after.setColCount(before.colCount() + 20);
    // Row 2 is edited in its label, column 0; the other edited row, 4, in day column 31, which is
    // the last day of its order. A change in either part must report the row.
    if (editedRow > 0)
        after.setCell(editedRow == 2 ? 0 : 31, editedRow, "neu");

    // The namespace is needed because the test slot of the same name hides the free function
    // inside this class.
    const PlanChange change = korvelund::changeBetween(before, after);
    QCOMPARE(change.rowNumbers(), rows);

    // Replaying the change on the old table must give the new one. In the case that is only wider
    // there is nothing to replay, and rowsThatDiffer must still find no difference.
    PlanTable replayed = before;
    applyChange(replayed, change);
    QCOMPARE(rowsThatDiffer(replayed, after), QList<int>{});
}

void TestPlanChange::rebase_data() {
    // A theirRow of -1 means the other client wrote no order and at most rolled the plan.
    QTest::addColumn<int>("ourRow");
    QTest::addColumn<int>("theirRow");
    QTest::addColumn<int>("theyRolled"); // days
    QTest::addColumn<bool>("reapplicable");
    QTest::addColumn<ChangeKind>("kind");

    QTest::newRow("other rows") << 3 << 5 << 0 << true << ChangeKind::Edit;
    QTest::newRow("same row") << 2 << 2 << 0 << false << ChangeKind::Edit;
    QTest::newRow("other rows after their roll") << 3 << 5 << 7 << true << ChangeKind::Edit;
    // The roll does not hide the clash: both sides wrote row 4, and the other's order must be
    // found although its cells have moved by 7 columns as well.
    QTest::newRow("same row after their roll") << 4 << 4 << 7 << false << ChangeKind::Edit;
    // A roll alone moves every order's cells, yet changes no order.
    QTest::newRow("only their roll") << 1 << -1 << 7 << true << ChangeKind::Edit;
    // A sort is made from the whole plan: any row changed meanwhile makes it stale.
    QTest::newRow("sort, other rows") << 3 << 5 << 0 << false << ChangeKind::Sort;
    // A roll keeps the orders and their rows, so a sort made before it still fits.
    QTest::newRow("sort, only their roll") << 3 << -1 << 7 << true << ChangeKind::Sort;
}

void TestPlanChange::rebase() {
    QFETCH(int, ourRow);
    QFETCH(int, theirRow);
    QFETCH(int, theyRolled);
    QFETCH(bool, reapplicable);
    QFETCH(ChangeKind, kind);

    const ServerPlan ours = planWith(sampleTable());

    PlanTable mine = ours.table;
    // Our order takes columns 40 to 42 as counted from the old base date.
    placeOrder(mine, ourRow, "Lager|Unsere Änderung", 40, 3, "16711680");
    PlanChange change = korvelund::changeBetween(ours.table, mine);
    // The kind is set by hand because the rule depends on it: the same rows 3 and 5 pass as an
    // edit but are refused as a sort.
    change.kind = kind;

    PlanTable theirs = ours.table;
    if (theirRow > 0)
        placeOrder(theirs, theirRow, "Versand|Ihre Änderung", 50, 2, "32768");
    // Cells and base date move by the same number of days, so every order keeps its dates. The
    // other's order is placed first and rolls along: with 7 days it goes from columns 50–51 to
    // 43–44.
    shiftDayCells(theirs, theyRolled);
    const ServerPlan fresh = planWith(theirs, Base.addDays(theyRolled), 5);

    const RebasedChange rebased = rebaseChange(ours, fresh, change);
    QCOMPARE(rebased.reapplicable, reapplicable);
    // Also covers the rows with -1: a roll by itself must not be reported as changed rows, though
    // every order's cells have moved.
    QCOMPARE(rebased.otherRows.contains(theirRow), theirRow > 0);
    // A refused change comes back empty, so applying it by mistake would alter no row. The message
    // has to name the row and the other side's order, since the user must decide from it.
    if (!reapplicable) {
        QVERIFY(rebased.change.isEmpty());
        QVERIFY2(rebased.message.contains(QStringLiteral("Zeile %1").arg(theirRow)),
                 qPrintable(rebased.message));
        QVERIFY(rebased.message.contains(QStringLiteral("Versand|Ihre Änderung")));
        return;
    }
    QVERIFY(rebased.message.isEmpty());
    // Our order lands on its own dates against the fresh base date, and the
    // other side's rows stay as they wrote them.
    PlanTable result = fresh.table;
    applyChange(result, rebased.change);
    QCOMPARE(result.cell(0, ourRow), QByteArray("Lager|Unsere Änderung"));
    // With a roll of 7 days, columns 40 and 42 become 33 and 35, and 36 must stay empty: the order
    // is neither lost nor lengthened by the shift.
    QCOMPARE(result.cell(40 - theyRolled, ourRow), QByteArray("16711680"));
    QCOMPARE(result.cell(42 - theyRolled, ourRow), QByteArray("16711680"));
    QVERIFY(result.cell(43 - theyRolled, ourRow).isEmpty());
    if (theirRow > 0)
        QCOMPARE(result.rowCells(theirRow), fresh.table.rowCells(theirRow));
}

void TestPlanChange::theDayWidthClashesOnlyWithAnotherWidth() {
    const ServerPlan ours = planWith(sampleTable());
    PlanChange wider;
    // The change carries no rows, just a width. That makes it plan-wide, so the rows the other
    // client wrote cannot clash with it.
    wider.dayWidth = 16;
    QVERIFY(wider.isPlanWide());

    PlanTable theirs = ours.table;
    placeOrder(theirs, 6, "Versand|Ihre Änderung", 50, 2);
    ServerPlan fresh = planWith(theirs, Base, 5);
    const RebasedChange afterTheirEdit = rebaseChange(ours, fresh, wider);
    QVERIFY(afterTheirEdit.reapplicable);
    QCOMPARE(afterTheirEdit.change.dayWidth, std::optional<int>(16));

    // Now the other side has set a width too, and it is not the 16 we want. The message must tell
    // the user their value.
    fresh.dayWidth = 4;
    const RebasedChange afterTheirWidth = rebaseChange(ours, fresh, wider);
    QVERIFY(!afterTheirWidth.reapplicable);
    QVERIFY2(afterTheirWidth.message.contains(QStringLiteral("4 Pixel")),
             qPrintable(afterTheirWidth.message));
    // Both chose the same width: nothing to tell.
    fresh.dayWidth = 16;
    QVERIFY(rebaseChange(ours, fresh, wider).reapplicable);
}

void TestPlanChange::describeOtherChanges_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("daysOnly");
    QTest::addColumn<QString>("expected");

    // An empty label means there is no order in the row, so empty to filled is a new order and
    // filled to empty a deletion.
    QTest::newRow("new order") << QByteArray() << QByteArray("A|Neu") << false
                               << QStringLiteral("Zeile 6: neuer Auftrag „A|Neu“");
    QTest::newRow("deleted") << QByteArray("A|Alt") << QByteArray() << false
                             << QStringLiteral("Zeile 6: Auftrag „A|Alt“ gelöscht");
    QTest::newRow("renamed") << QByteArray("A|Alt") << QByteArray("B|Neu") << false
                             << QStringLiteral("Zeile 6: „A|Alt“ geändert in „B|Neu“");
    QTest::newRow("days") << QByteArray("A|Fräsen") << QByteArray("A|Fräsen") << true
                          << QStringLiteral("Zeile 6: Tage von „A|Fräsen“ geändert");
}

void TestPlanChange::describeOtherChanges() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, daysOnly);
    QFETCH(QString, expected);

    PlanTable a;
    PlanTable b;
    // Both tables differ in row 6 at most. With equal labels, the cell in column 12 is the one
    // difference left, which must be worded as a change of days.
    a.setCell(0, 6, before);
    b.setCell(0, 6, after);
    if (daysOnly)
        b.setCell(12, 6, "255");
    QCOMPARE(korvelund::describeOtherChanges(a, b, {6}), expected);
}

// A row whose cells stay but whose order number changes holds another
// order: the change writes it, and the kind stays an edit.
void TestPlanChange::aNumberAloneIsAChange() {
    ServerPlan before = planWith(sampleTable());
    before.table.setOrderId(1, 1);
    before.table.setOrderId(2, 2);
    before.nextOrderId = 3;
    ServerPlan after = before;
    after.table.setOrderId(2, 3);
    after.nextOrderId = 4;
    const PlanChange change = korvelund::changeBetween(before, after);
    QCOMPARE(change.rowNumbers(), QList<int>{2});
    QCOMPARE(change.rows.at(2).orderId, 3);
    QCOMPARE(change.nextOrderId, std::optional<OrderId>(4));
    QCOMPARE(change.kind, ChangeKind::Edit);
    QVERIFY(change.numbersNewOrders(before.nextOrderId));
    QVERIFY(!korvelund::changeBetween(before, before).numbersNewOrders(before.nextOrderId));

    // The same rows in another order, numbers and all, are a sort.
    ServerPlan sorted = before;
    sorted.table.packRows({2, 1, 4});
    QCOMPARE(korvelund::changeBetween(before, sorted).kind, ChangeKind::Sort);
}

// Orders 5 and 6 were new to the plan the change was made on (next number 5);
// the server gave 5 to 7 meanwhile, so they become 8 and 9 wherever they are
// named, and the numbers known before stay.
void TestPlanChange::newOrdersMovePastTheNumbersGivenMeanwhile() {
    PlanChange change;
    change.rows.emplace(3, ChangedRow{{"Alt|Bleibt"}, 2});
    change.rows.emplace(5, ChangedRow{{"Neu|Eins"}, 5});
    change.rows.emplace(6, ChangedRow{{"Neu|Zwei"}, 6});
    change.rows.emplace(7, ChangedRow{{}, 0});
    change.attributes.emplace(6, OrderAttributes{0, {}, {{5, 1}, {2, 0}}});
    change.attributes.emplace(2, OrderAttributes{0, {}, {{6, 3}}});
    change.nextOrderId = 7;

    const PlanChange moved = renumberNewOrders(change, 5, 3);
    QCOMPARE(moved.rows.at(3).orderId, 2);
    QCOMPARE(moved.rows.at(5).orderId, 8);
    QCOMPARE(moved.rows.at(6).orderId, 9);
    QCOMPARE(moved.rows.at(7).orderId, 0);
    QCOMPARE(moved.rows.at(5).cells, change.rows.at(5).cells);
    QCOMPARE(moved.attributes.size(), size_t(2));
    QCOMPARE(moved.attributes.at(9).predecessors, (QList<OrderLink>{{8, 1}, {2, 0}}));
    QCOMPARE(moved.attributes.at(2).predecessors, (QList<OrderLink>{{9, 3}}));
    QCOMPARE(moved.nextOrderId, std::optional<OrderId>(10));
    QCOMPARE(renumberNewOrders(change, 5, 0).rows, change.rows);
}

void TestPlanChange::missingNumbersComeFromTheSameOrder_data() {
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<int>("day");
    QTest::addColumn<OrderId>("expected");

    // Row 1 held order 7 "Maschine 1|Gehäuse" on day 10; the plan's next number is 9.
    QTest::newRow("the same cells")
        << QByteArray("Maschine 1|Gehäuse (05.03.2025 - 09.03.2025)") << 10 << 7;
    QTest::newRow("the same order, other days")
        << QByteArray("Maschine 1|Gehäuse (06.03.2025 - 10.03.2025)") << 11 << 7;
    QTest::newRow("another order") << QByteArray("Maschine 1|Deckel") << 10 << 9;
}

// A plan put together without numbers (an import, a test's table): each
// labelled row takes the number of the same order in the plan before,
// wherever it stood, or else the next one; free rows hold none.
void TestPlanChange::missingNumbersComeFromTheSameOrder() {
    QFETCH(QByteArray, label);
    QFETCH(int, day);
    QFETCH(OrderId, expected);
    ServerPlan before = planWith(sampleTable());
    before.table.setOrderId(1, 7);
    before.table.setOrderId(2, 8);
    before.nextOrderId = 9;

    ServerPlan after = planWith(PlanTable());
    placeOrder(after.table, 3, label, day, 4);
    placeOrder(after.table, 5, "Maschine 2|Welle", 20, 6, "65280");
    after.table.setOrderId(6, 4); // a free row that kept a number
    giveMissingNumbers(after, before);
    QCOMPARE(after.table.orderId(3), expected);
    QCOMPARE(after.table.orderId(5), 8);
    QCOMPARE(after.table.orderId(6), 0);
    QCOMPARE(after.nextOrderId, expected == 9 ? 10 : 9);
}

QTEST_GUILESS_MAIN(TestPlanChange)
#include "tst_planchange.moc"
