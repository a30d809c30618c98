// A calendar read back into the plan it came from: events Korvelund wrote
// change their orders (found by the number in the UID, or by an earlier
// version's UID), the others are new orders; one step, all or nothing, that
// moves orders as every change does (pushes, running orders, the plan's end).
#include "calendarimport.h"
#include "importcalendarcommand.h"
#include "importorderscommand.h"
#include "ordercalendar.h"
#include "ordercalendarreader.h"
#include "ordereventids.h"
#include "planhistory.h"
#include "planstore.h"
#include "setpredecessorcommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

using namespace korvelund;

namespace {

const QDate Base(2027, 3, 1);
const QDate Today = Base.addDays(1); // nothing rolls

PlanOrder order(const char* group, const char* name, int firstColumn, int duration,
                const char* code) {
    PlanOrder made;
    made.group = group;
    made.name = name;
    made.firstDay = Base.addDays(firstColumn);
    made.duration = duration;
    made.colorCode = code;
    return made;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved plan of three numbered orders (1, 2, 3 top down) with its history.
struct Plan {
    explicit Plan(const QString& folder)
        : store(folder, QLocale(QLocale::German, QLocale::Germany))
        , history(store) {
        store.setClock([] { return Today; });
        store.document().takeAsSaved([&] { store.document().setBaseDate(Base); });
        ImportOrdersCommand start({order("M1", "Fräsen", 3, 5, "255"),
                                   order("M2", "Bohren", 10, 2, "32768"),
                                   order("M3", "Lackieren", 20, 4, "16711680")});
        if (!history.run(start).succeeded() || history.stack().count() != 1)
            qFatal("the plan could not be made");
    }
    QList<PlanOrder> orders() const {
        return planOrders(store.table(), store.baseDate(), store.document().dates());
    }
    QByteArray exported(const QString& planName = QStringLiteral("Plan")) const {
        return ordersCalendar(orders(), ExportCaption{planName, QDateTime(Today, QTime(9, 0))});
    }
    // Reads the calendar into the plan as one step; the faults when refused.
    QStringList import(const QByteArray& calendar, ImportCalendarCommand** ran = nullptr) {
        const OrderCalendarReading reading = readOrderCalendar(calendar);
        if (!reading.ok())
            return reading.faults;
        const CalendarImport matched =
            matchCalendarEvents(reading.events, store.table(), store.baseDate(),
                                store.document().dates(), store.persistence().planName());
        if (!matched.ok())
            return matched.faults;
        command = std::make_unique<ImportCalendarCommand>(matched.added, matched.updated);
        if (ran)
            *ran = command.get();
        return history.run(*command).errors();
    }
    // Each order row as "Nr. n group|name first-day duration code".
    QStringList described() const {
        QStringList rows;
        for (const PlanOrder& each : orders())
            rows << QStringLiteral("%1 %2|%3 %4 %5 %6")
                        .arg(each.id)
                        .arg(QString::fromUtf8(each.group), QString::fromUtf8(each.name),
                             each.firstDay.toString(Qt::ISODate))
                        .arg(each.duration)
                        .arg(QString::fromUtf8(each.colorCode));
        return rows;
    }

    PlanStore store;
    PlanHistory history;
    std::unique_ptr<ImportCalendarCommand> command;
};

// The calendar with every line for which `change` gives a text replaced by it
// (an empty text drops the line): what a calendar program does to an event.
QByteArray edited(const QByteArray& calendar,
                  const std::function<std::optional<QByteArray>(const QByteArray&)>& change) {
    QByteArray result;
    for (const QByteArray& line : QByteArray(calendar).replace("\r\n ", "").split('\n')) {
        if (line.isEmpty())
            continue;
        const QByteArray bare = line.chopped(line.endsWith('\r') ? 1 : 0);
        const std::optional<QByteArray> replaced = change(bare);
        if (!replaced)
            result += bare + "\r\n";
        else if (!replaced->isEmpty())
            result += *replaced + "\r\n";
    }
    return result;
}

} // namespace

class TestCalendarImport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Plan> m_plan;

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        for (const char* name : {"ORDERS.TXT", "INIFILE.INI", "AUFTRAEGE.INI"})
            QFile::remove(m_dir.filePath(QString::fromLatin1(name)));
        m_plan = std::make_unique<Plan>(m_dir.path());
        QCOMPARE(m_plan->described(),
                 (QStringList{"1 M1|Fräsen 2027-03-04 5 255", "2 M2|Bohren 2027-03-11 2 32768",
                              "3 M3|Lackieren 2027-03-21 4 16711680"}));
    }
    void cleanup() { m_plan.reset(); }

    // The UID carries the order's number and the plan: it stays through a
    // rename, a move and a new colour, and names no order of another plan.
    void uidsCarryTheNumber() {
        QList<PlanOrder> orders = m_plan->orders();
        const QStringList ids = orderEventIds(orders, QStringLiteral("Plan"));
        QVERIFY2(ids[1].startsWith(QStringLiteral("korvelund-nr2-")), qPrintable(ids[1]));
        QCOMPARE(orderIdOfEventId(ids[1], QStringLiteral("Plan")), OrderId(2));
        QCOMPARE(orderIdOfEventId(ids[1], QStringLiteral("Halle 2")), OrderId(0));
        QCOMPARE(orderIdOfEventId(earlierOrderEventIds(orders, QStringLiteral("Plan"))[1],
                                  QStringLiteral("Plan")),
                 OrderId(0));
        orders[1].name = "Bohren neu";
        orders[1].group = "M9";
        orders[1].firstDay = orders[1].firstDay.addDays(30);
        orders.move(1, 2);
        QCOMPARE(orderEventIds(orders, QStringLiteral("Plan"))[2], ids[1]);
    }

    // An event Korvelund wrote changes its order in its row, keeping the
    // number; what the event no longer says (a calendar program dropped
    // COLOR or CATEGORIES) the order keeps; a foreign event is a new order.
    void eventsChangeTheirOrders() {
        const QByteArray calendar =
            edited(m_plan->exported(), [](const QByteArray& line) -> std::optional<QByteArray> {
                if (line == "SUMMARY:Bohren")
                    return QByteArray("SUMMARY:Bohren und Senken");
                if (line == "DTSTART;VALUE=DATE:20270311")
                    return QByteArray("DTSTART;VALUE=DATE:20270315");
                if (line == "DTEND;VALUE=DATE:20270313")
                    return QByteArray("DTEND;VALUE=DATE:20270322");
                if (line == "COLOR:red" || line == "CATEGORIES:M3")
                    return QByteArray();
                if (line == "END:VCALENDAR")
                    return QByteArray("BEGIN:VEVENT\r\nUID:fremd-1\r\nSUMMARY:Fremd\r\n"
                                      "DTSTART;VALUE=DATE:20270402\r\nEND:VEVENT\r\nEND:VCALENDAR");
                return std::nullopt;
            });
        const QByteArray ordersBefore = readBytes(m_plan->store.ordersFilePath());
        ImportCalendarCommand* ran = nullptr;
        QCOMPARE(m_plan->import(calendar, &ran), QStringList());
        QCOMPARE(m_plan->described(),
                 (QStringList{"1 M1|Fräsen 2027-03-04 5 255",
                              "2 M2|Bohren und Senken 2027-03-15 7 32768",
                              "3 M3|Lackieren 2027-03-21 4 16711680", "4 |Fremd 2027-04-02 1 0"}));
        QCOMPARE(ran->updated().size(), 3);
        QCOMPARE(ran->added().size(), 1);
        QCOMPARE(ran->report(m_plan->store.document()).section(u'\n', 0, 0),
                 QStringLiteral("4 Aufträge eingelesen (1 neu, 3 geändert):"));
        QVERIFY(readBytes(m_plan->store.ordersFilePath()).contains("Bohren und Senken"));

        // One step: undo gives back the plan and its file byte for byte.
        QCOMPARE(m_plan->history.stack().count(), 2);
        QCOMPARE(m_plan->history.stack().undoText(), QStringLiteral("Aus iCalendar importieren"));
        QVERIFY(m_plan->history.undo().succeeded());
        QCOMPARE(readBytes(m_plan->store.ordersFilePath()), ordersBefore);
        QCOMPARE(m_plan->described().size(), 3);
    }

    // An event is a change of its order like any other: a successor that
    // would start too early is pushed in the same step, an order that began
    // before the plan's first day moves that day back (INIFILE.INI with it),
    // one past the plan's last day refuses the whole calendar.
    void eventsMoveOrdersAsEveryChangeDoes_data() {
        QTest::addColumn<QByteArray>("oldStart"); // the event's DTSTART and DTEND
        QTest::addColumn<QByteArray>("oldEnd");
        QTest::addColumn<QByteArray>("newStart");
        QTest::addColumn<QByteArray>("newEnd");
        QTest::addColumn<QStringList>("described"); // empty: refused
        QTest::addColumn<QDate>("baseDate");
        QTest::addColumn<QString>("stepName");
        // Bohren ends on Tuesday 23 March; Lackieren follows it from Wednesday.
        QTest::newRow("a successor pushed")
            << QByteArray("20270311") << QByteArray("20270313") << QByteArray("20270320")
            << QByteArray("20270324")
            << QStringList{"1 M1|Fräsen 2027-03-04 5 255", "2 M2|Bohren 2027-03-20 4 32768",
                           "3 M3|Lackieren 2027-03-24 4 16711680"}
            << Base << QStringLiteral("Aus iCalendar importieren (1 Nachfolger mitverschoben)");
        QTest::newRow("a running order")
            << QByteArray("20270304") << QByteArray("20270309") << QByteArray("20270225")
            << QByteArray("20270302")
            << QStringList{"1 M1|Fräsen 2027-02-25 5 255", "2 M2|Bohren 2027-03-11 2 32768",
                           "3 M3|Lackieren 2027-03-21 4 16711680"}
            << QDate(2027, 2, 24) << QStringLiteral("Aus iCalendar importieren");
        const QDate last = Base.addDays(PlanTable().colCount() - 1);
        QTest::newRow("past the last day")
            << QByteArray("20270304") << QByteArray("20270309")
            << last.addDays(-2).toString(QStringLiteral("yyyyMMdd")).toLatin1()
            << last.addDays(3).toString(QStringLiteral("yyyyMMdd")).toLatin1() << QStringList()
            << Base << QString();
    }
    void eventsMoveOrdersAsEveryChangeDoes() {
        QFETCH(QByteArray, oldStart);
        QFETCH(QByteArray, oldEnd);
        QFETCH(QByteArray, newStart);
        QFETCH(QByteArray, newEnd);
        QFETCH(QStringList, described);
        QFETCH(QDate, baseDate);
        QFETCH(QString, stepName);
        SetPredecessorCommand link(3, 2);
        QVERIFY(m_plan->history.run(link).succeeded());
        // INIFILE.INI holds the plan's first day, as a plan begun in the window has it.
        m_plan->store.document().markUnsaved({.baseDate = true});
        QVERIFY(m_plan->store.save().succeeded());
        const QStringList linked = m_plan->described();
        const QByteArray orders = readBytes(m_plan->store.ordersFilePath());
        const QByteArray settings = readBytes(m_dir.filePath(QStringLiteral("INIFILE.INI")));
        QVERIFY(settings.contains("Value=01.03.2027"));
        const QByteArray calendar =
            edited(m_plan->exported(), [&](const QByteArray& line) -> std::optional<QByteArray> {
                if (line == "DTSTART;VALUE=DATE:" + oldStart)
                    return "DTSTART;VALUE=DATE:" + newStart;
                if (line == "DTEND;VALUE=DATE:" + oldEnd)
                    return "DTEND;VALUE=DATE:" + newEnd;
                return std::nullopt;
            });
        const QStringList faults = m_plan->import(calendar);
        QCOMPARE(m_plan->store.baseDate(), baseDate);
        if (described.isEmpty()) {
            QCOMPARE(faults.size(), 1);
            QVERIFY2(faults.first().contains(QStringLiteral("Der letzte mögliche Tag ist der %1.")
                                                 .arg(m_plan->store.document().dates().toText(
                                                     Base.addDays(PlanTable().colCount() - 1)))),
                     qPrintable(faults.first()));
            QCOMPARE(m_plan->described(), linked);
            QCOMPARE(readBytes(m_plan->store.ordersFilePath()), orders);
            QCOMPARE(m_plan->history.stack().count(), 2);
            return;
        }
        QCOMPARE(faults, QStringList());
        QCOMPARE(m_plan->described(), described);
        QCOMPARE(m_plan->history.stack().undoText(), stepName);
        QVERIFY(
            readBytes(m_dir.filePath(QStringLiteral("INIFILE.INI")))
                .contains("Value=" + baseDate.toString(QStringLiteral("dd.MM.yyyy")).toLatin1()));
        // One step: the undo puts back both files as they were.
        QVERIFY(m_plan->history.undo().succeeded());
        QCOMPARE(m_plan->described(), linked);
        QCOMPARE(readBytes(m_plan->store.ordersFilePath()), orders);
        QCOMPARE(readBytes(m_dir.filePath(QStringLiteral("INIFILE.INI"))), settings);
    }

    // The same calendar read again changes nothing and adds nothing.
    void theSameCalendarAgainAddsNothing() {
        const QByteArray calendar = m_plan->exported();
        QCOMPARE(m_plan->import(calendar), QStringList());
        const QStringList once = m_plan->described();
        QCOMPARE(once.size(), 3);
        QCOMPARE(m_plan->import(calendar), QStringList());
        QCOMPARE(m_plan->described(), once);
    }

    // A calendar an earlier version wrote (UIDs from plan, group, name and
    // place) still finds its orders; another plan's numbers find none.
    void earlierAndForeignUids() {
        const QStringList earlier = earlierOrderEventIds(m_plan->orders(), QStringLiteral("Plan"));
        QByteArray calendar = m_plan->exported();
        const QStringList current = orderEventIds(m_plan->orders(), QStringLiteral("Plan"));
        for (qsizetype i = 0; i < current.size(); ++i)
            calendar.replace(current[i].toLatin1(), earlier[i].toLatin1());
        calendar.replace("SUMMARY:Lackieren", "SUMMARY:Lackieren grün");
        QCOMPARE(m_plan->import(calendar), QStringList());
        QCOMPARE(m_plan->described().size(), 3);
        QCOMPARE(m_plan->described()[2],
                 QStringLiteral("3 M3|Lackieren grün 2027-03-21 4 16711680"));

        QCOMPARE(m_plan->import(m_plan->exported(QStringLiteral("Halle 2"))), QStringList());
        QCOMPARE(m_plan->described().size(), 6);
    }

    // A number that now stands for an order sharing neither name nor group
    // with the event (numbers given anew) changes nothing: a new order.
    void aNumberOfAnotherOrderChangesNothing() {
        const QByteArray calendar =
            edited(m_plan->exported(), [](const QByteArray& line) -> std::optional<QByteArray> {
                if (line == "SUMMARY:Bohren")
                    return QByteArray("SUMMARY:Schleifen");
                if (line == "CATEGORIES:M2")
                    return QByteArray("CATEGORIES:M7");
                if (line == "SUMMARY:Lackieren")
                    return QByteArray("SUMMARY:Lackieren neu"); // the group still M3
                return std::nullopt;
            });
        QCOMPARE(m_plan->import(calendar), QStringList());
        QCOMPARE(m_plan->described(),
                 (QStringList{"1 M1|Fräsen 2027-03-04 5 255", "2 M2|Bohren 2027-03-11 2 32768",
                              "3 M3|Lackieren neu 2027-03-21 4 16711680",
                              "4 M7|Schleifen 2027-03-11 2 32768"}));
    }

    // Nothing is read when two events stand for one order, when the new
    // orders are more than the free rows, or when an order to change is gone.
    void refusalsChangeNothing() {
        const QByteArray before = readBytes(m_plan->store.ordersFilePath());
        const QByteArray exported = m_plan->exported();
        const QByteArray uid =
            exported.mid(exported.indexOf("UID:korvelund-nr1-"), 60).split('\r')[0];
        const QByteArray twice = QByteArray(exported).replace(
            "END:VCALENDAR", "BEGIN:VEVENT\r\n" + uid +
                                 "\r\nSUMMARY:Fräsen\r\nDTSTART;VALUE=DATE:20270401\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR");
        const QStringList faults = m_plan->import(twice);
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults[0].startsWith(QStringLiteral("Zeile ")) &&
                     faults[0].contains(QStringLiteral("„Fräsen“ ändert denselben Auftrag")),
                 qPrintable(faults[0]));

        QByteArray many = "BEGIN:VCALENDAR\r\n";
        for (int i = 0; i < 47; ++i)
            many += "BEGIN:VEVENT\r\nSUMMARY:n" + QByteArray::number(i) +
                    "\r\nDTSTART;VALUE=DATE:20270401\r\nEND:VEVENT\r\n";
        many += "END:VCALENDAR\r\n";
        QCOMPARE(m_plan->import(many),
                 QStringList{QStringLiteral("47 Aufträge neu, aber nur 46 freie Zeilen")});
        QCOMPARE(readBytes(m_plan->store.ordersFilePath()), before);
        QCOMPARE(m_plan->history.stack().count(), 1);

        // Matched, then the order is deleted before the step runs.
        const OrderCalendarReading reading = readOrderCalendar(exported);
        const CalendarImport matched =
            matchCalendarEvents(reading.events, m_plan->store.table(), Base,
                                m_plan->store.document().dates(), QStringLiteral("Plan"));
        QCOMPARE(matched.updated.size(), 3);
        m_plan->store.document().removeOrderRow(2);
        const PlanTable shortened = m_plan->store.table();
        ImportCalendarCommand late(matched.added, matched.updated);
        const Outcome outcome = late.perform(m_plan->store.document());
        QCOMPARE(outcome.errors(),
                 QStringList{QStringLiteral("Der Auftrag Nr. 2 („Bohren“) ist nicht mehr im Plan; "
                                            "eingelesen wurde nichts.")});
        QVERIFY(m_plan->store.table() == shortened);
    }
};

QTEST_GUILESS_MAIN(TestCalendarImport)
#include "tst_calendarimport.moc"
