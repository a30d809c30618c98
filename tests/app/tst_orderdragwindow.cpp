// Moving orders with the mouse and the keys in the real window, at day
// widths 1, 8 and 24: each drag, stretch, drawing or key press is one step
// with its own name, and a moved order is byte for byte what typing its new
// start date gives.
#include "windowfixture.h"
#include "writablestore.h"

#include "dayspan.h"
#include "orderdrag.h"
#include "orderlabel.h"
#include "planhistory.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QUndoStack>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Today(2027, 3, 10);
constexpr int Row = 1; // the first sample order

// A window on the sample orders at a day width; today is fixed.
WindowControls& startAt(WindowFixture& f, int dayWidth) {
    test::WritableStore settings(f.folder());
    f.messages.show(settings.storeCellWidth(dayWidth));
    WindowControls& w = f.start([] { return Today; });
    if (f.store->cellWidth() != dayWidth)
        qWarning("the day width is %d, not %d", f.store->cellWidth(), dayWidth);
    return w;
}

QUndoStack& steps(WindowFixture& f) {
    return f.window->findChild<PlanHistory*>()->stack();
}

// The middle of day column `col` of plan row `row`, in the viewport.
QPoint dayPoint(PlanGrid& grid, int col, int row) {
    return {grid.columnViewportPosition(col - 1) + grid.dayColumnWidth() / 2,
            grid.rowViewportPosition(row - 1) + PlanGrid::RowHeight / 2};
}

// Scrolls day column `col` to about a third of the viewport.
void bringIntoView(PlanGrid& grid, int col) {
    const int width = grid.dayColumnWidth();
    grid.horizontalScrollBar()->setValue(
        std::max(0, (col - 1) * width - grid.viewport()->width() / 3));
}

// Drags with the left button from day `from` to day `to` of `row`, in steps.
void drag(PlanGrid& grid, int row, int from, int to) {
    QWidget* viewport = grid.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, dayPoint(grid, from, row));
    const int steps = 4;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(viewport, dayPoint(grid, from + (to - from) * step / steps, row));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, dayPoint(grid, to, row));
}

// Days to drag so that the pointer passes the drag distance at any width.
int atLeast(int days, int dayWidth) {
    const int distance = QApplication::startDragDistance() + 2;
    const int needed = (distance + dayWidth - 1) / dayWidth;
    return days < 0 ? -std::max(-days, needed) : std::max(days, needed);
}

// Drags with the left button between two points of the viewport, in steps.
void dragPixels(PlanGrid& grid, QPoint from, QPoint to) {
    QWidget* viewport = grid.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

// Puts the order of `Row` onto day column `first` through its start field
// (no step is left behind: the test's own steps count from here).
void placeOrder(WindowFixture& f, WindowControls& w, int first) {
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.grid().setCurrentCell(f.grid().currentCell().x(), Row);
    w.dtpOrderStart->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.dtpOrderStart->hasFocus());
    w.dtpOrderStart->setDate(dateOfColumn(f.store->baseDate(), first));
    QTest::keyClick(w.dtpOrderStart, Qt::Key_Tab);
    QCOMPARE(orderDaySpan(f.table(), Row).first, first);
    f.window->findChild<PlanHistory*>()->stack().clear();
}

