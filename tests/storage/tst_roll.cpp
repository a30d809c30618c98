/*
 * Tests the roll, which moves a plan's base date forward, at most to yesterday, and shifts the day
 * cells left by the same number of days. The free functions are tried on a bare PlanTable first;
 * then rollStartDate runs on a WritableStore in a temporary folder, where the returned days, the
 * store's state and the written files must agree. A day's column is its distance from the base
 * date, so orders are placed with the same base the store holds. A slow roll in single days serves
 * as reference for the jump, and the last tests cover rolls that must leave everything as it was.
 */
#include "configfolder.h"
#include "ordersfile.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "roll.h"
#include "settingsfile.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Fixed and passed into the roll, so the expected dates and file bytes don't depend on the clock.
const QDate Today(2025, 6, 15);
const QLocale German(QLocale::German, QLocale::Germany);

// Positions are relative to Today, not to the base date, so one order can be placed for two bases
// and must then stand for the same calendar days.
struct Order {
    int row;
    int startOffset; // start date relative to today
    int duration;
    QByteArray code;
};

// Writes the order's label and its day cells as the add command would.
void placeOrder(PlanTable& table, QDate base, const Order& order) {
    // With row 3 and offset -30 the label is "Gruppe|Auftrag 3 (2025-05-16)". The date in it is
    // the real start, so it stays the same whichever base is used.
    const QDate start = Today.addDays(order.startOffset);
    table.setCell(0, order.row,
                  "Gruppe|Auftrag " + QByteArray::number(order.row) + " (" +
                      start.toString(Qt::ISODate).toUtf8() + ")");
    for (int day = 0; day < order.duration; ++day) {
        // The column is the number of days from the base: base 100 days back and start 30 days
        // back give 70.
        const int col = dayColumn(base, start.addDays(day));
        // Column 0 holds the label, so a day on or before the base date must not be written; days
        // past the last column are dropped as well.
        if (col >= 1 && col < table.colCount())
            table.setCell(col, order.row, order.code);
    }
}

// The plan as it rolled before it learnt to jump: one day, one settings
// write, one shift and one save at a time.
int rollDayByDay(PlanTable& table, QDate& base, const QString& folder) {
    // A cell counts as taken when it holds any text, even "0". Columns 1 and 2 are the ones that
    // must be free for another step.
    const auto firstTwoDaysTaken = [&table] {
        for (int row = 0; row < table.rowCount(); ++row)
            if (!table.cell(1, row).isEmpty() || !table.cell(2, row).isEmpty())
                return true;
        return false;
    };
    int days = 0;
    // The difference shrinks by one per pass, so the loop ends with the base at yesterday unless
    // an order reaches column 2 first.
    while (base.daysTo(Today) > 1 && !firstTwoDaysTaken()) {
        base = base.addDays(1);
        SettingsFile(settingsFilePath(folder))
            .writeString(QStringLiteral("StartDateSTR"), QStringLiteral("Value"),
                         DateText(German).toText(base));
        const int last = table.colCount() - 1;
        // Row 0 is left out because the header row doesn't move with the plan.
        for (int row = 1; row < table.rowCount(); ++row) {
            // Going left to right reads each neighbour before it is overwritten; the other
            // direction would copy the last cell across the whole row.
            for (int col = 1; col < last; ++col)
                table.setCell(col, row, table.cell(col + 1, row));
            // The last column has no right neighbour to take a value from, so it is emptied.
            table.setCell(last, row, QByteArray());
        }
        writeOrdersFile(table, ordersFilePath(folder));
        ++days;
    }
    return days;
}

// Compares the sizes first, so that the row loop uses only rows that both tables have.
bool sameCells(const PlanTable& a, const PlanTable& b) {
    if (a.colCount() != b.colCount() || a.rowCount() != b.rowCount())
        return false;
    for (int row = 0; row < a.rowCount(); ++row)
        if (a.rowCells(row) != b.rowCells(row))
            return false;
    return true;
}

} // namespace

// Makes the type known to Qt's meta-type system for the QList<Order> test column. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Order)

