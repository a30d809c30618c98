// Sorting and dragging rows in the real window, and the About window.
#include "windowfixture.h"

#include "aboutwindow.h"
#include "orderlabel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// The result's index is the plan row minus one, so order[1] belongs to row 2.
QList<QByteArray> names(const PlanTable& table, int rows) {
    QList<QByteArray> result;
    for (int row = 1; row <= rows; ++row)
        result << labelName(table.cell(0, row));
    return result;
}

// The middle of plan row `row`'s label, in the label column's viewport.
QPoint labelCenter(WindowFixture& f, int row) {
    // Header sections count from 0 and plan rows from 1, so row 3 is section 2. The point is
    // relative to the header's viewport, so mouse events must go there and not to the header
    // itself.
    QHeaderView* labels = f.grid().verticalHeader();
    return {labels->viewport()->width() / 2,
            labels->sectionViewportPosition(row - 1) + labels->sectionSize(row - 1) / 2};
}

} // namespace

class TestRowOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sortButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArrayList>("order");
        // The samples: Rümpfe -4+11, Arme +7+12, Beine +19+4, Häuser +4+26,
        // Mützen +30+4, Brillen -14+36 (start offset + duration).
        QTest::newRow("start") << "btnSortByStart"
                               << QByteArrayList{"Schlumpfbrillen", "Schlumpfrümpfe",
                                                 "Schlumpfhäuser",  "Schlumpfarme",
                                                 "Schlumpfbeine",   "Schlumpfmützen"};
        // Start plus duration gives this order: Rümpfe 7, Arme 19, Brillen 22, Beine 23, Häuser
        // 30, Mützen 34.
        QTest::newRow("end") << "btnSortByEnd"
                             << QByteArrayList{"Schlumpfrümpfe",  "Schlumpfarme",
                                               "Schlumpfbrillen", "Schlumpfbeine",
                                               "Schlumpfhäuser",  "Schlumpfmützen"};
        // The longest comes first: 36, 26, 12, 11, 4, 4. Beine and Mützen tie; Beine, ahead both
        // by row and by start, has to stay ahead.
        QTest::newRow("duration") << "btnSortByDuration"
                                  << QByteArrayList{"Schlumpfbrillen", "Schlumpfhäuser",
                                                    "Schlumpfarme",    "Schlumpfrümpfe",
                                                    "Schlumpfbeine",   "Schlumpfmützen"};
        // The group decides here, not the order's name, by which Schlumpfarme would lead. The
        // samples start out in this order, so the click must leave the rows as they are.
        QTest::newRow("group") << "btnSortByName"
                               << QByteArrayList{"Schlumpfrümpfe", "Schlumpfarme",
                                                 "Schlumpfbeine",  "Schlumpfhäuser",
                                                 "Schlumpfmützen", "Schlumpfbrillen"};
    }
    void sortButtons() {
        QFETCH(QString, button);
        QFETCH(QByteArrayList, order);
        WindowFixture f;
        WindowControls& w = f.start();
        // A cell away from the one start-up chooses, so that a cursor kept in place differs from
        // one reset to the top.
        f.grid().setCurrentCell(40, 2);
        auto* sortButton = w.findChild<QPushButton*>(button);
        QVERIFY(sortButton);
        QTest::mouseClick(sortButton, Qt::LeftButton);

        QCOMPARE(names(f.table(), 6), order);
        // names() looked at six rows; this shows that no order slipped into the seventh.
        QVERIFY(f.table().isFreeRow(7));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QCOMPARE(f.grid().currentCell().y(), 2);
        QCOMPARE(f.grid().currentCell().x(), 40);
        // The cursor keeps its cell while the orders move under it, so the fields must follow to
        // the order now in row 2: after sorting by start that is Schlumpfrümpfe, where
        // Schlumpfarme was.
        QCOMPARE(w.edtOrderName->text(), QString::fromUtf8(order[1]));
        QTRY_VERIFY(f.grid().hasFocus());
        QVERIFY(f.messages.isEmpty());
    }

    // A click on a label (also one that moves the pointer a little) puts
    // the cursor on that row: an order's first day, a free row's day as
    // it was; nothing moves.
    void labelClickSelectsTheRow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("wobble"); // pixels moved while pressed
        QTest::newRow("an order") << 3 << 0;
        QTest::newRow("an order, a small wobble") << 3 << QApplication::startDragDistance() / 2;
        QTest::newRow("the first order") << 1 << 0;
        QTest::newRow("a free row") << 9 << 0;
    }
    void labelClickSelectsTheRow() {
        QFETCH(int, row);
        QFETCH(int, wobble);
        WindowFixture f;
        WindowControls& w = f.start();
        // The cursor must begin on another row than the one clicked: row 2 if row 1 is the target,
        // otherwise row 1. Two columns further right, a free row has a column other than the first
        // to keep.
        f.grid().setCurrentCell(f.grid().currentCell().x() + 2, row == 1 ? 2 : 1);
        const int column = f.grid().currentCell().x();
        const QList<QByteArray> before = names(f.table(), 7);
        const QByteArray files = f.ordersBytes();
        // With the focus in a field first, the grid's focus checked below can only come from the
        // click.
        w.edtOrderName->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.edtOrderName->hasFocus());

        QWidget* labels = f.grid().verticalHeader()->viewport();
        const QPoint at = labelCenter(f, row);
        QTest::mousePress(labels, Qt::LeftButton, {}, at);
        if (wobble > 0)
            QTest::mouseMove(labels, at + QPoint(0, wobble));
        QTest::mouseRelease(labels, Qt::LeftButton, {}, at + QPoint(0, wobble));

        QCOMPARE(f.grid().currentCell().y(), row);
        // Row 3 starts 19 days after today and the base date lies 16 days before it, so the loop
        // stops at column 35. In the free row 9 it runs to colCount(), and the column from before
        // the click is expected.
        int first = 1;
        while (first < f.table().colCount() && !f.table().isOccupied(first, row))
            ++first;
        QCOMPARE(f.grid().currentCell().x(), first < f.table().colCount() ? first : column);
        QTRY_VERIFY(f.grid().hasFocus());
        QCOMPARE(w.edtOrderName->text(), QString::fromUtf8(labelName(f.table().cell(0, row))));
        QCOMPARE(names(f.table(), 7), before);
        QCOMPARE(f.ordersBytes(), files);
        QVERIFY(f.messages.isEmpty());
    }

    // A press on a label dragged beyond the drag distance moves the row.
    void labelDragMovesTheRow() {
        WindowFixture f;
        f.start();
        const QList<QByteArray> before = names(f.table(), 6);
        QWidget* labels = f.grid().verticalHeader()->viewport();
        const QPoint from = labelCenter(f, 5);
        // The upper half of row 2's label: the row goes in above it.
        const QPoint to = labelCenter(f, 2) - QPoint(0, 3);
        QTest::mousePress(labels, Qt::LeftButton, {}, from);
        // This first move exceeds the drag distance, so the press counts as a drag; the next one
        // carries the row to its target.
        QTest::mouseMove(labels, from - QPoint(0, QApplication::startDragDistance() + 1));
        QTest::mouseMove(labels, to);
        QTest::mouseRelease(labels, Qt::LeftButton, {}, to);

        // Row 5 lands in row 2, the former rows 2 to 4 slip down by one, and rows 1 and 6 stay.
        const QList<QByteArray> expected{before[0], before[4], before[1],
                                         before[2], before[3], before[5]};
        QCOMPARE(names(f.table(), 6), expected);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(f.messages.isEmpty());
    }

    // The same move as in labelDragMovesTheRow(), but without the mouse: section 4 to place 1 is
    // plan row 5 to row 2.
    void draggedRowIsSaved() {
        WindowFixture f;
        WindowControls& w = f.start();
        const QList<QByteArray> before = names(f.table(), 6);
        const QString shown = w.edtOrderName->text();
        // A drag of row 5's label ends in the header moving its section.
        f.grid().verticalHeader()->moveSection(4, 1);

        const QList<QByteArray> expected{before[0], before[4], before[1],
                                         before[2], before[3], before[5]};
        QCOMPARE(names(f.table(), 6), expected);
        // The plan's own rows were reordered, so the header must be back in its natural order; a
        // section left moved would shift the row a second time on screen.
        QCOMPARE(f.grid().verticalHeader()->visualIndex(4), 4);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QCOMPARE(w.edtOrderName->text(), shown);
    }

    // Each order keeps its number through every sort and a row drag, and
    // after a restart.
    void ordersKeepTheirNumbers() {
        WindowFixture f;
        WindowControls& w = f.start();
        // Keyed by name and not by row, so two maps are equal whatever the row order, as long as
        // the names keep their numbers.
        const auto numbers = [&f] {
            QMap<QByteArray, OrderId> result;
            for (int row = 1; row <= 6; ++row)
                result.insert(labelName(f.table().cell(0, row)), f.table().orderId(row));
            return result;
        };
        const QMap<QByteArray, OrderId> before = numbers();
        // Were a number shared by two orders, the set would be smaller than six.
        QCOMPARE(QSet<OrderId>(before.cbegin(), before.cend()).size(), 6);
        for (const char* button :
             {"btnSortByStart", "btnSortByEnd", "btnSortByDuration", "btnSortByName"}) {
            QTest::mouseClick(w.findChild<QPushButton*>(QString::fromLatin1(button)),
                              Qt::LeftButton);
            QCOMPARE(numbers(), before);
        }
        f.grid().verticalHeader()->moveSection(4, 1);
        QCOMPARE(numbers(), before);
        // The window works on the store, so it has to go before it. The new start must then get
        // the numbers from the saved files, not from memory.
        f.controls.reset();
        f.modelTester.reset();
        f.window.reset();
        f.store.reset();
        f.start();
        QCOMPARE(numbers(), before);
    }

    void aboutWindowOpensModally() {
        WindowFixture f;
        WindowControls& w = f.start();
        QString caption;
        bool modal = false;
        // Set before the click, because the click returns only after the modal window has closed;
        // the lambda runs in that window's event loop. If no modal window is up, caption stays
        // empty and the comparison below fails.
        QTimer::singleShot(100, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            modal = dialog->isModal();
            dialog->close();
        });
        QTest::mouseClick(w.btnViewInfo, Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("About Korvelund"));
        QVERIFY(modal);
        // The closed window must be gone as well, not kept hidden as a child of the main window.
        QVERIFY(!w.findChild<AboutWindow*>());
    }
};

QTEST_MAIN(TestRowOrder)
#include "tst_roworder.moc"
