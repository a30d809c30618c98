// The history of a plan that other PCs change too: an undo or a redo puts
// back only what its own step changed (its rows, its orders' progress and due
// dates, the orders it archived or brought back, the closures, machines and
// settings of the calendar it changed), and what another PC changed since
// stays.
#include "archiveorderscommand.h"
#include "calendarcommand.h"
#include "calendarfile.h"
#include "orderattributescommand.h"
#include "planhistory.h"
#include "planpersistence.h"
#include "planstore.h"
#include "tablefixture.h"
#include "writablestore.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QLocale German(QLocale::German, QLocale::Germany);
const QDate Base(2027, 3, 1);
const QDate Today(2027, 3, 10);

// A plan kept elsewhere and shared, as the server keeps it: it keeps its base
// date, and its archive; saving asks nothing of it.
class SharedPersistence : public PlanPersistence {
public:
    SettingsRead readSettings() override { return {}; }
    bool hasOrders() const override { return true; }
    OrdersRead loadOrders(const PlanTable&) override { return {}; }
    Outcome save(const PlanDocument&, const PlanChanges&) override { return {}; }
    RollDone roll(const PlanDocument&, QDate) override { return {}; }
    bool isReadOnly() const override { return false; }
    bool keepsBaseDate() const override { return true; }
    bool keepsArchive() const override { return true; }
    QString planName() const override { return QStringLiteral("Plan"); }
    CalendarStore& calendarStore() override { return m_calendar; }

private:
    CalendarFile m_calendar{QString()};
};

// The steps of this PC; each works on order 1 (row 1).
enum class Step { Progress, DueDate, Archive, BringBack };

// What another PC does meanwhile; each to order 2 (row 2).
enum class Elsewhere { Progress, DueDate, Archive };

// What the plan shows of order `id`, whose row is `row`: the row, its
// progress and due date, and its entry in the archive.
QString orderState(const PlanDocument& plan, OrderId id, int row) {
    const OrderAttributes known = plan.attributes(id);
    const qsizetype archived = archiveIndexOf(plan.archive(), id);
    return QStringLiteral("row \"%1\", %2 %, due %3, %4")
        .arg(describeRow(plan.table(), row))
        .arg(known.progress)
        .arg(known.dueDate.toString(Qt::ISODate))
        .arg(archived < 0 ? QStringLiteral("not archived")
                          : QStringLiteral("archived on ") +
                                plan.archive().at(archived).archivedOn.toString(Qt::ISODate));
}

using CalendarChange = std::function<void(CalendarSettings&)>;

Closure closure(QDate first, const QString& text) {
    return {first, first.addDays(2), text};
}

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Elsewhere)
Q_DECLARE_METATYPE(CalendarChange)