class TestRoll : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstDaysOccupied_data();
    void firstDaysOccupied();
    void daysToRoll_data();
    void daysToRoll();
    void shiftDayCells_data();
    void shiftDayCells();

    void emptyPlanRollsToYesterday();
    void orderStopsTheRoll();
    void noRoll_data();
    void noRoll();
    void lastDayColumnIsEmptied();
    void sameFilesAsRollingDayByDay_data();
    void sameFilesAsRollingDayByDay();
    void settingsCannotBeWritten_data();
    void settingsCannotBeWritten();
    void ordersCannotBeWritten();
    void unreadableBaseDateRollsNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WritableStore> m_store;
    // Collects over a whole test, so a check for one error also proves that the preparing calls
    // reported none.
    RecordingMessages m_messages;
};

// Runs before each data row. The store is built last because it needs the path of the new folder.
void TestRoll::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_messages.clear();
    m_store = std::make_unique<WritableStore>(m_dir->path(), German);
}

// The store goes first, while its folder still exists; resetting m_dir then deletes the folder
// with its files.
void TestRoll::cleanup() {
    m_store.reset();
    m_dir.reset();
}

void TestRoll::firstDaysOccupied_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("occupied");

    // Column -1 stands for a table without any cell set.
    QTest::newRow("nothing") << -1 << -1 << false;
    QTest::newRow("day 1, row 1") << 1 << 1 << true;
    QTest::newRow("day 2, row 49") << 2 << 49 << true;
    QTest::newRow("day 3") << 3 << 1 << false;
    // Days from column 3 on don't block a roll, and neither does a label in column 0.
    QTest::newRow("last day") << 729 << 7 << false;
    QTest::newRow("label only") << 0 << 1 << false;
}

void TestRoll::firstDaysOccupied() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, occupied);
    PlanTable table;
    // "0" is a valid order code, so the check has to look for empty text and not for a zero value.
    if (col >= 0)
        table.setCell(col, row, "0");
    // The namespace is needed here: inside the class the plain name would find the test slot.
    QCOMPARE(korvelund::firstDaysOccupied(table), occupied);
}

void TestRoll::daysToRoll_data() {
    QTest::addColumn<int>("baseOffset");
    QTest::addColumn<int>("firstOccupied"); // 0: no occupied day cell
    QTest::addColumn<int>("days");

    // The target is yesterday, not today: from 10 days back that is 9 days, and from yesterday or
    // later it is 0.
    QTest::newRow("10 days back, empty") << -10 << 0 << 9;
    QTest::newRow("2 days back") << -2 << 0 << 1;
    QTest::newRow("yesterday") << -1 << 0 << 0;
    QTest::newRow("today") << 0 << 0 << 0;
    QTest::newRow("tomorrow") << 1 << 0 << 0;
    // The result isn't limited by the number of day columns; an empty plan may jump further than
    // the table is wide.
    QTest::newRow("1000 days back, empty") << -1000 << 0 << 999;
    // The order may move as far as column 2: 70 - 2 = 68, although the date alone would allow 99.
    QTest::newRow("order in column 70") << -100 << 70 << 68;
    QTest::newRow("order in column 3") << -100 << 3 << 1;
    QTest::newRow("order in column 2") << -100 << 2 << 0;
    QTest::newRow("order in column 1") << -100 << 1 << 0;
    // The smaller limit wins: the order would allow 298 days, the date only 4.
    QTest::newRow("date stops before the order") << -5 << 300 << 4;
}

void TestRoll::daysToRoll() {
    QFETCH(int, baseOffset);
    QFETCH(int, firstOccupied);
    QFETCH(int, days);
    PlanTable table;
    if (firstOccupied > 0) {
        // The earliest cell is put in a later row than another order, so a search that stops at
        // the first occupied row gives a wrong result.
        table.setCell(firstOccupied + 5, 2, "255");
        table.setCell(firstOccupied, 30, "255");
        table.setCell(firstOccupied + 1, 30, "255");
    }
    QCOMPARE(korvelund::daysToRoll(table, Today.addDays(baseOffset), Today), days);
}

void TestRoll::shiftDayCells_data() {
    QTest::addColumn<int>("days");
    // The last day column is 729, so a shift by 728 keeps one day, in column 1, and 729 or more
    // clears them all. A negative count must change nothing.
    for (int days : {-1, 0, 1, 5, 728, 729, 2000})
        QTest::addRow("%d", days) << days;
}