QString dateText(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

class TestOrderDragWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A drag of the bar's middle moves the order by whole days; the label,
    // the day cells and ORDERS.TXT are exactly those of typing the start.
    void aMoveEqualsTypingTheStart_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<int>("days");
        for (int width : {1, 8, 24}) {
            QTest::addRow("%d px later", width) << width << atLeast(5, width);
            QTest::addRow("%d px earlier", width) << width << atLeast(-3, width);
        }
    }
    void aMoveEqualsTypingTheStart() {
        QFETCH(int, dayWidth);
        QFETCH(int, days);
        WindowFixture dragged;
        WindowFixture typed;
        WindowControls& d = startAt(dragged, dayWidth);
        WindowControls& t = startAt(typed, dayWidth);
        // Room on both sides of the order.
        placeOrder(dragged, d, 100);
        placeOrder(typed, t, 100);
        QCOMPARE(dragged.ordersBytes(), typed.ordersBytes());
        dragged.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dragged.window.get()));

        PlanGrid& grid = dragged.grid();
        const DaySpan before = orderDaySpan(dragged.table(), Row);
        QVERIFY(before.isValid());
        bringIntoView(grid, before.first);
        const int middle = (before.first + before.last) / 2;
        drag(grid, Row, middle, middle + days);
        const DaySpan after = orderDaySpan(dragged.table(), Row);
        QCOMPARE(after.first, before.first + days);
        QCOMPARE(after.days(), before.days());
        QCOMPARE(steps(dragged).count(), 1);
        QCOMPARE(steps(dragged).undoText(), QStringLiteral("Auftrag verschieben"));
        QCOMPARE(dragged.ordersBytes(), dragged.expectedOrders());
        // The fields show the moved order.
        QCOMPARE(dragged.controls->dtpOrderStart->date(),
                 dateOfColumn(dragged.store->baseDate(), after.first));

        typed.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(typed.window.get()));
        typed.grid().setCurrentCell(before.first, Row);
        t.dtpOrderStart->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(t.dtpOrderStart->hasFocus());
        QTest::keyClick(t.dtpOrderStart, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(t.dtpOrderStart,
                         dateText(dateOfColumn(typed.store->baseDate(), after.first)));
        QTest::keyClick(t.dtpOrderStart, Qt::Key_Tab);
        QCOMPARE(typed.table().cell(0, Row), dragged.table().cell(0, Row));
        QCOMPARE(typed.table().rowCells(Row), dragged.table().rowCells(Row));
        QCOMPARE(typed.ordersBytes(), dragged.ordersBytes());
        QVERIFY(dragged.messages.errors.isEmpty());
    }

    // Either end follows the pointer; past the other end the bar keeps one day.
    void stretchEitherEnd_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<bool>("firstEnd");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("firstMoves"); // by how many days, -1000: onto the last
        QTest::addColumn<int>("lastMoves");  // by how many days, -1000: onto the first
        for (int width : {1, 8, 24}) {
            const int out = atLeast(4, width);
            QTest::addRow("%d px: first day earlier", width) << width << true << -out << -out << 0;
            QTest::addRow("%d px: last day later", width) << width << false << out << 0 << out;
            QTest::addRow("%d px: first day past the last", width)
                << width << true << atLeast(30, width) << -1000 << 0;
            QTest::addRow("%d px: last day past the first", width)
                << width << false << -atLeast(30, width) << 0 << -1000;
        }
    }
    void stretchEitherEnd() {
        QFETCH(int, dayWidth);
        QFETCH(bool, firstEnd);
        QFETCH(int, days);
        QFETCH(int, firstMoves);
        QFETCH(int, lastMoves);
        WindowFixture f;
        WindowControls& w = startAt(f, dayWidth);
        PlanGrid& grid = f.grid();
        placeOrder(f, w, 100);
        const DaySpan before = orderDaySpan(f.table(), Row);
        bringIntoView(grid, before.first);
        const int from = firstEnd ? before.first : before.last;
        drag(grid, Row, from, from + days);
        const DaySpan after = orderDaySpan(f.table(), Row);
        QCOMPARE(after.first, firstMoves == -1000 ? before.last : before.first + firstMoves);
        QCOMPARE(after.last, lastMoves == -1000 ? before.first : before.last + lastMoves);
        QVERIFY(after.days() >= 1);
        QCOMPARE(steps(f).count(), 1);
        QCOMPARE(steps(f).undoText(), QStringLiteral("Auftragsdauer ändern"));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        // The label names the new dates; the end date is the day after the last.
        const QByteArray label = f.table().cell(0, Row);
        const QDate base = f.store->baseDate();
        QVERIFY2(label.contains(QStringLiteral("(%1 - %2)")
                                    .arg(dateText(dateOfColumn(base, after.first)),
                                         dateText(dateOfColumn(base, after.last + 1)))
                                    .toUtf8()),
                 label.constData());
        // A bar of one day can be grabbed again and stretched back.
        if (after.days() == 1) {
            bringIntoView(grid, after.first);
            auto* gesture = grid.findChild<OrderDrag*>();
            QVERIFY(gesture);
            const QPoint middle = dayPoint(grid, after.first, Row);
            QMap<OrderDrag::Grab, QList<int>> zones;
            for (int x = middle.x() - 20; x <= middle.x() + 20; ++x)
                zones[gesture->grabAt(QPoint(x, middle.y()))] << x;
            QVERIFY(zones.value(OrderDrag::Grab::Move).size() >= 1);
            QVERIFY(zones.value(OrderDrag::Grab::FirstDay).size() >= OrderDrag::MinimumGrabZone);
            QVERIFY(zones.value(OrderDrag::Grab::LastDay).size() >= OrderDrag::MinimumGrabZone);
            const QPoint end(zones.value(OrderDrag::Grab::LastDay).first(), middle.y());
            dragPixels(grid, end, end + QPoint(atLeast(3, dayWidth) * dayWidth, 0));
            QCOMPARE(orderDaySpan(f.table(), Row).first, after.first);
            QVERIFY(orderDaySpan(f.table(), Row).days() > 1);
        }
    }

    // Escape during the drag: nothing changes, nothing is written, no step.
    void escapeCancels() {
        WindowFixture f;
        startAt(f, 8);
        PlanGrid& grid = f.grid();
        const QByteArray bytes = f.ordersBytes();
        const DaySpan before = orderDaySpan(f.table(), Row);
        bringIntoView(grid, before.first);
        const int middle = (before.first + before.last) / 2;
        QWidget* viewport = grid.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, dayPoint(grid, middle, Row));
        QTest::mouseMove(viewport, dayPoint(grid, middle + 4, Row));
        QTest::mouseMove(viewport, dayPoint(grid, middle + 8, Row));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, dayPoint(grid, middle + 8, Row));
        QCOMPARE(orderDaySpan(f.table(), Row), before);
        QCOMPARE(f.ordersBytes(), bytes);
        QCOMPARE(steps(f).count(), 0);
    }

    // The order stops at the plan's first and last day, keeping its length.
    void theOrderStaysOnThePlan_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<bool>("toTheEnd");
        for (int width : {1, 8, 24}) {
            QTest::addRow("%d px, first day", width) << width << false;
            QTest::addRow("%d px, last day", width) << width << true;
        }
    }
    void theOrderStaysOnThePlan() {
        QFETCH(int, dayWidth);
        QFETCH(bool, toTheEnd);
        WindowFixture f;
        WindowControls& w = startAt(f, dayWidth);
        PlanGrid& grid = f.grid();
        const int days = orderDaySpan(f.table(), Row).days();
        const int lastColumn = grid.colCount() - 1;
        // The order a few days from the plan's edge, that edge in view; the
        // pointer then leaves the viewport on that side.
        placeOrder(f, w, toTheEnd ? lastColumn - days - 3 : 4);
        QScrollBar* bar = grid.horizontalScrollBar();
        bar->setValue(toTheEnd ? bar->maximum() : 0);
        const DaySpan before = orderDaySpan(f.table(), Row);
        const QPoint pressed = dayPoint(grid, (before.first + before.last) / 2, Row);
        QWidget* viewport = grid.viewport();
        const QPoint outside(toTheEnd ? viewport->width() + 40 : -40, pressed.y());
        dragPixels(grid, pressed, outside);
        const DaySpan after = orderDaySpan(f.table(), Row);
        QCOMPARE(after.days(), before.days());
        QCOMPARE(toTheEnd ? after.last : after.first, toTheEnd ? lastColumn : 1);
        QCOMPARE(steps(f).count(), 1);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    // Held near the viewport's edge, the plan scrolls and the bar goes on
    // following: the day under the pointer stays the day of the bar it was.
    void autoScroll_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<bool>("right");
        // At 1 px a day the whole plan fits in this window: nothing to scroll.
        for (int width : {2, 8, 24}) {
            QTest::addRow("%d px, right", width) << width << true;
            QTest::addRow("%d px, left", width) << width << false;
        }
    }
    void autoScroll() {
        QFETCH(int, dayWidth);
        QFETCH(bool, right);
        WindowFixture f;
        WindowControls& w = startAt(f, dayWidth);
        PlanGrid& grid = f.grid();
        placeOrder(f, w, 360);
        const DaySpan before = orderDaySpan(f.table(), Row);
        const int middle = (before.first + before.last) / 2;
        QScrollBar* bar = grid.horizontalScrollBar();
        bar->setValue((middle - 1) * dayWidth - grid.viewport()->width() / 2);
        QWidget* viewport = grid.viewport();
        const QPoint pressed = dayPoint(grid, middle, Row);
        QTest::mousePress(viewport, Qt::LeftButton, {}, pressed);
        const QPoint edge(right ? viewport->width() - 4 : 3, pressed.y());
        QTest::mouseMove(viewport, (pressed + edge) / 2);
        QTest::mouseMove(viewport, edge);
        const int start = bar->value();
        QTRY_VERIFY(right ? bar->value() >= start + 40 * dayWidth
                          : bar->value() <= start - 40 * dayWidth);
        const int dayUnderPointer = grid.columnAt(edge.x()) + 1;
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge);
        const DaySpan after = orderDaySpan(f.table(), Row);
        QCOMPARE(after.first - before.first, dayUnderPointer - middle);
        QCOMPARE(after.days(), before.days());
        QCOMPARE(steps(f).count(), 1);
    }

    // Undo and redo of a drag give back both states byte for byte.
    void undoAndRedo() {
        WindowFixture f;
        WindowControls& w = startAt(f, 8);
        PlanGrid& grid = f.grid();
        const QByteArray before = f.ordersBytes();
        const DaySpan span = orderDaySpan(f.table(), Row);
        bringIntoView(grid, span.first);
        drag(grid, Row, span.last, span.last + 6);
        const QByteArray after = f.ordersBytes();
        QVERIFY(after != before);
        auto* undo = w.window.findChild<QAction*>(QStringLiteral("actUndo"));
        QCOMPARE(undo->text(), QStringLiteral("Rückgängig: Auftragsdauer ändern"));
        undo->trigger();
        QCOMPARE(f.ordersBytes(), before);
        QCOMPARE(orderDaySpan(f.table(), Row), span);
        w.window.findChild<QAction*>(QStringLiteral("actRedo"))->trigger();
        QCOMPARE(f.ordersBytes(), after);
    }

    // The keys move the order under the cursor, or its last day, by a day:
    // each press one step; the grid's menu names them with their keys.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("firstMoves");
        QTest::addColumn<int>("lastMoves");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("menuText");
        const int alt = Qt::AltModifier;
        const int altShift = Qt::AltModifier | Qt::ShiftModifier;
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << alt << -1 << -1 << "Auftrag verschieben"
                                  << "Auftrag einen Tag früher";
        QTest::newRow("Alt+Right") << int(Qt::Key_Right) << alt << 1 << 1 << "Auftrag verschieben"
                                   << "Auftrag einen Tag später";
        QTest::newRow("Alt+Shift+Left")
            << int(Qt::Key_Left) << altShift << 0 << -1 << "Auftragsdauer ändern"
            << "Auftragsende einen Tag früher";
        QTest::newRow("Alt+Shift+Right")
            << int(Qt::Key_Right) << altShift << 0 << 1 << "Auftragsdauer ändern"
            << "Auftragsende einen Tag später";
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, firstMoves);
        QFETCH(int, lastMoves);
        QFETCH(QString, step);
        QFETCH(QString, menuText);
        WindowFixture f;
        startAt(f, 8);
        PlanGrid& grid = f.grid();
        grid.setCurrentCell(grid.currentCell().x(), Row);
        const DaySpan before = orderDaySpan(f.table(), Row);
        grid.setFocus();
        QTRY_VERIFY(grid.hasFocus());
        for (int press = 1; press <= 2; ++press) {
            QTest::keyClick(&grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            const DaySpan after = orderDaySpan(f.table(), Row);
            QCOMPARE(after.first, before.first + press * firstMoves);
            QCOMPARE(after.last, before.last + press * lastMoves);
            QCOMPARE(steps(f).count(), press);
            QCOMPARE(steps(f).undoText(), step);
        }
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        // The cursor stays on its row; the fields follow the order.
        QCOMPARE(grid.currentCell().y(), Row);
        QCOMPARE(f.controls->edtOrderDuration->text(),
                 QString::number(orderDaySpan(f.table(), Row).days()));

        const QPoint inside = grid.viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside,
                                grid.viewport()->mapToGlobal(inside));
        QApplication::sendEvent(grid.viewport(), &event);
        auto* menu = f.window->findChild<QMenu*>(QStringLiteral("gridMenu"));
        QVERIFY(menu);
        const QKeySequence sequence(key | modifiers);
        bool named = false;
        for (const QAction* entry : menu->actions())
            named = named || (entry->text() == menuText && entry->shortcut() == sequence);
        menu->close();
        QVERIFY2(named, qPrintable(menuText));
    }

    // A one-day order made shorter by key stays one day long; no step.
    void aKeyNeverEmptiesAnOrder() {
        WindowFixture f;
        startAt(f, 8);
        PlanGrid& grid = f.grid();
        grid.setCurrentCell(grid.currentCell().x(), Row);
        grid.setFocus();
        QTRY_VERIFY(grid.hasFocus());
        const DaySpan before = orderDaySpan(f.table(), Row);
        for (int press = 0; press < before.days() + 2; ++press)
            QTest::keyClick(&grid, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
        const DaySpan after = orderDaySpan(f.table(), Row);
        QCOMPARE(after, (DaySpan{before.first, before.first}));
        QCOMPARE(steps(f).count(), before.days() - 1);
    }

    // Drawing on a free row makes "Neuer Auftrag" in the group and colour
    // the fields showed; the name field then takes what is typed.
    void drawANewOrder_data() {
        QTest::addColumn<int>("dayWidth");
        for (int width : {1, 8, 24})
            QTest::addRow("%d px", width) << width;
    }
    void drawANewOrder() {
        QFETCH(int, dayWidth);
        WindowFixture f;
        WindowControls& w = startAt(f, dayWidth);
        PlanGrid& grid = f.grid();
        grid.setCurrentCell(grid.currentCell().x(), Row);
        const QString group = w.edtOrderKind->text();
        const int colour = w.cbxOrderColor->currentIndex();
        const QByteArray code = f.table().cell(orderDaySpan(f.table(), Row).first, Row);
        const int freeRow = 12;
        QVERIFY(f.table().isFreeRow(freeRow));
        const int from = orderDaySpan(f.table(), Row).first;
        const int to = from + atLeast(4, dayWidth);
        bringIntoView(grid, from);
        drag(grid, freeRow, to, from);

        const QByteArray label = f.table().cell(0, freeRow);
        QCOMPARE(QString::fromUtf8(labelGroup(label)), group);
        QCOMPARE(QString::fromUtf8(labelName(label)), QStringLiteral("Neuer Auftrag"));
        QCOMPARE(orderDaySpan(f.table(), freeRow), (DaySpan{from, to}));
        QCOMPARE(f.table().cell(from, freeRow), code);
        QCOMPARE(w.cbxOrderColor->currentIndex(), colour);
        QCOMPARE(steps(f).undoText(), QStringLiteral("Auftrag zeichnen"));
        QCOMPARE(grid.currentCell().y(), freeRow);
        QTRY_VERIFY(w.edtOrderName->hasFocus());
        QCOMPARE(w.edtOrderName->selectedText(), QStringLiteral("Neuer Auftrag"));

        QTest::keyClicks(w.edtOrderName, QStringLiteral("Fraesen"));
        QTest::keyClick(w.edtOrderName, Qt::Key_Tab);
        QCOMPARE(QString::fromUtf8(labelName(f.table().cell(0, freeRow))),
                 QStringLiteral("Fraesen"));
        QCOMPARE(steps(f).count(), 2);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    // A plan that cannot be changed takes no drag: the click only moves the cursor.
    void noDragWhileEditingIsOff() {
        WindowFixture f;
        startAt(f, 8);
        f.window->setEditingEnabled(false);
        PlanGrid& grid = f.grid();
        const QByteArray bytes = f.ordersBytes();
        const DaySpan before = orderDaySpan(f.table(), Row);
        bringIntoView(grid, before.first);
        drag(grid, Row, before.first + 1, before.first + 12);
        drag(grid, 12, before.first, before.first + 12);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(orderDaySpan(f.table(), Row), before);
        QVERIFY(f.table().isFreeRow(12));
        QCOMPARE(f.ordersBytes(), bytes);
        f.window->setEditingEnabled(true);
        const int middle = (before.first + before.last) / 2;
        drag(grid, Row, middle, middle + 12);
        QCOMPARE(orderDaySpan(f.table(), Row).first, before.first + 12);
    }
};

QTEST_MAIN(TestOrderDragWindow)
#include "tst_orderdragwindow.moc"
