// Each machine's load: orders of a group per day against its capacity, the
// groups as the group sort orders them, the machine's own downtime, and the
// first order of an overloaded day.
#include "groupload.h"
#include "tablefixture.h"

#include <QCollator>
#include <QLocale>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Base(2027, 3, 1);

} // namespace

class TestGroupLoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Most names are compared without the collator: the groups stay one or
    // two, and in the order, that the collator gives.
    void groupsAsTheCollatorOrdersThem_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const auto add = [](const char* name, const QString& first, const QString& second) {
            QTest::newRow(name) << first << second;
        };
        add("letter case", QStringLiteral("presse 2"), QStringLiteral("Presse 2"));
        add("digits as text", QStringLiteral("Presse 2"), QStringLiteral("Presse 10"));
        add("a space against a digit", QStringLiteral("Presse 1"), QStringLiteral("Presse1"));
        add("a digit against a letter", QStringLiteral("1A"), QStringLiteral("A1"));
        add("shorter first", QStringLiteral("Ofen 1"), QStringLiteral("Ofen"));
        add("letters only", QStringLiteral("zange"), QStringLiteral("Bohrer"));
        add("underscore", QStringLiteral("A_B"), QStringLiteral("A1B"));
        add("hyphen", QStringLiteral("Fräse-1"), QStringLiteral("Fräse 1"));
        add("hyphen, letter case", QStringLiteral("cnc-presse"), QStringLiteral("CNC-Presse"));
        add("hyphen against a digit", QStringLiteral("CNC-Presse"), QStringLiteral("CNC1"));
        add("umlaut", QStringLiteral("Säge"), QStringLiteral("Sage"));
        add("umlaut, letter case", QStringLiteral("Säge"), QStringLiteral("SÄGE"));
        add("umlaut against a later letter", QStringLiteral("Öfen"), QStringLiteral("Pfanne"));
        add("sharp s", QStringLiteral("Straße"), QStringLiteral("STRASSE"));
    }
    void groupsAsTheCollatorOrdersThem() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const int order = collator.compare(first, second);
        const PlanTable table = tableOf(
            {first + QStringLiteral("|Eins@3-6"), second + QStringLiteral("|Zwei@5-8")}, 30);
        const GroupLoad load(table, Base, CalendarSettings());
        QCOMPARE(load.groups().size(), size_t(order == 0 ? 1 : 2));
        QCOMPARE(load.groups().front().name, order <= 0 ? first : second);
        QCOMPARE(load.count(0, 5), order == 0 ? 2 : 1);
    }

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