void TestRoll::shiftDayCells() {
    QFETCH(int, days);
    PlanTable table;
    for (int row = 0; row < table.rowCount(); row += 7) {
        table.setCell(0, row, "label " + QByteArray::number(row));
        // Each cell holds its own column number, so a wrong value shows where it came from. The
        // step of 1, 2 or 3 by row leaves gaps, which must move along too.
        for (int col = 1; col < table.colCount(); col += row % 3 + 1)
            table.setCell(col, row, QByteArray::number(col));
    }
    const PlanTable before = table;
    korvelund::shiftDayCells(table, days);

    const int shift = std::max(days, 0);
    QCOMPARE(table.rowCells(0), before.rowCells(0)); // the header row is not part of the plan
    for (int row = 1; row < table.rowCount(); ++row) {
        QCOMPARE(table.cell(0, row), before.cell(0, row));
        for (int col = 1; col < table.colCount(); ++col) {
            const int from = col + shift;
            // Cells whose source lies beyond the last column must end up empty, not keep their old
            // value.
            const QByteArray expected = from < table.colCount() ? before.cell(from, row) : "";
            QCOMPARE(table.cell(col, row), expected);
        }
    }
}

void TestRoll::emptyPlanRollsToYesterday() {
    m_store->setBaseDate(Today.addDays(-10));
    QCOMPARE(m_messages.record(m_store->rollStartDate(Today)).days, 9);
    QCOMPARE(m_store->baseDate(), Today.addDays(-1));
    QCOMPARE(readBytes(m_store->settingsFilePath()),
             QByteArray("[StartDateSTR]\nValue=14.06.2025\n"));
    // The orders file is written even though the plan is empty.
    QCOMPARE(readBytes(m_store->ordersFilePath()), ordersFileContent(PlanTable()));
    QVERIFY(m_messages.isEmpty());
}

void TestRoll::orderStopsTheRoll() {
    const QDate base = Today.addDays(-100);
    m_store->setBaseDate(base);
    const Order order{3, -30, 5, "255"};
    m_store->editTable([&](PlanTable& table) { placeOrder(table, base, order); });
    const QByteArray label = m_store->table().cell(0, 3);
    // Guards the setup: the 68 days expected below are column 70 minus column 2.
    QCOMPARE(dayColumn(base, Today.addDays(-30)), 70);

    QCOMPARE(m_messages.record(m_store->rollStartDate(Today)).days, 68);
    const QDate newBase = Today.addDays(-32);
    QCOMPARE(m_store->baseDate(), newBase);
    QCOMPARE(dayColumn(newBase, Today.addDays(-30)), 2);

    // The same order placed from the new base must give the same table, which proves that each
    // cell kept its calendar date.
    PlanTable expected;
    placeOrder(expected, newBase, order);
    QVERIFY(sameCells(m_store->table(), expected));
    QCOMPARE(m_store->table().cell(0, 3), label);
    QCOMPARE(readBytes(m_store->settingsFilePath()),
             QByteArray("[StartDateSTR]\nValue=14.05.2025\n"));
    QCOMPARE(readBytes(m_store->ordersFilePath()), ordersFileContent(expected));

    // The order now holds day column 2: nothing rolls any more.
    QCOMPARE(m_messages.record(m_store->rollStartDate(Today.addDays(10))).days, 0);
    QCOMPARE(m_store->baseDate(), newBase);
}

void TestRoll::noRoll_data() {
    QTest::addColumn<int>("baseOffset");
    QTest::addColumn<int>("orderColumn"); // 0: no order

    QTest::newRow("base yesterday") << -1 << 0;
    QTest::newRow("base today") << 0 << 0;
    QTest::newRow("base tomorrow") << 1 << 0;
    QTest::newRow("base a year ahead") << 365 << 0;
    QTest::newRow("order in day column 1") << -100 << 1;
    QTest::newRow("order in day column 2") << -100 << 2;
}

void TestRoll::noRoll() {
    QFETCH(int, baseOffset);
    QFETCH(int, orderColumn);
    const QDate base = Today.addDays(baseOffset);
    m_store->setBaseDate(base);
    if (orderColumn > 0)
        m_store->editTable([&](PlanTable& table) {
            // The base offset is added so that the order starts in the wanted column: -100 + 2 is
            // 98 days ago, which is column 2 for a base 100 days back.
            placeOrder(table, base, {5, baseOffset + orderColumn, 3, "32768"});
        });
    const PlanTable before = m_store->table();

    QCOMPARE(m_messages.record(m_store->rollStartDate(Today)).days, 0);
    QCOMPARE(m_store->baseDate(), base);
    QVERIFY(sameCells(m_store->table(), before));
    // Holds for setBaseDate and editTable too: they change the store in memory and leave the
    // folder empty.
    QCOMPARE(entriesOf(m_dir->path()), QStringList()); // nothing written
    QVERIFY(m_messages.isEmpty());
}

