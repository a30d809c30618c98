// The plan's archive: a finished order leaves its row and keeps its number,
// days, group, progress and due date; it comes back into a free row under
// its number; its number is never given to another order; a snapshot puts
// the archive back with the rows.
#include "orderarchive.h"
#include "plandocument.h"
#include "tablefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Day column n stands for Base plus n days, so a bar that begins in column 5 begins on 6 March.
const QDate Base(2027, 3, 1);
const QDate Today(2027, 3, 20);

// A plan of three orders that get the numbers 1 to 3 by row. Only order 2, the one the tests
// archive, has progress and a due date. The changes made while setting up are taken at the end, so
// that a test sees only its own in unsavedChanges().
struct Plan {
    Plan() {
        PlanSnapshot read;
        read.table = tableOf({"Säge|Eins@3-6:16711680", "Presse|Zwei@5-8", "Säge|Drei@6-9"}, 40);
        read.baseDate = Base;
        document.resetOrders(read);
        OrderAttributes done;
        done.progress = 100;
        done.dueDate = QDate(2027, 3, 10);
        document.setAttributes(2, done);
        (void)document.takeChanges();
    }
    // Constructed before the body of the constructor runs, though it is declared below it. The
    // German locale decides how the dates in a rebuilt label are written.
    PlanDocument document{QLocale(QLocale::German, QLocale::Germany)};
};

} // namespace

class TestOrderArchive : public QObject {
    Q_OBJECT

private slots:
    void archivingFreesTheRowAndKeepsTheOrder() {
        Plan plan;
        PlanDocument& document = plan.document;
        // The spies are set up after the plan is filled, so its own signals are not counted.
        QSignalSpy rows(&document, &PlanDocument::rowsChanged);
        QSignalSpy archive(&document, &PlanDocument::archiveChanged);
        document.archiveOrder(2, Today);

        // The row becomes free but stays in place: the order in row 3 does not move up.
        QCOMPARE(describeRows(document.table()),
                 (QStringList{"Säge|Eins@3-6:16711680", "", "Säge|Drei@6-9"}));
        QCOMPARE(document.orderId(1), 1);
        // 0 is the number of a row without an order.
        QCOMPARE(document.orderId(2), 0);
        QCOMPARE(document.orderId(3), 3);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first(), (QVariantList{2, 2}));
        QCOMPARE(archive.count(), 1);
        // The attributes leave with the order. Asking the plan for number 2 now gives the
        // defaults, while the archive holds the 100 percent and the due date.
        QCOMPARE(document.attributes(2), OrderAttributes());
        // Flags not named here keep their defaults, so the comparison also fails if archiving
        // marks anything else as changed.
        QCOMPARE(document.unsavedChanges(),
                 (PlanChanges{.orders = true, .orderInfo = true, .archive = true}));

        QCOMPARE(document.archive().size(), 1);
        const ArchivedOrder& archived = document.archive().first();
        QCOMPARE(archived.archivedOn, Today);
        QCOMPARE(archived.order.id, 2);
        QCOMPARE(archived.order.group, QByteArray("Presse"));
        QCOMPARE(archived.order.name, QByteArray("Zwei"));
        QCOMPARE(archived.order.firstDay, Base.addDays(5));
        // Columns 5 to 8, both counted.
        QCOMPARE(archived.order.duration, 4);
        // The row text named no colour; such an order is archived with 255.
        QCOMPARE(archived.order.colorCode, QByteArray("255"));
        QCOMPARE(archived.order.progress, 100);
        QCOMPARE(archived.order.dueDate, QDate(2027, 3, 10));