class TestSharedHistory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(German); }

    void anUndoTakesBackOnlyItsOwnStep_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<Elsewhere>("elsewhere");
        QTest::newRow("progress, progress elsewhere") << Step::Progress << Elsewhere::Progress;
        QTest::newRow("due date, due date elsewhere") << Step::DueDate << Elsewhere::DueDate;
        QTest::newRow("progress, archived elsewhere") << Step::Progress << Elsewhere::Archive;
        QTest::newRow("archived, progress elsewhere") << Step::Archive << Elsewhere::Progress;
        QTest::newRow("archived, archived elsewhere") << Step::Archive << Elsewhere::Archive;
        QTest::newRow("brought back, archived elsewhere") << Step::BringBack << Elsewhere::Archive;
    }
    void anUndoTakesBackOnlyItsOwnStep() {
        QFETCH(Step, step);
        QFETCH(Elsewhere, elsewhere);
        PlanStore store{QString(), German};
        SharedPersistence shared;
        store.setPersistence(&shared);
        store.setClock([] { return Today; });
        PlanDocument& plan = store.document();
        showPlan(plan, tableOf({"Säge|Eins@3-6", "Presse|Zwei@5-8", "Säge|Drei@9-12"}, 60), Base);
        // Orders 1 and 2 are done, so either may go into the archive; order
        // 1 is archived already when this PC is to bring it back.
        for (OrderId id : {1, 2}) {
            OrderAttributes done;
            done.progress = OrderAttributes::MaxProgress;
            done.dueDate = QDate(2027, 3, 20);
            plan.setAttributes(id, done);
        }
        if (step == Step::BringBack)
            plan.archiveOrder(1, Today.addDays(-3));
        PlanHistory history(store);

        const QString oursBefore = orderState(plan, 1, 1);
        std::unique_ptr<PlanCommand> command;
        switch (step) {
        case Step::Progress:
            command = std::make_unique<OrderAttributesCommand>(1, 40);
            break;
        case Step::DueDate:
            command = std::make_unique<OrderAttributesCommand>(1, std::nullopt, QDate(2027, 3, 5));
            break;
        case Step::Archive:
            command = std::make_unique<ArchiveOrdersCommand>(1, Today);
            break;
        case Step::BringBack:
            command = std::make_unique<RestoreArchivedCommand>(1);
            break;
        }
        const Outcome outcome = history.run(*command);
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.errors().join(u'\n')));
        const QString oursAfter = orderState(plan, 1, 1);
        QVERIFY(oursAfter != oursBefore);

        // Another PC's change, followed as the window follows the server.
        plan.takeAsSaved([&] {
            OrderAttributes theirs = plan.attributes(2);
            switch (elsewhere) {
            case Elsewhere::Progress:
                theirs.progress = 70;
                plan.setAttributes(2, theirs);
                break;
            case Elsewhere::DueDate:
                theirs.dueDate = QDate(2027, 4, 1);
                plan.setAttributes(2, theirs);
                break;
            case Elsewhere::Archive:
                plan.archiveOrder(2, Today);
                break;
            }
        });
        const QString theirs = orderState(plan, 2, 2);
        const QString third = orderState(plan, 3, 3);

        QVERIFY(history.undo().isEmpty());
        QCOMPARE(orderState(plan, 1, 1), oursBefore);
        QCOMPARE(orderState(plan, 2, 2), theirs);
        QCOMPARE(orderState(plan, 3, 3), third);
        QVERIFY(history.redo().isEmpty());
        QCOMPARE(orderState(plan, 1, 1), oursAfter);
        QCOMPARE(orderState(plan, 2, 2), theirs);
        QCOMPARE(orderState(plan, 3, 3), third);
    }

    // A calendar step taken back and made again on a shared plan: only the
    // closures, machines and settings it changed go back and forth; what
    // another PC changed in the calendar since stays. A step that left the
    // calendar alone leaves it alone.
    void aCalendarUndoTakesBackOnlyItsOwnChange_data() {
        QTest::addColumn<CalendarChange>("step");
        QTest::addColumn<CalendarChange>("elsewhere");
        const CalendarChange addClosure = [](CalendarSettings& calendar) {
            calendar.closures.append(closure(QDate(2027, 3, 22), QStringLiteral("Umbau")));
        };
        const CalendarChange theirClosure = [](CalendarSettings& calendar) {
            calendar.closures.append(closure(QDate(2027, 4, 12), QStringLiteral("Wartung")));
        };
        const CalendarChange theirMachine = [](CalendarSettings& calendar) {
            calendar.setMachine({QStringLiteral("Säge"), 2});
        };
        QTest::newRow("closure added, closure elsewhere") << addClosure << theirClosure;
        QTest::newRow("closure removed, machine elsewhere")
            << CalendarChange([](CalendarSettings& calendar) { calendar.closures.removeFirst(); })
            << theirMachine;
        QTest::newRow("machine, closure elsewhere")
            << CalendarChange([](CalendarSettings& calendar) {
                   calendar.setMachine({QStringLiteral("Presse"), 3});
               })
            << theirClosure;
        QTest::newRow("state, weekdays elsewhere")
            << CalendarChange([](CalendarSettings& calendar) { calendar.state = FederalState::NW; })
            << CalendarChange([](CalendarSettings& calendar) {
                   calendar.workingWeekdays = CalendarSettings::AllWeekdays;
               });
        QTest::newRow("no calendar change, closure elsewhere") << CalendarChange() << theirClosure;
    }
    void aCalendarUndoTakesBackOnlyItsOwnChange() {
        QFETCH(CalendarChange, step);
        QFETCH(CalendarChange, elsewhere);
        PlanStore store{QString(), German};
        SharedPersistence shared;
        store.setPersistence(&shared);
        store.setClock([] { return Today; });
        PlanDocument& plan = store.document();
        showPlan(plan, tableOf({"Säge|Eins@3-6", "Presse|Zwei@5-8"}, 60), Base);
        CalendarSettings start;
        start.state = FederalState::BY;
        start.closures = {closure(QDate(2027, 3, 15), QStringLiteral("Inventur"))};
        plan.setCalendar(start);
        PlanHistory history(store);

        std::unique_ptr<PlanCommand> command;
        CalendarSettings ours = start;
        if (step) {
            step(ours);
            command = std::make_unique<CalendarCommand>(ours, CalendarCommand::addClosureName());
        } else {
            command = std::make_unique<OrderAttributesCommand>(1, 40);
        }
        const Outcome outcome = history.run(*command);
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.errors().join(u'\n')));
        QCOMPARE(plan.calendar(), ours);

        // Another PC's calendar change, followed as the window follows the server.
        CalendarSettings theirs = ours;
        elsewhere(theirs);
        plan.takeAsSaved([&] { plan.setCalendar(theirs); });
        // What the calendar is with only the other PC's change.
        CalendarSettings onlyTheirs = start;
        elsewhere(onlyTheirs);

        QVERIFY(history.undo().isEmpty());
        QCOMPARE(plan.calendar(), onlyTheirs);
        QVERIFY(history.redo().isEmpty());
        QCOMPARE(plan.calendar(), theirs);
    }
};

QTEST_MAIN(TestSharedHistory)
#include "tst_sharedhistory.moc"
