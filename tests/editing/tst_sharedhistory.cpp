// The history of a plan that other PCs change too: an undo or a redo puts
// back only what its own step changed (its rows, its orders' progress and due
// dates, the orders it archived or brought back), and what another PC changed
// since stays.
#include "archiveorderscommand.h"
#include "calendarfile.h"
#include "orderattributescommand.h"
#include "planhistory.h"
#include "planpersistence.h"
#include "planstore.h"
#include "tablefixture.h"
#include "writablestore.h"

#include <QTest>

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

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Elsewhere)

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
};

QTEST_MAIN(TestSharedHistory)
#include "tst_sharedhistory.moc"
