// What a new order starts with: the usual duration of its group and a colour
// of its own in the group, or the group's colour.
#include "neworder.h"
#include "ordercolors.h"
#include "tablefixture.h"

#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// First day of each plan below. No expected value depends on the date itself: durations are
// counted in days and colours by index.
const QDate Base(2027, 1, 1);

// "G|N@first-last" in colour `index` of the box.
QString order(const char* groupAndName, int first, int last, int index) {
    // The colour goes in as its decimal code, not as its index, because that is what follows the
    // colon in a row text. `index` must lie inside orderColors(), as operator[] does not check it.
    return QStringLiteral("%1@%2-%3:%4")
        .arg(QString::fromUtf8(groupAndName))
        .arg(first)
        .arg(last)
        .arg(orderColors()[static_cast<size_t>(index)].code());
}

} // namespace

class TestNewOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each case gives the rows from row 1 on, the group typed for the new order, and the expected
    // defaults. The duration is a text, ready for its field; colorIndex counts in orderColors(),
    // like the index given to order().
    void defaultsOfAGroup_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("colorIndex");
        QTest::newRow("empty plan") << QStringList{} << ""
                                    << "1" << 0;
        // The empty group is a group of its own. The 36 and 7 days of M do not count for it, and
        // colours 0 and 1 stay open to it.
        QTest::newRow("only other groups count")
            << QStringList{order("M|A", 1, 36, 0), order("M|B", 3, 9, 1)} << ""
            << "1" << 0;
        QTest::newRow("a long order does not make the next one long")
            << QStringList{order("|Lang", 1, 714, 5)} << ""
            << "714" << 0;
        // Durations 5, 5 and 2: the most frequent one wins, not the last or the average. Colours
        // 0, 1 and 2 are taken in M, so 3 is the first free one.
        QTest::newRow("the usual duration")
            << QStringList{order("M|A", 1, 5, 0), order("M|B", 6, 10, 1), order("M|C", 1, 2, 2)}
            << "M"
            << "5" << 3;
        // 5 days and 2 days occur once each, so the count does not decide and the smaller value
        // does.
        QTest::newRow("a tie takes the shorter")
            << QStringList{order("M|A", 1, 5, 0), order("M|B", 6, 7, 1)} << "M"
            << "2" << 2;
        // The search for a colour begins at 0, not behind the highest one used: with 2 and 3 taken
        // it gives 0. The empty row in between does not end the scan of the group.
        QTest::newRow("a free row between")
            << QStringList{order("M|A", 1, 3, 2), QString(), order("M|B", 6, 8, 3)} << "M"
            << "3" << 0;
        // Both orders of M share colour 9, which makes it the group's colour, and the new order
        // takes it although other colours are free.
        QTest::newRow("the group's own colour")
            << QStringList{order("M|A", 1, 4, 9), order("M|B", 6, 9, 9), order("N|C", 1, 2, 0)}
            << "M"
            << "4" << 9;
        QTest::newRow("one order is no group colour") << QStringList{order("M|A", 1, 4, 0)} << "M"
                                                      << "4" << 1;
        QTest::newRow("the group named with spaces") << QStringList{order("M|A", 1, 4, 0)} << " M "
                                                     << "4" << 1;
        // The loop uses indexes 0 to 14 once each and leaves out 15, which is white. The extra
        // order makes 6 the only colour used twice, so the expected choice has no tie.
        QStringList allButWhite;
        for (int index = 0; index < 15; ++index)
            allButWhite << order("M|X", 1, 2, index);
        allButWhite << order("M|Y", 3, 4, 6);
        QTest::newRow("every colour used: the most frequent, never white") << allButWhite << "M"
                                                                           << "2" << 6;
        // A label without day cells has no duration to count, so the 3 days of the other order
        // decide alone.
        QTest::newRow("an order without days")
            << QStringList{QStringLiteral("M|Ohne"), order("M|A", 1, 3, 0)} << "M"
            << "3" << 1;
    }
    void defaultsOfAGroup() {
        QFETCH(QStringList, rows);
        QFETCH(QString, group);
        QFETCH(QString, duration);
        QFETCH(int, colorIndex);
        const NewOrder::Defaults defaults = NewOrder::defaultsFor(tableOf(rows, 730), Base, group);
        QCOMPARE(defaults.duration, duration);
        QCOMPARE(defaults.colorIndex, colorIndex);
    }

    // The new order, once written into its group, does not pick against
    // itself: leaving the group field again keeps its colour.
    void theNewOrderItselfDoesNotCount() {
        // Row 2 stands for the order just written, with 1 day and colour 1. Passing 2 as the last
        // argument leaves that row out: only the 4 days count and colour 1 is free again. If it
        // counted, 4 and 1 would tie and the shorter would win.
        const PlanTable table = tableOf({order("M|A", 1, 4, 0), order("M|Neu", 6, 6, 1)}, 730);
        const NewOrder::Defaults defaults = NewOrder::defaultsFor(table, Base, "M", 2);
        QCOMPARE(defaults.duration, QStringLiteral("4"));
        QCOMPARE(defaults.colorIndex, 1);
        // Without the row to leave out, both orders count, colours 0 and 1 are taken and the next
        // is 2.
        QCOMPARE(NewOrder::defaultsFor(table, Base, "M").colorIndex, 2);
    }
};

QTEST_GUILESS_MAIN(TestNewOrder)
#include "tst_neworder.moc"
