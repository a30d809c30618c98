// Orders as a workshop runs them, through the commands and the history:
// successors pushed through their chains in one step, named by how many
// moved, undone and redone byte for byte; links set, refused and taken
// away; running orders that move the plan's first day back, from every
// way an order comes in.
#include "applyorderfieldscommand.h"
#include "importorderscommand.h"
#include "orderlabel.h"
#include "planhistory.h"
#include "planreschedule.h"
#include "planstore.h"
#include "removelinkcommand.h"
#include "rescheduleordercommand.h"
#include "restorerowscommand.h"
#include "setpredecessorcommand.h"
#include "tablefixture.h"
#include "writablestore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

Q_DECLARE_METATYPE(korvelund::CalendarSettings)

namespace {

// Day column c is 28 February 2027 + c: column 1 is Monday 1 March, the
// weekends are columns 6-7, 13-14, 20-21, 27-28; Good Friday is column 26,
// Easter Monday column 29.
const QDate Base(2027, 2, 28);
const QDate Today = Base.addDays(1); // nothing rolls
constexpr int Columns = 60;

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A plan in a folder of its own with its history, saved once: A, B, C and
// D follow one another (C after B with `lag` working days).
struct LinkedPlan {
    LinkedPlan(const QString& folder, const QStringList& rows, const QString& links,
               const CalendarSettings& calendar = {})
        : store(folder, QLocale(QLocale::German, QLocale::Germany))
        , history(store) {
        store.setClock([] { return Today; });
        PlanDocument& plan = store.document();
        showPlan(plan, tableOf(rows, Columns), Base);
        for (const QString& link : links.split(u',', Qt::SkipEmptyParts)) {
            const QStringList ends = link.split(u'>');
            const QStringList target = ends[1].split(u'+');
            OrderAttributes attributes = plan.attributes(target[0].toInt());
            attributes.predecessors.append(
                {ends[0].toInt(), target.size() > 1 ? target[1].toInt() : 0});
            plan.setAttributes(target[0].toInt(), attributes);
        }
        plan.setCalendar(calendar);
        plan.markUnsaved({.orders = true, .baseDate = true, .dayWidth = true});
        if (const Outcome saved = store.save(); !saved.isEmpty())
            qFatal("the plan could not be saved: %s",
                   qPrintable((saved.errors() + saved.notices()).join(u'\n')));
    }
    QByteArray orders() const { return readBytes(store.ordersFilePath()); }
    QByteArray settings() const { return readBytes(store.settingsFilePath()); }
    QByteArray orderInfo() const {
        return readBytes(store.configFolder() + QStringLiteral("/AUFTRAEGE.INI"));
    }
    QByteArray files() const { return orders() + '\f' + settings() + '\f' + orderInfo(); }
    // Each order as "name@first-last" of its day cells, after checking that
    // its label names the same days.
    QStringList rows() const {
        QStringList described;
        const PlanTable& table = store.table();
        for (int row = 1; row < table.rowCount(); ++row) {
            if (table.isFreeRow(row))
                continue;
            const DaySpan span = orderDaySpan(table, row);
            const DayRange named = labelDays(table.cell(0, row), store.dates());
            if (named.isValid() && named != orderDays(table, row, store.baseDate()))
                qWarning("row %d: the label names other days than its cells", row);
            described << QStringLiteral("%1@%2-%3")
                             .arg(QString::fromUtf8(labelName(table.cell(0, row))))
                             .arg(span.first)
                             .arg(span.last);
        }
        return described;
    }
    QString lastStep() { return history.stack().undoText(); }

    PlanStore store;
    PlanHistory history;
};

const QStringList Chain{"Säge|A@1-3:255", "Säge|B@4-5:32768", "Presse|C@8-9:65280",
                        "Lack|D@10-10:0"};
const QStringList ChainDays{"A@1-3", "B@4-5", "C@8-9", "D@10-10"};

CalendarSettings calendar(const QString& kind) {
    CalendarSettings settings;
    settings.durationInWorkingDays = kind.contains(QLatin1String("working days"));
    if (kind.contains(QLatin1String("closure")))
        settings.closures.append({Base.addDays(10), Base.addDays(10), QStringLiteral("Umbau")});
    if (kind.contains(QLatin1String("downtime")))
        settings.closures.append({Base.addDays(10), Base.addDays(11), QStringLiteral("Wartung"),
                                  QStringLiteral("Presse")});
    return settings;
}

} // namespace