void TestRoll::lastDayColumnIsEmptied() {
    const QDate base = Today.addDays(-3);
    m_store->setBaseDate(base);
    // Starts in column 600 and would end in 799, so only columns 600 to 729 are filled.
    const Order order{1, 600 - 3, 200, "255"}; // runs past the last day column
    m_store->editTable([&](PlanTable& table) { placeOrder(table, base, order); });
    QCOMPARE(m_store->table().cell(729, 1), QByteArray("255"));

    QCOMPARE(m_messages.record(m_store->rollStartDate(Today)).days, 2);
    const PlanTable& table = m_store->table();
    // After 2 days the cells stand in 598 to 727. The days cut off at the right edge were never
    // stored, so 728 and 729 stay empty although the order's duration would cover them.
    QCOMPARE(table.cell(597, 1), QByteArray());
    QCOMPARE(table.cell(598, 1), QByteArray("255"));
    QCOMPARE(table.cell(727, 1), QByteArray("255"));
    QCOMPARE(table.cell(728, 1), QByteArray());
    QCOMPARE(table.cell(729, 1), QByteArray());
}

void TestRoll::sameFilesAsRollingDayByDay_data() {
    QTest::addColumn<int>("baseOffset");
    QTest::addColumn<QList<Order>>("orders");

    QTest::newRow("empty plan, 10 days") << -10 << QList<Order>{};
    // Rolls 730 days, one more than there are day columns.
    QTest::newRow("empty plan, 731 days") << -731 << QList<Order>{};
    QTest::newRow("order stops it") << -100 << QList<Order>{{3, -30, 5, "255"}};
    // The order in row 7 starts in column 10 and stops the roll after 8 days; the one in row 49 is
    // cut off at the right edge.
    QTest::newRow("several orders") << -60
                                    << QList<Order>{{1, -20, 40, "255"},
                                                    {2, 10, 3, "0"},
                                                    {7, -50, 5, "8421504"},
                                                    {49, 500, 400, "16777215"}};
    QTest::newRow("orders past the last column")
        << -40 << QList<Order>{{4, 650, 200, "65535"}, {5, 680, 1, "128"}};
}

void TestRoll::sameFilesAsRollingDayByDay() {
    QFETCH(int, baseOffset);
    QFETCH(QList<Order>, orders);
    const QDate base = Today.addDays(baseOffset);
    PlanTable table;
    for (const Order& order : orders)
        placeOrder(table, base, order);

    m_store->setBaseDate(base);
    // The store gets a copy, so its roll leaves the local table untouched for the reference run.
    m_store->editTable([&](PlanTable& plan) { plan = table; });
    const int days = m_messages.record(m_store->rollStartDate(Today)).days;

    QTemporaryDir reference;
    QDate referenceBase = base;
    // Changes table and referenceBase in place; the comparisons below need both in their rolled
    // state.
    QCOMPARE(days, rollDayByDay(table, referenceBase, reference.path()));
    // With 0 days the reference would write no files, and comparing them would prove nothing.
    QVERIFY(days > 0);
    QCOMPARE(m_store->baseDate(), referenceBase);
    QVERIFY(sameCells(m_store->table(), table));
    QCOMPARE(readBytes(m_store->ordersFilePath()), readBytes(ordersFilePath(reference.path())));
    QCOMPARE(readBytes(m_store->settingsFilePath()), readBytes(settingsFilePath(reference.path())));
}

void TestRoll::settingsCannotBeWritten_data() {
    QTest::addColumn<bool>("folderInTheWay");
    QTest::newRow("INIFILE.INI is a folder") << true;
    QTest::newRow("INIFILE.INI is read-only") << false;
}