        // Its number is never given again.
        document.changeRow(2, [](PlanTable& table) { writeRow(table, 2, "Neu|Vier@1"); });
        // The row is the one order 2 left, yet the order written there gets 4, the number after
        // the highest given so far.
        QCOMPARE(document.orderId(2), 4);
    }

    void anArchivedOrderComesBackUnderItsNumber() {
        Plan plan;
        PlanDocument& document = plan.document;
        document.archiveOrder(2, Today);
        // Both refusals are tried before the real restore, because each must leave the archive as
        // it was.
        QVERIFY(!document.restoreArchived(2, 1)); // a row taken
        QVERIFY(!document.restoreArchived(7, 5)); // no such order
        QCOMPARE(document.archive().size(), 1);

        // The row is chosen by the caller and need not be the old one. The days do not depend on
        // it.
        QVERIFY(document.restoreArchived(2, 5));
        QVERIFY(document.archive().isEmpty());
        QCOMPARE(document.orderId(5), 2);
        // The label is built anew and gains dates that the row text never had. The second date is
        // start plus duration, 6 March plus 4 days, so it is one day past the last bar cell in
        // column 8.
        QCOMPARE(describeRow(document.table(), 5), QStringLiteral("Presse|Zwei (06.03.2027 - "
                                                                  "10.03.2027)@5-8"));
        QCOMPARE(document.attributes(2).progress, 100);
        QCOMPARE(document.attributes(2).dueDate, QDate(2027, 3, 10));
        // Coming back under the old number uses up no new one: 4 was next before archiving and
        // still is.
        QCOMPARE(document.nextOrderId(), 4);
    }

    // An undo puts rows, numbers and archive back together.
    void aSnapshotPutsTheArchiveBack() {
        Plan plan;
        PlanDocument& document = plan.document;
        // Taken on both sides of the archiving, so that the test can go back and then forward
        // again, as undo and redo do.
        const PlanSnapshot before = document.snapshot();
        document.archiveOrder(2, Today);
        const PlanSnapshot after = document.snapshot();
        // Makes sure the two states count as different plans; otherwise the comparisons after
        // restore() would prove little.
        QVERIFY(!before.samePlan(after));

        // Created after archiveOrder(), so the one signal expected below comes from
        // restore(before).
        QSignalSpy archive(&document, &PlanDocument::archiveChanged);
        document.restore(before);
        QCOMPARE(document.snapshot(), before);
        QVERIFY(document.archive().isEmpty());
        QCOMPARE(document.attributes(2).progress, 100);
        QCOMPARE(archive.count(), 1);
        // Going forward must take the order out of its row again and put it back into the archive.
        document.restore(after);
        QCOMPARE(document.snapshot(), after);
    }

    // A plan read with an archive numbers no order with an archived number.
    void archivedNumbersStayTakenWhenRead() {
        // The numbers clash on purpose: 5 belongs both to row 2 and to an archived order, and
        // nextOrderId is 3, below both. Reading must give row 2 another number and raise the next
        // one above 5, while order 1, which clashes with nothing, keeps its number.
        PlanSnapshot read;
        read.table = tableOf({"A|Eins@3", "B|Zwei@4"}, 40);
        read.table.setOrderId(1, 1);
        read.table.setOrderId(2, 5);
        read.baseDate = Base;
        read.nextOrderId = 3;
        ArchivedOrder archived;
        archived.order.id = 5;
        archived.order.name = "Alt";
        archived.order.firstDay = Base;
        read.archive.append(archived);
        PlanDocument document;
        document.resetOrders(read);
        QCOMPARE(document.orderId(1), 1);
        QVERIFY(document.orderId(2) != 5);
        QVERIFY(document.nextOrderId() > 5);
    }

    // The expected values are positions in the archive, not order numbers. An empty text finds the
    // whole archive here, unlike findOrderRow(), which finds nothing for it.
    void findsArchivedOrders_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qsizetype>>("found");
        QTest::newRow("everything") << QString() << QList<qsizetype>{0, 1, 2};
        QTest::newRow("part of a name, any case") << "GEHÄUSE" << QList<qsizetype>{0, 2};
        QTest::newRow("a group") << "Säge" << QList<qsizetype>{1};
        // The spaces around the text are dropped before it is compared with the number. Order 12
        // stands at position 2.
        QTest::newRow("a number") << " 12 " << QList<qsizetype>{2};
        QTest::newRow("nothing") << "Fräse" << QList<qsizetype>{};
    }
    void findsArchivedOrders() {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, found);
        OrderArchive archive;
        // The archive keeps the order of appending, so numbers 3, 4 and 12 get positions 0, 1 and
        // 2.
        for (const auto& [id, group, name] :
             {std::tuple{3, "Presse", "Gehäuse links"}, std::tuple{4, "Säge", "Zuschnitt"},
              std::tuple{12, "Presse", "Gehäuse rechts"}}) {
            ArchivedOrder archived;
            archived.order.id = id;
            archived.order.group = group;
            archived.order.name = name;
            archive.append(archived);
        }
        QCOMPARE(findArchived(archive, text), found);
    }
};

QTEST_GUILESS_MAIN(TestOrderArchive)
#include "tst_orderarchive.moc"