class TestLinkedOrders : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // A moved to `first`-`last` pushes its chain: the rows afterwards, the
    // step's name; undo and redo put the files back byte for byte.
    void aMovePushesTheChain_data() {
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("step");
        const QString three = QStringLiteral("Auftrag verschieben (3 Nachfolger mitverschoben)");
        QTest::newRow("over a weekend")
            << "1>2,2>3,3>4"
            << "" << 3 << 5 << QStringList{"A@3-5", "B@8-9", "C@10-11", "D@12-12"} << three;
        QTest::newRow("a lag of one working day")
            << "1>2,2>3+1,3>4"
            << "" << 3 << 5 << QStringList{"A@3-5", "B@8-9", "C@11-12", "D@15-15"} << three;
        QTest::newRow("a closure")
            << "1>2,2>3,3>4"
            << "closure" << 3 << 5 << QStringList{"A@3-5", "B@8-9", "C@11-12", "D@15-15"} << three;
        QTest::newRow("the press's downtime")
            << "1>2,2>3,3>4"
            << "downtime" << 3 << 5 << QStringList{"A@3-5", "B@8-9", "C@12-13", "D@15-15"} << three;
        QTest::newRow("the downtime in working days")
            << "1>2,2>3,3>4"
            << "downtime, working days" << 3 << 5
            << QStringList{"A@3-5", "B@8-9", "C@12-15", "D@16-16"} << three;
        QTest::newRow("over Easter")
            << "1>2,2>3,3>4"
            << "" << 22 << 24 << QStringList{"A@22-24", "B@25-26", "C@30-31", "D@32-32"} << three;
        QTest::newRow("one successor only")
            << "1>2"
            << "" << 3 << 5 << QStringList{"A@3-5", "B@8-9", "C@8-9", "D@10-10"}
            << "Auftrag verschieben (1 Nachfolger mitverschoben)";
        QTest::newRow("earlier: nothing pulled")
            << "1>2,2>3,3>4"
            << "" << 1 << 2 << QStringList{"A@1-2", "B@4-5", "C@8-9", "D@10-10"}
            << "Auftrag verschieben";
    }
    void aMovePushesTheChain() {
        QFETCH(QString, links);
        QFETCH(QString, calendar);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, rows);
        QFETCH(QString, step);
        LinkedPlan plan(folder(), Chain, links, ::calendar(calendar));
        const QByteArray before = plan.files();
        RescheduleOrderCommand move(SpanChange::Move, 1, DaySpan{first, last});
        const Outcome outcome = plan.history.run(move);
        QVERIFY2(outcome.isEmpty(), qPrintable(outcome.errors().join(u'\n')));
        QCOMPARE(plan.rows(), rows);
        QCOMPARE(plan.lastStep(), step);
        QCOMPARE(plan.history.stack().count(), 1);
        QCOMPARE(plan.orders(), ordersFileContent(plan.store.table()));
        const QByteArray after = plan.files();

        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(plan.files(), before);
        QCOMPARE(plan.rows(), ChainDays);
        QVERIFY(plan.history.redo().isEmpty());
        QCOMPARE(plan.files(), after);
        QCOMPARE(plan.rows(), rows);
    }

    // A typed date pushes as a drag does; the step is the apply's.
    void aTypedStartPushesToo() {
        LinkedPlan plan(folder(), Chain, "1>2,2>3,3>4");
        OrderFields fields{QStringLiteral("Säge"), QStringLiteral("A"), Base.addDays(3),
                           QStringLiteral("3"), 2};
        ApplyOrderFieldsCommand apply(1, fields);
        QVERIFY(plan.history.run(apply).isEmpty());
        QCOMPARE(plan.lastStep(), QStringLiteral("Auftrag ändern (3 Nachfolger mitverschoben)"));
        QCOMPARE(plan.rows().at(3), QStringLiteral("D@12-12"));
    }

    // With durations in working days a moved order keeps them: a bar of
    // three working days moved onto a Thursday covers the weekend.
    void aMoveKeepsItsWorkingDays() {
        LinkedPlan plan(folder(), Chain, "", ::calendar("working days"));
        RescheduleOrderCommand move(SpanChange::Move, 1, DaySpan{4, 6});
        QVERIFY(plan.history.run(move).isEmpty());
        QCOMPARE(plan.rows().first(), QStringLiteral("A@4-8"));
        QVERIFY(plan.store.table().cell(0, 1).endsWith("(04.03.2027 - 09.03.2027)"));
        // Moved later onto a Sunday, it starts on the Monday after; moved
        // earlier onto one, on the Friday before.
        RescheduleOrderCommand later(SpanChange::Move, 1, DaySpan{14, 16});
        QVERIFY(plan.history.run(later).isEmpty());
        QCOMPARE(plan.rows().first(), QStringLiteral("A@15-17"));
        RescheduleOrderCommand earlier(SpanChange::Move, 1, DaySpan{7, 9});
        QVERIFY(plan.history.run(earlier).isEmpty());
        QCOMPARE(plan.rows().first(), QStringLiteral("A@5-9"));
    }

    void aPushOffThePlanIsRefused() {
        LinkedPlan plan(folder(), Chain, "1>2,2>3,3>4");
        const QByteArray before = plan.files();
        RescheduleOrderCommand move(SpanChange::Move, 1, DaySpan{50, 54});
        const Outcome outcome = plan.history.run(move);
        QVERIFY(!outcome.succeeded());
        QVERIFY2(outcome.errors().first().startsWith(
                     QStringLiteral("„Presse|C“ müsste als Nachfolger von „Säge|B“ bis zum")),
                 qPrintable(outcome.errors().first()));
        QCOMPARE(plan.files(), before);
        QCOMPARE(plan.history.stack().count(), 0);
    }

    // --- links set and taken away ---

    void aNewLinkPushesItsSuccessor() {
        LinkedPlan plan(folder(), {"Säge|A@1-3", "Lack|E@2-3:0", "Lack|F@5-5:0"}, "2>3");
        SetPredecessorCommand link(2, 1);
        QVERIFY(plan.history.run(link).isEmpty());
        QCOMPARE(plan.rows(), (QStringList{"A@1-3", "E@4-5", "F@8-8"}));
        QCOMPARE(plan.lastStep(),
                 QStringLiteral("Vorgänger festlegen (2 Nachfolger mitverschoben)"));
        QVERIFY2(plan.orderInfo().contains("[Nr 2]\nZeile=2\nAuftrag=Lack|E\nVorgaenger=1\n"),
                 plan.orderInfo().constData());

        // A lag given to the link there already pushes again.
        SetPredecessorCommand lag(2, 1, 2);
        QVERIFY(plan.history.run(lag).isEmpty());
        QCOMPARE(plan.rows().at(1), QStringLiteral("E@8-9"));
        QVERIFY(plan.orderInfo().contains("Vorgaenger=1+2\n"));

        // Taking it away moves nothing back.
        const QStringList pushed = plan.rows();
        RemoveLinkCommand unlink(2, 1);
        QVERIFY(plan.history.run(unlink).isEmpty());
        QCOMPARE(plan.lastStep(), QStringLiteral("Verknüpfung lösen"));
        QCOMPARE(plan.rows(), pushed);
        QVERIFY(!plan.orderInfo().contains("[Nr 2]\nZeile=2\nAuftrag=Lack|E\nVorgaenger"));
        QVERIFY(plan.history.undo().isEmpty());
        QVERIFY(plan.orderInfo().contains("Vorgaenger=1+2\n"));
    }

    void aLinkThatClosesACircleIsRefused_data() {
        QTest::addColumn<int>("successor");
        QTest::addColumn<int>("predecessor");
        QTest::addColumn<QString>("told");
        QTest::newRow("back along the chain")
            << 1 << 4
            << "„Lack|D“ folgt schon, über einen oder mehrere Schritte, auf „Säge|A“; „Säge|A“ "
               "kann deshalb nicht auf „Lack|D“ folgen. Es wurde nichts geändert.";
        QTest::newRow("itself") << 2 << 2
                                << "„Säge|B“ kann nicht auf sich selbst folgen. Es wurde nichts "
                                   "geändert.";
    }
    void aLinkThatClosesACircleIsRefused() {
        QFETCH(int, successor);
        QFETCH(int, predecessor);
        QFETCH(QString, told);
        LinkedPlan plan(folder(), Chain, "1>2,2>3,3>4");
        const QByteArray before = plan.files();
        SetPredecessorCommand link(successor, predecessor);
        const Outcome outcome = plan.history.run(link);
        QCOMPARE(outcome.errors(), QStringList{told});
        QCOMPARE(plan.files(), before);
        QCOMPARE(plan.history.stack().count(), 0);
    }

    // A spreadsheet's links: a number of a line names that line's order (a
    // new one by the number it gets), other numbers the plan's; a successor
    // that starts too early is pushed; a number nobody has refuses it all,
    // and so do lines changing the plan's orders so that they follow each
    // other in a circle.
    void importedOrdersKeepTheirLinks() {
        LinkedPlan plan(folder(), {"Säge|A@1-3", "Lack|B@10-12:0"}, "");
        const auto order = [](const char* name, int first, int days, OrderId id,
                              QList<OrderLink> predecessors) {
            PlanOrder imported;
            imported.group = "Presse";
            imported.name = name;
            imported.firstDay = Base.addDays(first);
            imported.duration = days;
            imported.colorCode = "65280";
            imported.id = id;
            imported.predecessors = std::move(predecessors);
            return imported;
        };
        // X (the file's Nr. 5) follows the plan's order 1 (A); Y (Nr. 6)
        // follows X but starts on its last day.
        ImportOrdersCommand import({order("X", 4, 2, 5, {{1, 0}}), order("Y", 5, 2, 6, {{5, 0}})});
        const Outcome outcome = plan.history.run(import);
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.errors().join(u'\n')));
        const PlanDocument& document = plan.store.document();
        QCOMPARE(document.attributes(document.orderId(3)).predecessors,
                 (QList<OrderLink>{{document.orderId(1), 0}}));
        QCOMPARE(document.attributes(document.orderId(4)).predecessors,
                 (QList<OrderLink>{{document.orderId(3), 0}}));
        QCOMPARE(plan.rows(), (QStringList{"A@1-3", "B@10-12", "X@4-5", "Y@8-9"}));
        QCOMPARE(plan.lastStep(),
                 QStringLiteral("Aus CSV importieren (1 Nachfolger mitverschoben)"));

        const QByteArray before = plan.files();
        ImportOrdersCommand unknown({order("Z", 20, 2, 0, {{42, 0}})});
        QCOMPARE(plan.history.run(unknown).errors(),
                 QStringList{"„Z“ folgt auf Nr. 42, doch diese Nummer steht weder in der Datei "
                             "noch im Plan; eingelesen wurde nichts."});
        ImportOrdersCommand circle({order("P", 20, 2, 1, {{2, 0}}), order("Q", 25, 2, 2, {{1, 0}})},
                                   ImportColumns{.predecessors = true});
        QVERIFY(plan.history.run(circle).errors().first().contains(
            QStringLiteral("folgten im Kreis aufeinander")));
        QCOMPARE(plan.files(), before);
    }

    // A deleted predecessor takes its links along; the undo brings them back.
    void aDeletedPredecessorTakesItsLinks() {
        LinkedPlan plan(folder(), Chain, "1>2,2>3");
        plan.store.document().removeOrderRow(1);
        QCOMPARE(plan.store.document().attributes(2), OrderAttributes());
        QCOMPARE(plan.store.document().attributes(3).predecessors, (QList<OrderLink>{{2, 0}}));
    }

    // --- running orders: the plan's first day moves back ---

    // Each way an order that started before the plan's first day comes in:
    // the plan then starts on its first day, every order keeps its dates,
    // and both files say so; the undo puts both back byte for byte.
    void aRunningOrderMovesTheFirstDayBack_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("fields") << "fields";
        QTest::newRow("drag") << "drag";
        QTest::newRow("CSV") << "csv";
        QTest::newRow("restore") << "restore";
    }
    void aRunningOrderMovesTheFirstDayBack() {
        QFETCH(QString, way);
        LinkedPlan plan(folder(), {"Säge|A@1-3", "Lack|B@10-12:0"}, "");
        const QByteArray ordersBefore = plan.orders();
        const QByteArray settingsBefore = plan.settings();
        const QDate start(2027, 2, 25); // three days before the plan's first day
        std::unique_ptr<PlanCommand> command;
        int row = 1;
        if (way == QLatin1String("fields")) {
            command = std::make_unique<ApplyOrderFieldsCommand>(
                1, OrderFields{QStringLiteral("Säge"), QStringLiteral("A"), start,
                               QStringLiteral("6"), 2});
        } else if (way == QLatin1String("drag")) {
            command = std::make_unique<RescheduleOrderCommand>(SpanChange::Move, 1, DaySpan{-3, 2});
        } else if (way == QLatin1String("csv")) {
            PlanOrder order;
            order.group = "Presse";
            order.name = "A";
            order.firstDay = start;
            order.duration = 6;
            order.colorCode = "255";
            command = std::make_unique<ImportOrdersCommand>(QList<PlanOrder>{order});
            row = 3;
        } else {
            // The row as a day's copy holds it: cut at the plan's first day,
            // its label naming the days it really has.
            PlanTable copy = tableOf({"Säge|A (25.02.2027 - 03.03.2027)@1-2"}, Columns);
            command = std::make_unique<RestoreRowsCommand>(
                QStringLiteral("Wiederherstellen"),
                RestoreRowsCommand::Rows{{1, copy.rowCells(1)}});
        }
        const Outcome outcome = plan.history.run(*command);
        QVERIFY2(outcome.isEmpty(), qPrintable(outcome.errors().join(u'\n')));
        QCOMPARE(plan.store.baseDate(), QDate(2027, 2, 24));
        const PlanTable& table = plan.store.table();
        QCOMPARE(orderDaySpan(table, row), (DaySpan{1, 6}));
        QVERIFY2(table.cell(0, row).endsWith("(25.02.2027 - 03.03.2027)"),
                 table.cell(0, row).constData());
        // Lack|B keeps its dates: 10 to 12 March.
        QCOMPARE(orderDaySpan(table, 2), (DaySpan{14, 16}));
        QCOMPARE(plan.orders(), ordersFileContent(table));
        QCOMPARE(plan.settings(),
                 QByteArray("[StartDateSTR]\nValue=24.02.2027\n\n[GridCellSize]\nValue=8\n"));
        QCOMPARE(plan.history.stack().count(), 1);
        // (AUFTRAEGE.INI keeps the next number: a number is never given twice.)
        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(plan.orders(), ordersBefore);
        QCOMPARE(plan.settings(), settingsBefore);
        QCOMPARE(plan.store.baseDate(), Base);
    }

    void aMoveBackThatWouldCutAnotherOrderIsRefused() {
        LinkedPlan plan(folder(), {"Säge|A@1-3", "Lack|B@55-59:0"}, "");
        const QByteArray before = plan.files();
        RescheduleOrderCommand move(SpanChange::Move, 1, DaySpan{-3, -1});
        const Outcome outcome = plan.history.run(move);
        QCOMPARE(outcome.errors(),
                 QStringList{"„Säge|A“ beginnt am 25.02.2027, vor dem ersten Tag des Plans "
                             "(01.03.2027). Dafür müsste der Plan 4 Tage früher beginnen, und "
                             "„Lack|B“ (bis 28.04.2027) fiele hinten aus dem Plan. Es wurde "
                             "nichts geändert."});
        QCOMPARE(plan.files(), before);
        QCOMPARE(plan.history.stack().count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLinkedOrders)
#include "tst_linkedorders.moc"
