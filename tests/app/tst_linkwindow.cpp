// Links and running orders in the real window: "Vorgänger festlegen…" and
// "Verknüpfung lösen" by the keyboard, a drag from a bar's last day onto
// another bar, and a bar dragged past the plan's first day, with the files
// after each.
#include "windowfixture.h"

#include "dayspan.h"
#include "orderlabel.h"
#include "planhistory.h"

#include <QAction>
#include <QListWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QUndoStack>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// A Monday: the first sample order ends on Sunday 7 March, the second one
// starts on Monday 8 March.
const QDate Today(2027, 3, 1);

QAction* action(WindowFixture& f, const char* name) {
    return f.window->findChild<QAction*>(QString::fromLatin1(name));
}

QString lastStep(WindowFixture& f) {
    return f.window->findChild<PlanHistory*>()->stack().undoText();
}

// The middle of day column `col` of plan row `row`, in the viewport.
QPoint dayPoint(PlanGrid& grid, int col, int row) {
    return {grid.columnViewportPosition(col - 1) + grid.dayColumnWidth() / 2,
            grid.rowViewportPosition(row - 1) + PlanGrid::RowHeight / 2};
}

// Runs `answer` on the dialog that `open` brings up, as soon as it is there.
void answerDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& answer) {
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        poll.stop();
        answer(dialog);
    });
    poll.start();
    open();
}

QByteArray orderInfo(const WindowFixture& f) {
    return readBytes(f.folder() + QStringLiteral("/AUFTRAEGE.INI"));
}

} // namespace

class TestLinkWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ctrl+L on the second sample: the first one is offered first, Tab
    // reaches the lag, Enter sets it; the second order then starts three
    // working days after the first one ends, one step. Ctrl+Shift+L takes the
    // link away again, and nothing moves back.
    void setAndRemoveAPredecessorByKeyboard() {
        WindowFixture f;
        WindowControls& w = f.start([] { return Today; });
        PlanDocument& plan = f.store->document();
        f.grid().setCurrentCell(f.grid().currentCell().x(), 2);
        f.grid().setFocus();
        QTRY_VERIFY(f.grid().hasFocus());
        QCOMPARE(labelName(f.table().cell(0, 2)), QByteArray("Schlumpfarme"));
        answerDialog([&] { QTest::keyClick(&f.grid(), Qt::Key_L, Qt::ControlModifier); },
                     [](QWidget* dialog) {
                         QCOMPARE(dialog->objectName(), QStringLiteral("dlgPredecessor"));
                         auto* list = dialog->findChild<QListWidget*>();
                         QVERIFY(list && list->hasFocus());
                         QCOMPARE(list->count(), 5);
                         QVERIFY(list->currentItem()->text().startsWith(
                             QStringLiteral("Maschine 1|Schlumpfrümpfe")));
                         QTest::keyClick(list, Qt::Key_Tab);
                         auto* lag = dialog->findChild<QSpinBox*>();
                         QVERIFY(lag->hasFocus());
                         QTest::keyClick(lag, Qt::Key_A, Qt::ControlModifier);
                         QTest::keyClicks(lag, QStringLiteral("2"));
                         QTest::keyClick(lag, Qt::Key_Return);
                     });
        QVERIFY2(f.messages.errors.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
        QCOMPARE(plan.attributes(plan.orderId(2)).predecessors,
                 (QList<OrderLink>{{plan.orderId(1), 2}}));
        // Three working days after Sunday 7 March: Wednesday 10 March.
        QCOMPARE(orderDaySpan(f.table(), 2).first,
                 f.store->timeline().columnOf(QDate(2027, 3, 10)));
        QCOMPARE(lastStep(f), QStringLiteral("Vorgänger festlegen (1 Nachfolger mitverschoben)"));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(orderInfo(f).contains("Vorgaenger=1+2\n"));
        // The fields show the order where it went.
        QCOMPARE(w.dtpOrderStart->date(), QDate(2027, 3, 10));

        const QByteArray pushed = f.ordersBytes();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTest::keyClick(&f.grid(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(plan.attributes(plan.orderId(2)), OrderAttributes());
        QCOMPARE(lastStep(f), QStringLiteral("Verknüpfung lösen"));
        QCOMPARE(f.ordersBytes(), pushed);
        QVERIFY(!orderInfo(f).contains("Vorgaenger"));
        QVERIFY(f.messages.errors.isEmpty());
    }

    // A drag from the first sample's last day onto the third sample's bar:
    // the third follows the first, one step; the bars stay where they are.
    void aDragFromTheLastDayOntoAnotherBarLinksThem() {
        WindowFixture f;
        f.start([] { return Today; });
        PlanGrid& grid = f.grid();
        const DaySpan first = orderDaySpan(f.table(), 1);
        const DaySpan third = orderDaySpan(f.table(), 3);
        grid.horizontalScrollBar()->setValue(0);
        const QByteArray before = f.ordersBytes();
        QWidget* viewport = grid.viewport();
        const QPoint from = dayPoint(grid, first.last, 1);
        const QPoint onto = dayPoint(grid, third.first + 1, 3);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, (from + onto) / 2);
        QTest::mouseMove(viewport, onto);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, onto);
        QVERIFY2(f.messages.errors.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
        const PlanDocument& plan = f.store->document();
        QCOMPARE(plan.attributes(plan.orderId(3)).predecessors,
                 (QList<OrderLink>{{plan.orderId(1), 0}}));
        QCOMPARE(lastStep(f), QStringLiteral("Vorgänger festlegen"));
        QCOMPARE(f.ordersBytes(), before);
        QCOMPARE(orderDaySpan(f.table(), 1), first);
    }

    // A bar dragged past the plan's first day (the pointer left of the
    // days): the plan starts on the order's first day, every order keeps its
    // dates, and both files say so; the undo puts them back.
    void aBarDraggedPastTheFirstDayMovesItBack() {
        WindowFixture f;
        f.start([] { return Today; });
        PlanGrid& grid = f.grid();
        grid.horizontalScrollBar()->setValue(0);
        const QDate base = f.store->baseDate();
        const QByteArray orders = f.ordersBytes();
        const QByteArray settings = f.settingsBytes();
        const DaySpan bar = orderDaySpan(f.table(), 1);
        const QByteArray other = f.table().cell(0, 4);
        const DaySpan otherBar = orderDaySpan(f.table(), 4);
        // Fifteen days to the left, whatever the day width.
        QWidget* viewport = grid.viewport();
        const QPoint from = dayPoint(grid, bar.first + 1, 1);
        const QPoint to = from - QPoint(15 * grid.dayColumnWidth(), 0);
        QVERIFY(to.x() < 0);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QVERIFY2(f.messages.errors.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
        const QDate start = dateOfColumn(base, bar.first - 15);
        QCOMPARE(f.store->baseDate(), start.addDays(-1));
        QCOMPARE(orderDaySpan(f.table(), 1), (DaySpan{1, bar.days()}));
        QVERIFY(f.table().cell(0, 1).contains(DateText().toText(start).toUtf8()));
        // Another order on its dates still.
        QCOMPARE(f.table().cell(0, 4), other);
        QCOMPARE(dateOfColumn(f.store->baseDate(), orderDaySpan(f.table(), 4).first),
                 dateOfColumn(base, otherBar.first));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(f.settingsBytes().contains(
            "Value=" + DateText().toText(start.addDays(-1)).toUtf8() + '\n'));
        QCOMPARE(lastStep(f), QStringLiteral("Auftrag verschieben"));
        action(f, "actUndo")->trigger();
        QCOMPARE(f.ordersBytes(), orders);
        QCOMPARE(f.settingsBytes(), settings);
    }

    // The two entries stand in the grid's menu, and are off where the plan
    // cannot be changed.
    void theEntriesAreInTheMenu() {
        WindowFixture f;
        f.start([] { return Today; });
        QAction* set = action(f, "actSetPredecessor");
        QAction* remove = action(f, "actRemoveLink");
        QVERIFY(set && remove);
        QCOMPARE(set->text(), QStringLiteral("Vorgänger festlegen…"));
        QCOMPARE(remove->text(), QStringLiteral("Verknüpfung lösen"));
        f.window->setEditingEnabled(false);
        QVERIFY(!set->isEnabled() && !remove->isEnabled());
        f.window->setEditingEnabled(true);
        QVERIFY(set->isEnabled() && remove->isEnabled());
    }
};

QTEST_MAIN(TestLinkWindow)
#include "tst_linkwindow.moc"
