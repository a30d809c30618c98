// The commands as the history runs them: each user change one step that
// changes the plan document, saved once by the history, and returns what it
// has to tell; undo and redo put both files back byte for byte.
#include "addordercommand.h"
#include "applyorderfieldscommand.h"
#include "daywidthcommand.h"
#include "deleteordercommand.h"
#include "drawordercommand.h"
#include "moverowcommand.h"
#include "neworder.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planstore.h"
#include "rescheduleordercommand.h"
#include "sortorderscommand.h"
#include "tablefixture.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Column 0 of the plan. A column is a count of days from here, so column 20 is 21.03.2021.
const QDate Base(2021, 3, 1);
const QDate Today = Base.addDays(1); // nothing rolls

// A plan of three orders on screen, saved once, with its history.
struct Plan {
    // Fills the document, then saves it once, so that both files are on disk before a test reads
    // its starting bytes. The clock is set first, so that the store works with the fixed Today
    // from the start and not with the date of the machine.
    explicit Plan(const QString& folder)
        : store(folder, QLocale(QLocale::German, QLocale::Germany))
        , model(store.document())
        , history(store)
        , tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest) {
        store.setClock([] { return Today; });
        // A row's text reads group, name, first and last column, and a colour where one is given.
        // Rows count from 1, so C stands in row 1, and its columns 9-12 are 10 to 13 March. With
        // 40 columns the last one is 39, which the refused move and the start of a new order rely
        // on.
        showPlan(store.document(), tableOf({"C|Drei@9-12:32768", "A|Eins@3-5", "B|Zwei@1-2:0"}, 40),
                 Base);
        // Both parts are marked so that save() writes the orders file as well as the settings
        // file; the tests compare the bytes of both.
        store.document().markUnsaved({.orders = true, .dayWidth = true});
        // Without these files the byte comparisons would have nothing to start from, so a failed
        // save ends the whole run instead of a single test.
        if (const Outcome saved = store.save(); !saved.isEmpty())
            qFatal("the plan could not be saved: %s",
                   qPrintable((saved.errors() + saved.notices()).join(u'\n')));
    }
    // Read from disk at each call, so a comparison sees what the history has really saved and not
    // what the document holds in memory.
    QByteArray orders() const { return readBytes(store.ordersFilePath()); }
    QByteArray settings() const { return readBytes(store.settingsFilePath()); }

    // The order of these members matters: the model is built on the store's document, the history
    // on the store and the tester on the model. They are destroyed in reverse, so none outlives
    // what it refers to.
    PlanStore store;
    PlanModel model;
    PlanHistory history;
    QAbstractItemModelTester tester;
};

// An order of group D that starts in column 20. With the default duration of 3 it fills columns
// 20-22, and the dates put into its name run from 21.03. to 24.03.2021, the second being start
// plus duration, one day after the last column. Colour index 9 appears in the described rows
// without a colour suffix.
OrderFields fields(const QString& name, const QString& duration = QStringLiteral("3")) {
    return OrderFields{QStringLiteral("D"), name, Base.addDays(20), duration, 9};
}

using MakeCommand = std::function<std::unique_ptr<PlanCommand>()>;

} // namespace

// Test data travels in a QVariant, which needs a copyable type. A command held by unique_ptr is
// not copyable, so the tables hold a function that makes it. That also delays the making until the
// test body runs, when init() has built the plan.
Q_DECLARE_METATYPE(MakeCommand)
Q_DECLARE_METATYPE(korvelund::OrderFields)

class TestPlanCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Lives for one test or one data row: init() builds it and cleanup() drops it. It is null
    // while a _data function runs, so those functions must not use it.
    std::unique_ptr<Plan> m_plan;

