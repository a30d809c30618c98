// Each machine's load: orders of a group per day against its capacity, the
// groups as the group sort orders them, the machine's own downtime, and the
// first order of an overloaded day.
#include "groupload.h"
#include "tablefixture.h"

#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Base(2027, 3, 1);

} // namespace

class TestGroupLoad : public QObject {
    Q_OBJECT

private slots:
    void countsEachGroupsOrdersPerDay() {
        const PlanTable table = tableOf({"Säge|Eins@3-6", "presse|Zwei@5-8", "Säge|Drei@6-9",
                                         "Ohne Gruppe@1-20", "Presse|Vier@8"},
                                        30);
        const GroupLoad load(table, Base, CalendarSettings());
        QCOMPARE(load.groups().size(), size_t(2));
        // In the order of the group sort, named as the topmost order names it.
        QCOMPARE(load.groups().at(0).name, QStringLiteral("presse"));
        QCOMPARE(load.groups().at(1).name, QStringLiteral("Säge"));
        QCOMPARE(load.groups().at(0).rows, (std::vector<int>{2, 5}));
        QCOMPARE(load.count(1, 2), 0);
        QCOMPARE(load.count(1, 5), 1);
        QCOMPARE(load.count(1, 6), 2);
        QCOMPARE(load.count(0, 8), 2);
        QCOMPARE(load.isOverloaded(1, 5), false);
        QCOMPARE(load.isOverloaded(1, 6), true);
        QCOMPARE(load.groups().at(1).overloadedDays, 1);
        QCOMPARE(load.groups().at(0).overloadedDays, 1);
        QCOMPARE(load.firstRowAt(table, 1, 6), 1);
        QCOMPARE(load.firstRowAt(table, 1, 9), 3);
        QCOMPARE(load.firstRowAt(table, 1, 12), -1);
        // Outside the plan and for no group: nothing.
        QCOMPARE(load.count(2, 6), 0);
        QCOMPARE(load.count(1, 30), 0);
        QCOMPARE(load.isOverloaded(-1, 6), false);
    }

    // A capacity set for the group (any letter case) and its downtime, a
    // closure naming it; a closure of the whole workshop or of another group
    // is none.
    void capacityAndDowntimeFromTheSettings() {
        const PlanTable table = tableOf({"Säge|Eins@3-6", "Säge|Zwei@5-8", "Säge|Drei@6-9"}, 30);
        CalendarSettings settings;
        MachineSettings saw;
        saw.group = QStringLiteral("SÄGE");
        saw.capacity = 2;
        settings.setMachine(saw);
        settings.closures = {
            {Base.addDays(10), Base.addDays(12), QStringLiteral("Wartung"), QStringLiteral("säge")},
            {Base.addDays(15), Base.addDays(16), QStringLiteral("Inventur")},
            {Base.addDays(18), Base.addDays(19), QStringLiteral("Umbau"), QStringLiteral("Presse")},
        };
        const GroupLoad load(table, Base, settings);
        QCOMPARE(load.groups().at(0).capacity, 2);
        QCOMPARE(load.isOverloaded(0, 5), false);
        QCOMPARE(load.isOverloaded(0, 6), true);
        QCOMPARE(load.groups().at(0).overloadedDays, 1);
        QCOMPARE(load.isDowntime(0, 9), false);
        QCOMPARE(load.isDowntime(0, 10), true);
        QCOMPARE(load.isDowntime(0, 12), true);
        QCOMPARE(load.isDowntime(0, 13), false);
        QCOMPARE(load.isDowntime(0, 15), false);
        QCOMPARE(load.isDowntime(0, 18), false);
    }

    // A machine set back to the default is no entry of the settings.
    void defaultMachinesAreNotKept() {
        CalendarSettings settings;
        MachineSettings press;
        press.group = QStringLiteral("Presse");
        press.capacity = 3;
        settings.setMachine(press);
        QCOMPARE(settings.machine(QStringLiteral("presse")).capacity, 3);
        press.capacity = MachineSettings::DefaultCapacity;
        settings.setMachine(press);
        QVERIFY(settings.machines.isEmpty());
        QCOMPARE(settings.machine(QStringLiteral("Presse")).capacity, 1);
    }
};

QTEST_GUILESS_MAIN(TestGroupLoad)
#include "tst_groupload.moc"
