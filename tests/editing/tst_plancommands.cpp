// The commands as the history runs them: each user change one step that
// changes the plan through the model, saves through the store and returns
// what it has to tell; undo and redo put both files back byte for byte.
#include "addordercommand.h"
#include "applyorderfieldscommand.h"
#include "daywidthcommand.h"
#include "deleteordercommand.h"
#include "drawordercommand.h"
#include "moverowcommand.h"
#include "planhistory.h"
#include "planmodel.h"
#include "planstore.h"
#include "rescheduleordercommand.h"
#include "sortorderscommand.h"
#include "tablefixture.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Base(2021, 3, 1);
const QDate Today = Base.addDays(1); // nothing rolls

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A plan of three orders on screen, saved once, with its history.
struct Plan {
    explicit Plan(const QString& folder)
        : store(folder, QLocale(QLocale::German, QLocale::Germany))
        , model(store)
        , history(store, model)
        , tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest) {
        store.setClock([] { return Today; });
        model.restore(tableOf({"C|Drei@9-12:32768", "A|Eins@3-5", "B|Zwei@1-2:0"}, 40), Base);
        if (!store.saveOrders().isEmpty() || !store.storeCellWidth(8).isEmpty())
            qFatal("the plan could not be saved");
    }
    QByteArray orders() const { return readBytes(store.ordersFilePath()); }
    QByteArray settings() const { return readBytes(store.settingsFilePath()); }

    PlanStore store;
    PlanModel model;
    PlanHistory history;
    QAbstractItemModelTester tester;
};

OrderFields fields(const QString& name, const QString& duration = QStringLiteral("3")) {
    return OrderFields{QStringLiteral("D"), name, Base.addDays(20), duration, 9};
}

using MakeCommand = std::function<std::unique_ptr<PlanCommand>()>;

} // namespace

Q_DECLARE_METATYPE(MakeCommand)

class TestPlanCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Plan> m_plan;

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        QFile::remove(m_dir.filePath(QStringLiteral("ORDERS.TXT")));
        QFile::remove(m_dir.filePath(QStringLiteral("INIFILE.INI")));
        m_plan = std::make_unique<Plan>(m_dir.path());
    }
    void cleanup() { m_plan.reset(); }

    // Each command is one step named as the user knows it; undo gives back
    // both files as they were before it, redo as they were after it.
    void aCommandIsOneStep_data() {
        QTest::addColumn<MakeCommand>("make");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("after");
        const auto row = [](auto make) { return MakeCommand(make); };
        QTest::newRow("add") << row([] { return std::make_unique<AddOrderCommand>(fields("Neu")); })
                             << "Auftrag duplizieren"
                             << QStringList{"C|Drei@9-12:32768", "A|Eins@3-5", "B|Zwei@1-2:0",
                                            "D|Neu (21.03.2021 - 24.03.2021)@20-22"};
        QTest::newRow("apply") << row([] {
            return std::make_unique<ApplyOrderFieldsCommand>(2, fields(QStringLiteral(" Neu (x")));
        }) << "Auftrag ändern"
                               << QStringList{"C|Drei@9-12:32768",
                                              "D|Neu (21.03.2021 - 24.03.2021)@20-22",
                                              "B|Zwei@1-2:0"};
        QTest::newRow("delete") << row([] {
            return std::make_unique<DeleteOrderCommand>(1, Today);
        }) << "Auftrag löschen" << QStringList{"A|Eins@3-5", "B|Zwei@1-2:0"};
        QTest::newRow("sort by start")
            << row([] { return std::make_unique<SortOrdersCommand>(SortKey::Start); })
            << "Nach Startdatum sortieren"
            << QStringList{"B|Zwei@1-2:0", "A|Eins@3-5", "C|Drei@9-12:32768"};
        QTest::newRow("sort by group")
            << row([] { return std::make_unique<SortOrdersCommand>(SortKey::Group); })
            << "Nach Auftragsgruppe sortieren"
            << QStringList{"A|Eins@3-5", "B|Zwei@1-2:0", "C|Drei@9-12:32768"};
        QTest::newRow("move a row")
            << row([] { return std::make_unique<MoveRowCommand>(3, 1); }) << "Zeile verschieben"
            << QStringList{"B|Zwei@1-2:0", "C|Drei@9-12:32768", "A|Eins@3-5"};
        QTest::newRow("move an order") << row([] {
            return std::make_unique<RescheduleOrderCommand>(SpanChange::Move, 2, DaySpan{6, 8});
        }) << "Auftrag verschieben"
                                       << QStringList{"C|Drei@9-12:32768",
                                                      "A|Eins (07.03.2021 - 10.03.2021)@6-8",
                                                      "B|Zwei@1-2:0"};
        QTest::newRow("stretch an order") << row([] {
            return std::make_unique<RescheduleOrderCommand>(SpanChange::LastDay, 3, DaySpan{1, 4});
        }) << "Auftragsdauer ändern"
                                          << QStringList{"C|Drei@9-12:32768", "A|Eins@3-5",
                                                         "B|Zwei (02.03.2021 - 06.03.2021)@1-4:0"};
        QTest::newRow("draw an order")
            << row([] {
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
        const QByteArray ordersBefore = plan.orders();
        const QStringList rowsBefore = describeRows(plan.model.table());

        const std::unique_ptr<PlanCommand> command = make();
        QCOMPARE(command->name(), name);
        const Outcome outcome = plan.history.run(*command);
        QVERIFY2(outcome.isEmpty(), qPrintable(outcome.errors().join(u'\n')));
        QCOMPARE(describeRows(plan.model.table()), after);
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

    // A refused command changes nothing, writes nothing, makes no step and
    // says why in German.
    void aRefusedCommandChangesNothing_data() {
        QTest::addColumn<MakeCommand>("make");
        QTest::addColumn<QString>("told");
        QTest::newRow("no duration") << MakeCommand([] {
            return std::make_unique<AddOrderCommand>(fields("Neu", QString()));
        }) << "ist keine gültige ganze Zahl";
        QTest::newRow("too long") << MakeCommand([] {
            return std::make_unique<ApplyOrderFieldsCommand>(1, fields("Neu", "1000"));
        }) << "höchstens 999 Tage";
        QTest::newRow("draw on an order's row") << MakeCommand([] {
            return std::make_unique<DrawOrderCommand>(2, DaySpan{20, 22}, fields("x"));
        }) << "Zeile 2 ist nicht mehr frei";
        QTest::newRow("move a free row") << MakeCommand([] {
            return std::make_unique<RescheduleOrderCommand>(SpanChange::Move, 5, DaySpan{2, 3});
        }) << "In Zeile 5 steht kein Auftrag";
        QTest::newRow("move past the plan") << MakeCommand([] {
            return std::make_unique<RescheduleOrderCommand>(SpanChange::Move, 1, DaySpan{38, 41});
        }) << "nicht im Plan";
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
        QCOMPARE(plan.history.stack().count(), 0);
    }

    // A bar moved keeps a colour code the colour box does not know, as it stands.
    void aMovedOrderKeepsItsOwnColour() {
        Plan& plan = *m_plan;
        plan.model.restore(tableOf({"A|Eigen@3-5:+0012345"}, 40), Base);
        RescheduleOrderCommand move(SpanChange::Move, 1, DaySpan{10, 12});
        QVERIFY(plan.history.run(move).isEmpty());
        QCOMPARE(describeRows(plan.model.table()),
                 QStringList{"A|Eigen (11.03.2021 - 14.03.2021)@10-12:+0012345"});
    }

    void aFullPlanTakesNoOrder() {
        Plan& plan = *m_plan;
        QStringList full;
        for (int row = 1; row < PlanTable::DefaultRowCount; ++row)
            full << QStringLiteral("G|%1@1-2").arg(row);
        plan.model.restore(tableOf(full, 40), Base);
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
        DayWidthCommand refused(QStringLiteral("zwölf"));
        const Outcome told = plan.history.run(refused);
        QCOMPARE(told.notices(), QStringList{"Ungültige Eingabe!"});
        QVERIFY(told.errors().isEmpty());
        QCOMPARE(refused.width(), 0);
        QCOMPARE(plan.store.cellWidth(), 8);
        QCOMPARE(plan.history.stack().count(), 0);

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
        QCOMPARE(plan.store.cellWidth(), 8);
        QCOMPARE(plan.settings(), settingsBefore);
        QCOMPARE(plan.orders(), orders);
    }

    // A change that could not be saved stays on screen as a step, and the
    // outcome says why.
    void aFailedSaveIsToldAndTheChangeStays() {
        Plan& plan = *m_plan;
        QVERIFY(QFile::remove(plan.store.ordersFilePath()));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("ORDERS.TXT")));
        MoveRowCommand move(3, 1);
        const Outcome outcome = plan.history.run(move);
        QDir(m_dir.path()).rmdir(QStringLiteral("ORDERS.TXT"));
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.errors().size(), 1);
        QCOMPARE(describeRow(plan.model.table(), 1), QStringLiteral("B|Zwei@1-2:0"));
        QCOMPARE(plan.history.stack().count(), 1);
    }
};

QTEST_MAIN(TestPlanCommands)
#include "tst_plancommands.moc"