private Q_SLOTS:
    // The folder is shared by all tests of the class, so the files of the previous one are removed
    // before a new Plan is built on it. The results of remove() are ignored, because a file that
    // is not there is no error.
    void init() {
        QVERIFY(m_dir.isValid());
        QFile::remove(m_dir.filePath(QStringLiteral("ORDERS.TXT")));
        QFile::remove(m_dir.filePath(QStringLiteral("INIFILE.INI")));
        QFile::remove(m_dir.filePath(QStringLiteral("AUFTRAEGE.INI")));
        m_plan = std::make_unique<Plan>(m_dir.path());
    }
    void cleanup() { m_plan.reset(); }

    // Each command is one step named as the user knows it; undo gives back
    // both files as they were before it, redo as they were after it.
    void aCommandIsOneStep_data() {
        QTest::addColumn<MakeCommand>("make");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("after");
        // The lambdas return pointers to different command classes. Wrapping them in MakeCommand
        // gives the column the one type it was declared with; Qt Test rejects a value of another
        // type.
        const auto row = [](auto make) { return MakeCommand(make); };
        // The new order goes to row 4, the first free one after the three orders.
        QTest::newRow("add") << row([] { return std::make_unique<AddOrderCommand>(fields("Neu")); })
                             << "Auftrag duplizieren"
                             << QStringList{"C|Drei@9-12:32768", "A|Eins@3-5", "B|Zwei@1-2:0",
                                            "D|Neu (21.03.2021 - 24.03.2021)@20-22"};
        // The typed name loses its leading blank and the unclosed "(x" before the dates are added,
        // so " Neu (x" ends as "Neu (21.03.2021 - 24.03.2021)". Row 2 takes over all the fields:
        // group D replaces A, and columns 20-22 replace 3-5.
        QTest::newRow("apply") << row([] {
            return std::make_unique<ApplyOrderFieldsCommand>(2, fields(QStringLiteral(" Neu (x")));
        }) << "Auftrag ändern"
                               << QStringList{"C|Drei@9-12:32768",
                                              "D|Neu (21.03.2021 - 24.03.2021)@20-22",
                                              "B|Zwei@1-2:0"};
        QTest::newRow("delete") << row([] {
            return std::make_unique<DeleteOrderCommand>(1, Today);
        }) << "Auftrag löschen" << QStringList{"A|Eins@3-5", "B|Zwei@1-2:0"};
        // The first columns are 9, 3 and 1 for C, A and B, so the sorted order is B, A, C. Sorting
        // by group gives A, B, C, which keeps the two keys apart.
        QTest::newRow("sort by start")
            << row([] { return std::make_unique<SortOrdersCommand>(SortKey::Start); })
            << "Nach Startdatum sortieren"
            << QStringList{"B|Zwei@1-2:0", "A|Eins@3-5", "C|Drei@9-12:32768"};
        QTest::newRow("sort by group")
            << row([] { return std::make_unique<SortOrdersCommand>(SortKey::Group); })
            << "Nach Auftragsgruppe sortieren"
            << QStringList{"A|Eins@3-5", "B|Zwei@1-2:0", "C|Drei@9-12:32768"};
        // Row 3 is taken out and put in at row 1, and the rows between move down by one. A swap of
        // the two rows would give B, A, C instead.
        QTest::newRow("move a row")
            << row([] { return std::make_unique<MoveRowCommand>(3, 1); }) << "Zeile verschieben"
            << QStringList{"B|Zwei@1-2:0", "C|Drei@9-12:32768", "A|Eins@3-5"};
        // A DaySpan names the first and the last column, both included. Order A keeps its three
        // days and goes from 3-5 to 6-8; column 6 is 7 March, and three days later is 10 March.
        // The new dates go into the name here too.
        QTest::newRow("move an order") << row([] {
            return std::make_unique<RescheduleOrderCommand>(SpanChange::Move, 2, DaySpan{6, 8});
        }) << "Auftrag verschieben"
                                       << QStringList{"C|Drei@9-12:32768",
                                                      "A|Eins (07.03.2021 - 10.03.2021)@6-8",
                                                      "B|Zwei@1-2:0"};
        // Only the last day moves, from column 2 to 4. The order now has four days from 2 March,
        // so its name ends with 6 March, and its colour 0 stays.
        QTest::newRow("stretch an order") << row([] {
            return std::make_unique<RescheduleOrderCommand>(SpanChange::LastDay, 3, DaySpan{1, 4});
        }) << "Auftragsdauer ändern"
                                          << QStringList{"C|Drei@9-12:32768", "A|Eins@3-5",
                                                         "B|Zwei (02.03.2021 - 06.03.2021)@1-4:0"};
        QTest::newRow("draw an order")
            << row([] {
                   // The name "x" is not used: a drawn order is called "Neuer Auftrag". Group D
                   // does come from the fields. Row 4 has to be free, as the refused draw on row 2
                   // shows.
                   return std::make_unique<DrawOrderCommand>(4, DaySpan{20, 22}, fields("x"));
               })
            << "Auftrag zeichnen"
            << QStringList{"C|Drei@9-12:32768", "A|Eins@3-5", "B|Zwei@1-2:0",
                           "D|Neuer Auftrag (21.03.2021 - 24.03.2021)@20-22"};
    }
    void aCommandIsOneStep() {
        QFETCH(MakeCommand, make);
        QFETCH(QString, name);
        QFETCH(QStringList, after);
        Plan& plan = *m_plan;
        // Taken before the command is even made, so the undo is measured against the state that
        // init() saved.
        const QByteArray ordersBefore = plan.orders();
        const QStringList rowsBefore = describeRows(plan.model.table());

        const std::unique_ptr<PlanCommand> command = make();
        QCOMPARE(command->name(), name);
        const Outcome outcome = plan.history.run(*command);
        QVERIFY2(outcome.isEmpty(), qPrintable(outcome.errors().join(u'\n')));
        QCOMPARE(describeRows(plan.model.table()), after);
        // No save is called here: run() has to write the file itself, and the file must match what
        // the table on screen would write.
        QCOMPARE(plan.orders(), ordersFileContent(plan.model.table()));
        const QByteArray ordersAfter = plan.orders();
        QCOMPARE(plan.history.stack().count(), 1);
        QCOMPARE(plan.history.stack().undoText(), name);

        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(describeRows(plan.model.table()), rowsBefore);
        QCOMPARE(plan.orders(), ordersBefore);
        QVERIFY(plan.history.redo().isEmpty());
        QCOMPARE(describeRows(plan.model.table()), after);
        QCOMPARE(plan.orders(), ordersAfter);
    }

    // Several steps in a row, the same rows changed again and again: each
    // undo gives back the bytes as they were before its step, each redo as
    // after it, however far back and forth (the steps share the rows they
    // did not change).
    void severalStepsGoBackAndForthByteForByte() {
        Plan& plan = *m_plan;
        // The steps build on one another, and each has to alter the file. The sort by start gives
        // B, A, C, Neu; "Anders" then replaces A in row 2 with group D, so the sort by group has
        // something to do and puts C before both D orders. After row 4 has moved to row 1, row 2
        // is B and row 3 is C, which are the rows moved in time and deleted next.
        const std::vector<MakeCommand> steps{
            [] { return std::make_unique<AddOrderCommand>(fields("Neu")); },
            [] { return std::make_unique<SortOrdersCommand>(SortKey::Start); },
            [] { return std::make_unique<ApplyOrderFieldsCommand>(2, fields("Anders", "5")); },
            [] { return std::make_unique<SortOrdersCommand>(SortKey::Group); },
            [] { return std::make_unique<MoveRowCommand>(4, 1); },
            [] {
                return std::make_unique<RescheduleOrderCommand>(SpanChange::Move, 2,
                                                                DaySpan{30, 34});
            },
            [] { return std::make_unique<DeleteOrderCommand>(3, Today); },
            [] { return std::make_unique<SortOrdersCommand>(SortKey::End); },
            [] { return std::make_unique<ApplyOrderFieldsCommand>(1, fields("Zuletzt", "2")); },
        };
        // Entry 0 is the state before the first step and entry n the state after step n, so nine
        // steps give ten entries in both lists.
        QByteArrayList files{plan.orders()};
        QList<QStringList> rows{describeRows(plan.model.table())};
        for (const MakeCommand& make : steps) {
            // The command is destroyed at the end of each pass, long before its step is undone.
            // The history must therefore hold what undo and redo need without going back to the
            // command.
            const std::unique_ptr<PlanCommand> command = make();
            QVERIFY(plan.history.run(*command).isEmpty());
            files << plan.orders();
            rows << describeRows(plan.model.table());
            // Two equal files in a row would let an undo that does nothing pass the comparisons
            // below.
            QVERIFY2(files.last() != files.at(files.size() - 2), qPrintable(command->name()));
        }
        QCOMPARE(plan.history.stack().count(), qsizetype(steps.size()));
        // Undoing step n must give entry n - 1: the first pass takes back step 9 and compares with
        // entry 8, the last one ends at entry 0.
        for (qsizetype step = files.size() - 1; step > 0; --step) {
            QVERIFY(plan.history.undo().isEmpty());
            QCOMPARE(plan.orders(), files.at(step - 1));
            QCOMPARE(describeRows(plan.model.table()), rows.at(step - 1));
        }
        for (qsizetype step = 1; step < files.size(); ++step) {
            QVERIFY(plan.history.redo().isEmpty());
            QCOMPARE(plan.orders(), files.at(step));
            QCOMPARE(describeRows(plan.model.table()), rows.at(step));
        }
        // Halfway back, a new step drops the later ones; undoing it and the
        // rest still gives back each earlier file.
        for (int step = 0; step < 4; ++step)
            QVERIFY(plan.history.undo().isEmpty());
        // Four of the nine steps are undone, so the state is that after step 5: ten entries less 5
        // is index 5.
        QCOMPARE(plan.orders(), files.at(files.size() - 5));
        SortOrdersCommand sort(SortKey::Duration);
        QVERIFY(plan.history.run(sort).isEmpty());
        QVERIFY(plan.history.undo().isEmpty());
        // Compares first and undoes afterwards. The first pass checks that undoing the new sort
        // led back to entry 5, and the last undo leaves entry 0 for the comparison after the loop.
        for (qsizetype step = files.size() - 5; step > 0; --step) {
            QCOMPARE(plan.orders(), files.at(step));
            QVERIFY(plan.history.undo().isEmpty());
        }
        QCOMPARE(plan.orders(), files.first());
        QCOMPARE(plan.orders(), ordersFileContent(plan.model.table()));
    }

    // A refused command changes nothing, writes nothing, makes no step and
    // says why in German.
    void aRefusedCommandChangesNothing_data() {
        QTest::addColumn<MakeCommand>("make");
        // A part of the German error text; the test looks for it within the one error of the
        // outcome.
        QTest::addColumn<QString>("told");
        // The duration is handed over as typed text, so an empty field fails as a number and not
        // as a missing value.
        QTest::newRow("no duration") << MakeCommand([] {
            return std::make_unique<AddOrderCommand>(fields("Neu", QString()));
        }) << "ist keine gültige ganze Zahl";
        // One day more than the longest duration allowed, 999.
        QTest::newRow("too long") << MakeCommand([] {
            return std::make_unique<ApplyOrderFieldsCommand>(1, fields("Neu", "1000"));
        }) << "höchstens 999 Tage";
        // Row 2 holds order A, so nothing may be drawn there, although columns 20-22 are empty in
        // it.
        QTest::newRow("draw on an order's row") << MakeCommand([] {
            return std::make_unique<DrawOrderCommand>(2, DaySpan{20, 22}, fields("x"));
        }) << "Zeile 2 ist nicht mehr frei";
        // The orders fill rows 1 to 3, so row 5 has nothing to move.
        QTest::newRow("move a free row") << MakeCommand([] {
            return std::make_unique<RescheduleOrderCommand>(SpanChange::Move, 5, DaySpan{2, 3});
        }) << "In Zeile 5 steht kein Auftrag";
        // The plan ends at column 39, so a span of 38-41 starts inside and ends two days outside.
        // It is refused as a whole and not cut short.
        QTest::newRow("move past the plan") << MakeCommand([] {
            return std::make_unique<RescheduleOrderCommand>(SpanChange::Move, 1, DaySpan{38, 41});
        }) << "über den letzten Tag des Plans hinaus";
    }
    void aRefusedCommandChangesNothing() {
        QFETCH(MakeCommand, make);
        QFETCH(QString, told);
        Plan& plan = *m_plan;
        const QByteArray orders = plan.orders();
        const QStringList rows = describeRows(plan.model.table());
        const std::unique_ptr<PlanCommand> command = make();
        const Outcome outcome = plan.history.run(*command);
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.errors().size(), 1);
        QVERIFY2(outcome.errors().first().contains(told), qPrintable(outcome.errors().first()));
        QCOMPARE(describeRows(plan.model.table()), rows);
        QCOMPARE(plan.orders(), orders);
        // A refused command must not leave an empty step behind, which the user would have to undo
        // without seeing anything happen.
        QCOMPARE(plan.history.stack().count(), 0);
    }

    // A bar moved keeps a colour code the colour box does not know, as it stands.
    void aMovedOrderKeepsItsOwnColour() {
        Plan& plan = *m_plan;
        // The code is compared with its plus sign and leading zeros. Turning it into a number and
        // back would give 12345 and fail the test.
        showPlan(plan.store.document(), tableOf({"A|Eigen@3-5:+0012345"}, 40), Base);
        RescheduleOrderCommand move(SpanChange::Move, 1, DaySpan{10, 12});
        QVERIFY(plan.history.run(move).isEmpty());
        QCOMPARE(describeRows(plan.model.table()),
                 QStringList{"A|Eigen (11.03.2021 - 14.03.2021)@10-12:+0012345"});
    }

    void aFullPlanTakesNoOrder() {
        Plan& plan = *m_plan;
        QStringList full;
        // Row 0 takes no order, so the loop starts at 1 and fills one row less than the row count:
        // the 49 rows named in the message.
        for (int row = 1; row < PlanTable::DefaultRowCount; ++row)
            full << QStringLiteral("G|%1@1-2").arg(row);
        showPlan(plan.store.document(), tableOf(full, 40), Base);
        AddOrderCommand add(fields(QString()));
        const Outcome outcome = plan.history.run(add);
        QCOMPARE(outcome.errors(), QStringList{"Der Plan ist voll: alle 49 Zeilen sind belegt."});
        QVERIFY(!add.added());
        // An empty name became "?" all the same.
        QCOMPARE(add.fields().name, QStringLiteral("?"));
        QCOMPARE(plan.history.stack().count(), 0);
    }

    // The day width: held to 1..24 and stored; a text that is no number is
    // refused with a notice; widths set one after another are one step.
    void dayWidth() {
        Plan& plan = *m_plan;
        const QByteArray settingsBefore = plan.settings();
        // The refusal comes as a notice and not as an error. The width of the command is then 0,
        // outside the range of 1 to 24, and the store keeps its 8.
        DayWidthCommand refused(QStringLiteral("zwölf"));
        const Outcome told = plan.history.run(refused);
        QCOMPARE(told.notices(), QStringList{"Ungültige Eingabe!"});
        QVERIFY(told.errors().isEmpty());
        QCOMPARE(refused.width(), 0);
        QCOMPARE(plan.store.cellWidth(), 8);
        QCOMPARE(plan.history.stack().count(), 0);

        // The last text has blanks around it and is too large: it is read as 30 and held to 24.
        // The commands are separate objects, so it is the history that joins them into one step.
        for (const char* typed : {"1", "12", " 30 "}) {
            DayWidthCommand width(QString::fromLatin1(typed));
            QVERIFY(plan.history.run(width).isEmpty());
        }
        QCOMPARE(plan.store.cellWidth(), 24);
        QVERIFY(plan.settings().contains("[GridCellSize]\nValue=24\n"));
        QCOMPARE(plan.history.stack().count(), 1);
        QCOMPARE(plan.history.stack().undoText(), QStringLiteral("Breite der Zellen ändern"));
        const QByteArray orders = plan.orders();
        QVERIFY(plan.history.undo().isEmpty());
        // Back to 8, the width before the first of the three, and not to 12, the one before the
        // last.
        QCOMPARE(plan.store.cellWidth(), 8);
        QCOMPARE(plan.settings(), settingsBefore);
        QCOMPARE(plan.orders(), orders);
    }

    // A change that could not be saved stays on screen as a step, and the
    // outcome says why.
    void aFailedSaveIsToldAndTheChangeStays() {
        Plan& plan = *m_plan;
        QVERIFY(QFile::remove(plan.store.ordersFilePath()));
        // A folder with the name of the orders file cannot be opened for writing, so the save of
        // the next command fails.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("ORDERS.TXT")));
        MoveRowCommand move(3, 1);
        const Outcome outcome = plan.history.run(move);
        // Removed before the checks, because a failed check leaves the function at once. init()
        // removes files only and would leave the folder in the way of the tests that follow.
        QDir(m_dir.path()).rmdir(QStringLiteral("ORDERS.TXT"));
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.errors().size(), 1);
        // Order B was in row 3, so the move is still in force although its save failed.
        QCOMPARE(describeRow(plan.model.table(), 1), QStringLiteral("B|Zwei@1-2:0"));
        QCOMPARE(plan.history.stack().count(), 1);
    }
    // Leaving a field of a free row writes an order only when the fields
    // say something else than the row showed.
    void aFreeRowIsWrittenOnlyWhenChanged_data() {
        QTest::addColumn<OrderFields>("shown");
        QTest::addColumn<OrderFields>("left");
        QTest::addColumn<bool>("written");
        const OrderFields shown{QString(), QString(), Base.addDays(20), QStringLiteral("3"), 9};
        // Copies the shown fields and changes one of them, so each row below proves that this
        // field alone is enough to write the order.
        const auto with = [&shown](auto change) {
            OrderFields changed = shown;
            change(changed);
            return changed;
        };
        QTest::newRow("as shown") << shown << shown << false;
        // An empty name is cleaned to "?", so a free row that was merely visited comes back with
        // "?" as its name. This must not count as a change, or leaving the row would create an
        // order.
        QTest::newRow("the empty name cleaned to ?")
            << shown << with([](OrderFields& f) { f.name = QStringLiteral("?"); }) << false;
        QTest::newRow("a name") << shown
                                << with([](OrderFields& f) { f.name = QStringLiteral("Neu"); })
                                << true;
        QTest::newRow("a group") << shown
                                 << with([](OrderFields& f) { f.group = QStringLiteral("M"); })
                                 << true;
        QTest::newRow("a start") << shown
                                 << with([](OrderFields& f) { f.start = Base.addDays(22); })
                                 << true;
        QTest::newRow("a duration")
            << shown << with([](OrderFields& f) { f.duration = QStringLiteral("4"); }) << true;
        QTest::newRow("a colour") << shown << with([](OrderFields& f) { f.colorIndex = 2; })
                                  << true;
    }
    void aFreeRowIsWrittenOnlyWhenChanged() {
        QFETCH(OrderFields, shown);
        QFETCH(OrderFields, left);
        QFETCH(bool, written);
        Plan& plan = *m_plan;
        const QByteArray before = plan.orders();
        const QStringList rowsBefore = describeRows(plan.model.table());
        // The second argument is what the fields say on leaving, the third what they showed
        // before. Row 4 is the first free row of the plan.
        ApplyOrderFieldsCommand apply(4, left, shown);
        // Leaving the row unchanged is no refusal: the outcome is empty either way, and applied()
        // tells the two cases apart.
        QVERIFY(plan.history.run(apply).isEmpty());
        QCOMPARE(apply.applied(), written);
        QCOMPARE(!plan.model.table().isFreeRow(4), written);
        QCOMPARE(plan.history.stack().count(), written ? 1 : 0);
        if (written) {
            // The same command is called "Auftrag ändern" on a row that holds an order.
            QCOMPARE(plan.history.stack().undoText(), QStringLiteral("Neuer Auftrag"));
            QCOMPARE(plan.orders(), ordersFileContent(plan.model.table()));
        } else {
            QCOMPARE(describeRows(plan.model.table()), rowsBefore);
            QCOMPARE(plan.orders(), before);
            // What the fields show again: the row as it was shown.
            QCOMPARE(apply.fields().name, shown.name);
        }
    }

    void anOrderRowIsAppliedAsBefore() {
        // On an order the fields are applied, as shown or not.
        Plan& plan = *m_plan;
        // Equal to the fields applied next, which would write nothing on a free row. Row 2 holds
        // an order, so it still goes from group A in columns 3-5 to group D in columns 20-22.
        const OrderFields shown = fields(QStringLiteral("Eins"));
        ApplyOrderFieldsCommand apply(2, fields(QStringLiteral("Eins")), shown);
        QVERIFY(plan.history.run(apply).isEmpty());
        QVERIFY(apply.applied());
        QCOMPARE(apply.name(), QStringLiteral("Auftrag ändern"));
        // The list counts from 0, so index 1 is row 2 of the plan.
        QCOMPARE(describeRows(plan.model.table())[1],
                 QStringLiteral("D|Eins (21.03.2021 - 24.03.2021)@20-22"));
    }

    // Where "Neuer Auftrag" starts: the first free row, empty group and
    // name, today's date within the plan, one day in the first colour (no
    // order of the plan is without a group), not what the fields showed.
    void newOrderStart_data() {
        QTest::addColumn<int>("todayColumn");
        QTest::addColumn<int>("startColumn");
        QTest::newRow("today in the plan") << 5 << 5;
        // A date before the plan is held to column 1, not 0: column 0 is not used as a start.
        QTest::newRow("today before the plan") << -3 << 1;
        // A date after the plan is held to its last column, 39 of 0 to 39.
        QTest::newRow("today after the plan") << 70 << 39;
    }
    void newOrderStart() {
        QFETCH(int, todayColumn);
        QFETCH(int, startColumn);
        const PlanTable table = m_plan->model.table();
        int row = 0;
        // Filled with values that differ from the expected ones, so a field that prepare() leaves
        // alone shows up below. The row and the fields are both handed back through these
        // arguments.
        OrderFields shown = fields(QStringLiteral("Eins"), QStringLiteral("7"));
        QVERIFY(NewOrder::prepare(table, Base, Base.addDays(todayColumn), row, shown).isEmpty());
        QCOMPARE(row, 4);
        QVERIFY(shown.group.isEmpty());
        QVERIFY(shown.name.isEmpty());
        QCOMPARE(shown.start, Base.addDays(startColumn));
        QCOMPARE(shown.duration, QStringLiteral("1"));
        QCOMPARE(shown.colorIndex, 0);
    }

    void newOrderOnAFullPlanFails() {
        // A copy, so filling its rows leaves the plan of the test as it is.
        PlanTable table = m_plan->model.table();
        for (int row = 1; row < table.rowCount(); ++row)
            writeRow(table, row, QStringLiteral("G|N%1@1-2").arg(row));
        // No valid row, so the last check can tell that a failed prepare() has not touched it.
        int row = -1;
        OrderFields shown;
        const Outcome outcome = NewOrder::prepare(table, Base, Today, row, shown);
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.errors(),
                 QStringList{QStringLiteral("Der Plan ist voll: alle %1 Zeilen sind belegt.")
                                 .arg(table.rowCount() - 1)});
        QCOMPARE(row, -1);
    }
};

QTEST_MAIN(TestPlanCommands)
#include "tst_plancommands.moc"
