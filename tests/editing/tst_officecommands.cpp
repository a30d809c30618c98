// The commands of what the office asks of an order: progress and due date,
// the archive, and the spreadsheet import that changes orders by their
// number; each one step of the history, each refusal changing nothing.
#include "archiveorderscommand.h"
#include "importorderscommand.h"
#include "orderattributescommand.h"
#include "planhistory.h"
#include "planstore.h"
#include "tablefixture.h"
#include "writablestore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// German names and number formats are expected in the texts below, so the store gets this locale
// explicitly instead of the one of the machine.
const QLocale German(QLocale::German, QLocale::Germany);
// Day column c stands for this date plus c days, so column 5 is 6 March 2027.
const QDate Base(2027, 3, 1);
// Serves both as the day of the store's clock and as the date handed to the archive commands, so
// the two agree.
const QDate Today(2027, 3, 10);

// Three orders numbered 1 to 3 top down, over a store in a folder of its own.
struct Plan {
    // A row reads group, bar, name, then the first and last day column after the @:
    // "Presse|Zwei@5-8" is a four-day order that starts on 6 March.
    explicit Plan(const QStringList& rows = {"Säge|Eins@3-6", "Presse|Zwei@5-8", "Säge|Drei@9-12"})
        : store(dir.path(), German)
        , history(store) {
        // A fixed clock keeps the results the same on whatever day the tests run.
        store.setClock([] { return Today; });
        // 60 day columns are needed by the tests that fill the plan: their order in row 49 has its
        // bar in column 49.
        showPlan(store.document(), tableOf(rows, 60), Base);
        (void)store.save();
    }
    PlanDocument& document() { return store.document(); }
    Outcome run(PlanCommand& command) { return history.run(command); }
    int steps() { return history.stack().count(); }

    // Order matters here: the store is built from the folder's path and the history from the
    // store. Destruction runs the other way round, so the folder is removed after both are gone.
    QTemporaryDir dir;
    PlanStore store;
    PlanHistory history;
};

// Builds an order as the import would read it from one line of a file. The id is the number in
// that line, with 0 for a line that has none; progress and due date default to what a line without
// them gives.
PlanOrder line(OrderId id, const QByteArray& group, const QByteArray& name, int firstColumn,
               int duration, int progress = 0, QDate due = {}) {
    PlanOrder order;
    order.id = id;
    order.group = group;
    order.name = name;
    // Turns a column into a date, so that a test can name the same columns here and in the row
    // texts: 20 becomes 21 March 2027.
    order.firstDay = Base.addDays(firstColumn);
    order.duration = duration;
    // The fixture's rows have this colour too, so a line can match an order of the plan
    // completely.
    order.colorCode = "255";
    order.progress = progress;
    order.dueDate = due;
    return order;
}

// Keeps the order of the list, so a comparison checks the sequence as well as the numbers.
QList<OrderId> ids(const QList<PlanOrder>& orders) {
    QList<OrderId> result;
    for (const PlanOrder& order : orders)
        result << order.id;
    return result;
}

} // namespace