void TestRoll::settingsCannotBeWritten() {
    QFETCH(bool, folderInTheWay);
    const QDate base = Today.addDays(-100);
    m_store->setBaseDate(base);
    m_store->editTable([&](PlanTable& table) { placeOrder(table, base, {2, -30, 5, "255"}); });
    const PlanTable before = m_store->table();
    m_messages.show(m_store->saveOrders());
    const QString ordersPath = m_store->ordersFilePath();
    // An old time stamp reveals a rewrite of the orders file even if the bytes come out the same.
    const QDateTime stamp = QDateTime::currentDateTime().addDays(-2);
    {
        QFile orders(ordersPath);
        QVERIFY(orders.open(QIODevice::ReadWrite));
        QVERIFY(orders.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    const QByteArray ordersBytes = readBytes(ordersPath);
    QByteArray settingsBytes;
    if (folderInTheWay) {
        // A folder with the file's name makes the write fail without any settings file having
        // existed.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("INIFILE.INI")));
    } else {
        m_messages.show(m_store->storeBaseDate(base));
        settingsBytes = readBytes(m_store->settingsFilePath());
        QVERIFY(makeReadOnly(m_store->settingsFilePath()));
    }

    // A failed settings write must undo the whole roll: 0 days, old base, old cells and an orders
    // file that wasn't touched.
    QCOMPARE(m_messages.record(m_store->rollStartDate(Today)).days, 0);
    QCOMPARE(m_store->baseDate(), base);
    QVERIFY(sameCells(m_store->table(), before));
    QCOMPARE(readBytes(ordersPath), ordersBytes);
    QCOMPARE(QFileInfo(ordersPath).lastModified(), stamp);
    if (!folderInTheWay)
        QCOMPARE(readBytes(m_store->settingsFilePath()), settingsBytes);
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(QStringLiteral("INIFILE.INI")),
             qPrintable(m_messages.errors.first()));
}

void TestRoll::ordersCannotBeWritten() {
    // A base date stored without the shifted cells would move every order by
    // the days rolled at the next start.
    const QDate base = Today.addDays(-100);
    m_store->setBaseDate(base);
    m_store->editTable([&](PlanTable& table) { placeOrder(table, base, {2, -30, 5, "255"}); });
    const PlanTable before = m_store->table();
    m_messages.show(m_store->saveOrders());
    // Both files are stored in a matching state before the orders file is locked. The settings
    // file stays writable, so the new date could reach the disk.
    m_messages.show(m_store->storeBaseDate(base));
    const QByteArray ordersBytes = readBytes(m_store->ordersFilePath());
    QVERIFY(makeReadOnly(m_store->ordersFilePath()));

    QCOMPARE(m_messages.record(m_store->rollStartDate(Today)).days, 0);
    QCOMPARE(m_store->baseDate(), base);
    QVERIFY(sameCells(m_store->table(), before));
    QCOMPARE(readBytes(m_store->ordersFilePath()), ordersBytes);
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY2(m_messages.errors.first().contains(QStringLiteral("ORDERS.TXT")),
             qPrintable(m_messages.errors.first()));

    // The next start reads both files alike.
    WritableStore next(m_dir->path(), German);
    m_messages.show(next.readSettings());
    QCOMPARE(next.baseDate(), base);
}

void TestRoll::unreadableBaseDateRollsNothing() {
    // A base date stored in a form no reader knows: the cells' real dates are
    // unknown, so the roll must not shift them (the fallback date is years old).
    QVERIFY(writeBytes(m_store->settingsFilePath(), "[StartDateSTR]\nValue=14/05/2025x\n"));
    // The order in column 40 would let a roll from the fallback date go 38 days, so a missing
    // guard would show.
    m_store->editTable([](PlanTable& table) {
        table.setCell(0, 1, "G|N (x)");
        table.setCell(40, 1, "255");
    });
    m_messages.show(m_store->readSettings());
    QCOMPARE(m_messages.errors.size(), 1);
    // Taken after reading, to show that the roll doesn't replace the unreadable date in the file.
    const QByteArray settings = readBytes(m_store->settingsFilePath());

    QCOMPARE(m_messages.record(m_store->rollStartDate(Today)).days, 0);
    QCOMPARE(m_store->table().cell(40, 1), QByteArray("255"));
    QCOMPARE(readBytes(m_store->settingsFilePath()), settings);
    QVERIFY(!QFileInfo::exists(m_store->ordersFilePath()));

    // A base date set anew (a fresh plan) rolls again.
    m_store->setBaseDate(Today.addDays(-50));
    QCOMPARE(m_messages.record(m_store->rollStartDate(Today)).days, 38);
}

QTEST_GUILESS_MAIN(TestRoll)
#include "tst_roll.moc"