// The commands run through PlanHistory, as an empty outcome for success or a list of error texts
// for a refusal. Every test function builds its own Plan, so none depends on what another left
// behind.
class TestOfficeCommands : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { QLocale::setDefault(German); }

    void progressAndDueDateAreOneStepEach() {
        Plan plan;
        OrderAttributesCommand progress(2, 40);
        QCOMPARE(progress.name(), QStringLiteral("Fertig: 40 %"));
        QVERIFY(plan.run(progress).isEmpty());
        QCOMPARE(plan.document().attributes(2).progress, 40);
        QCOMPARE(plan.history.stack().undoText(), QStringLiteral("Fertig: 40 %"));

        // std::nullopt leaves a value as it is, which is why the progress is still 40 afterwards.
        // An invalid QDate, used further down, is a value of its own and takes the due date away.
        OrderAttributesCommand due(2, std::nullopt, QDate(2027, 3, 12));
        QCOMPARE(due.name(), QStringLiteral("Liefertermin ändern"));
        QVERIFY(plan.run(due).isEmpty());
        QCOMPARE(plan.document().attributes(2).progress, 40);
        QCOMPARE(plan.document().attributes(2).dueDate, QDate(2027, 3, 12));
        QCOMPARE(plan.steps(), 2);

        // The same again makes no step.
        OrderAttributesCommand same(2, 40, QDate(2027, 3, 12));
        QCOMPARE(same.name(), QStringLiteral("Fertig und Liefertermin ändern"));
        QVERIFY(plan.run(same).isEmpty());
        QCOMPARE(plan.steps(), 2);

        // No due date any more; undo puts it back.
        OrderAttributesCommand none(2, std::nullopt, QDate());
        QVERIFY(plan.run(none).isEmpty());
        QVERIFY(!plan.document().attributes(2).dueDate.isValid());
        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(plan.document().attributes(2).dueDate, QDate(2027, 3, 12));
        // After the undo above, two steps are left: the due date and the progress. The command
        // that changed nothing left no entry between them, so these two calls lead back to an
        // order without attributes.
        QVERIFY(plan.history.undo().isEmpty());
        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(plan.document().attributes(2), OrderAttributes());
    }

    // Number 0 stands for a row without an order and 9 for a number that the three-order plan
    // lacks; both give the same message. The percentages use order 1, which exists, so the range
    // alone causes the refusal.
    void progressRefusals_data() {
        QTest::addColumn<OrderId>("id");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("error");
        QTest::newRow("a free row")
            << OrderId(0) << 50 << QStringLiteral("Unter dem Cursor steht kein Auftrag.");
        QTest::newRow("an order not in the plan")
            << OrderId(9) << 50 << QStringLiteral("Unter dem Cursor steht kein Auftrag.");
        QTest::newRow("over 100 %")
            << OrderId(1) << 140 << QStringLiteral("„Fertig“ liegt zwischen 0 und 100 %.");
        QTest::newRow("below 0 %")
            << OrderId(1) << -10 << QStringLiteral("„Fertig“ liegt zwischen 0 und 100 %.");
    }
    void progressRefusals() {
        QFETCH(OrderId, id);
        QFETCH(int, percent);
        QFETCH(QString, error);
        Plan plan;
        // Taken before the command runs, to show that a refusal leaves the whole document alone
        // and not just the order asked for.
        const PlanSnapshot before = plan.document().snapshot();
        OrderAttributesCommand command(id, percent);
        const Outcome outcome = plan.run(command);
        QCOMPARE(outcome.errors(), QStringList{error});
        QCOMPARE(plan.document().snapshot(), before);
        QCOMPARE(plan.steps(), 0);
    }

    // Only finished orders go into the archive: one at a time, or all.
    void archiveTakesFinishedOrdersOnly() {
        Plan plan;
        // With a number the command is about that one order, and an unfinished one is an error.
        // Without a number, as below, it collects the finished orders, and finding none is the
        // error.
        ArchiveOrdersCommand unfinished(1, Today);
        QCOMPARE(plan.run(unfinished).errors(),
                 QStringList{QStringLiteral("„Säge|Eins“ ist erst 0 % fertig; archiviert werden "
                                            "nur fertige Aufträge.")});
        ArchiveOrdersCommand noneDone(Today);
        QCOMPARE(noneDone.name(), QStringLiteral("Fertige Aufträge archivieren"));
        QCOMPARE(plan.run(noneDone).errors(),
                 QStringList{QStringLiteral("Kein Auftrag ist fertig (100 %); archiviert wurde "
                                            "nichts.")});
        QCOMPARE(plan.steps(), 0);

        // Orders 1 and 3 are finished around the unfinished 2, so the archive must skip a row in
        // the middle.
        for (OrderId id : {1, 3}) {
            OrderAttributesCommand done(id, 100);
            QVERIFY(plan.run(done).isEmpty());
        }
        // The snapshot includes both orders at 100 %, because the undo below takes back the
        // archiving and leaves the progress steps in place.
        const PlanSnapshot before = plan.document().snapshot();
        ArchiveOrdersCommand all(Today);
        QVERIFY(plan.run(all).isEmpty());
        QCOMPARE(ids(QList<PlanOrder>{all.archived()[0].order, all.archived()[1].order}),
                 (QList<OrderId>{1, 3}));
        // Archiving frees a row without moving up those below it: row 1 is empty and order 2 stays
        // in row 2. The free row 3 does not show, since the description ends at the last row in
        // use.
        QCOMPARE(describeRows(plan.document().table()), (QStringList{"", "Presse|Zwei@5-8"}));
        QCOMPARE(plan.history.stack().undoText(), QStringLiteral("Fertige Aufträge archivieren"));
        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(plan.document().snapshot(), before);
    }

    // Back into the topmost free row; without one, nothing changes.
    void restoreNeedsAFreeRow() {
        // Row 0 holds no order, so the loop starts at 1 and fills the rows up to DefaultRowCount -
        // 1. Order numbers follow the rows, so order 5 is in row 5.
        QStringList full;
        for (int row = 1; row < PlanTable::DefaultRowCount; ++row)
            full << QStringLiteral("G|Auftrag %1@%2").arg(row).arg(row);
        Plan plan(full);
        OrderAttributesCommand done(5, 100);
        QVERIFY(plan.run(done).isEmpty());
        ArchiveOrdersCommand archive(5, Today);
        QVERIFY(plan.run(archive).isEmpty());
        // Fills the row that archiving has just freed, directly in the document and not through
        // the history. The snapshot and the step count are therefore taken after it.
        plan.document().changeRow(5, [](PlanTable& table) { writeRow(table, 5, "G|Neu@30"); });
        (void)plan.store.save();
        const PlanSnapshot before = plan.document().snapshot();
        const int steps = plan.steps();
        RestoreArchivedCommand restore(5);
        QCOMPARE(plan.run(restore).errors(),
                 QStringList{QStringLiteral("Der Plan hat keine freie Zeile; zurückgeholt wurde "
                                            "nichts.")});
        // 0 means that no row was used, as orders start in row 1.
        QCOMPARE(restore.row(), 0);
        QCOMPARE(plan.document().snapshot(), before);
        QCOMPARE(plan.steps(), steps);
        // The plan is still full here, yet the message is about the archive: the number is looked
        // up before a free row is sought.
        RestoreArchivedCommand unknown(77);
        QCOMPARE(plan.run(unknown).errors(),
                 QStringList{QStringLiteral("Der Auftrag Nr. 77 ist nicht im Archiv.")});
    }

    // A line with a number of the plan changes that order in its row; one
    // just as the plan has it changes nothing; every other line adds one,
    // with a number of its own. All of it one step.
    void importChangesOrdersByNumber() {
        Plan plan;
        // Gives order 3 values that the import must overwrite: 30 % becomes 80 %, and the due date
        // goes. This is the first of the two steps counted below.
        OrderAttributesCommand known(3, 30, QDate(2027, 3, 20));
        QVERIFY(plan.run(known).isEmpty());
        // The reference stays in use after the import and after the undo, so both have to change
        // this table in place.
        const PlanTable& table = plan.document().table();
        const std::vector<QByteArray> unchangedRow = table.rowCells(1);
        ImportOrdersCommand import({line(1, "Säge", "Eins", 3, 4),
                                    line(2, "Presse", "Zwei länger", 5, 10, 0, QDate(2027, 3, 30)),
                                    line(0, "Fräse", "Neu", 20, 2),
                                    line(77, "Fräse", "Fremde Nr.", 25, 1),
                                    line(3, "Säge", "Drei", 9, 4, 80)},
                                   ImportColumns{.progress = true, .dueDate = true});
        QVERIFY(plan.run(import).isEmpty());
        QCOMPARE(plan.steps(), 2);
        QCOMPARE(ids(import.changed()), (QList<OrderId>{2, 3}));
        // New numbers continue after the highest in the plan, 3; the 77 from the file is not taken
        // over.
        QCOMPARE(ids(import.added()), (QList<OrderId>{4, 5}));
        // A row that is written anew gets dates in its label. Order 2 starts in column 5, 6 March,
        // and ten days fill columns 5 to 14; the end date, 16 March, is the day after the last
        // one. Order 3 keeps its label without dates, as its row was not rewritten.
        QCOMPARE(describeRows(table),
                 (QStringList{"Säge|Eins@3-6", "Presse|Zwei länger (06.03.2027 - 16.03.2027)@5-14",
                              "Säge|Drei@9-12", "Fräse|Neu (21.03.2027 - 23.03.2027)@20-21",
                              "Fräse|Fremde Nr. (26.03.2027 - 27.03.2027)@25-25"}));
        QVERIFY(table.rowCells(1) == unchangedRow);
        QCOMPARE(plan.document().attributes(2).dueDate, QDate(2027, 3, 30));
        QCOMPARE(plan.document().attributes(3).progress, 80);
        // An empty due date in a file with the column: none any more.
        QVERIFY(!plan.document().attributes(3).dueDate.isValid());
        // Added orders come before changed ones in the report, with the plan row in which each now
        // stands.
        QCOMPARE(import.report(plan.document()),
                 QStringLiteral("2 Aufträge eingelesen:\n"
                                "Fräse|Neu (21.03.2027 - 23.03.2027) in Planzeile 4\n"
                                "Fräse|Fremde Nr. (26.03.2027 - 27.03.2027) in Planzeile 5\n\n"
                                "2 Aufträge geändert:\n"
                                "Presse|Zwei länger (06.03.2027 - 16.03.2027) in Planzeile 2\n"
                                "Säge|Drei in Planzeile 3"));
        // One undo takes back additions, changes and attributes together.
        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(describeRows(table),
                 (QStringList{"Säge|Eins@3-6", "Presse|Zwei@5-8", "Säge|Drei@9-12"}));
        QCOMPARE(plan.document().attributes(3).dueDate, QDate(2027, 3, 20));
    }

    // A file without the optional columns leaves progress and due dates.
    void withoutTheColumnsWhatIsKnownStays() {
        Plan plan;
        OrderAttributesCommand known(2, 60, QDate(2027, 3, 20));
        QVERIFY(plan.run(known).isEmpty());
        // Without ImportColumns neither optional column counts as present. The line carries 0 %
        // and no due date, which differ from 60 % and 20 March, but they are ignored, so the order
        // matches and no step is made.
        ImportOrdersCommand import({line(2, "Presse", "Zwei", 5, 4)});
        QVERIFY(plan.run(import).isEmpty());
        QVERIFY(import.changed().isEmpty());
        QCOMPARE(plan.steps(), 1);
        QCOMPARE(import.report(plan.document()),
                 QStringLiteral("Nichts eingelesen: Die Tabelle stimmt mit dem Plan überein."));
        QCOMPARE(plan.document().attributes(2).progress, 60);
    }

    // Only the orders to add need free rows; too few, and nothing changes.
    void importNeedsRoomOnlyForWhatItAdds() {
        QStringList rows;
        for (int row = 1; row < PlanTable::DefaultRowCount; ++row)
            rows << QStringLiteral("G|Auftrag %1@%2").arg(row).arg(row);
        Plan plan(rows);
        // Order 4 changes in its own row, so this succeeds although all rows are taken.
        ImportOrdersCommand change({line(4, "G", "Umbenannt", 4, 1)});
        QVERIFY(plan.run(change).isEmpty());
        QCOMPARE(ids(change.changed()), QList<OrderId>{4});
        const PlanSnapshot before = plan.document().snapshot();
        // The first line alone would be a valid change. It is dropped along with the second, and
        // the message counts one order, the one that needs a row.
        ImportOrdersCommand add({line(4, "G", "Wieder", 4, 1), line(0, "G", "Neu", 9, 1)});
        QCOMPARE(plan.run(add).errors(),
                 QStringList{QStringLiteral("1 Auftrag, aber nur 0 freie Zeilen; eingelesen "
                                            "wurde nichts.")});
        QCOMPARE(plan.document().snapshot(), before);
    }
};

// The test class is defined in this source file, so its moc output has to be included here as
// well.
QTEST_MAIN(TestOfficeCommands)
#include "tst_officecommands.moc"
