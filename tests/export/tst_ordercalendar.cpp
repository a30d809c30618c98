// The orders as an iCalendar file, read back by a real calendar parser.
#include "colornames.h"
#include "exportfixture.h"
#include "icalendartext.h"
#include "ordercalendar.h"
#include "ordercolors.h"
#include "ordereventids.h"
#include "orderlabel.h"
#include "planorders.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// A new decoder for each call keeps leftover state of one piece out of the verdict on the next.
bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder hands back a proxy that converts only when it becomes a QString, so this
    // assignment has to come before hasError() is asked, even though the text itself is not used.
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// What Debian's python3-icalendar reads from the calendar (readcalendar.py);
// an empty object with a failed test when it cannot.
QJsonObject parsedCalendar(const QByteArray& calendar) {
    // The system's own interpreter is tried first because Debian's package installs its module for
    // that one; another python3 earlier in PATH need not have it.
    QString python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Declared before the process, so it is destroyed after it: the calendar file outlives the
    // parser on every way out, also after a timeout.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.ics"));
    if (python.isEmpty() || !writeBytes(path, calendar)) {
        // The function is called directly because the QFAIL macro ends in a bare return, which
        // does not fit a function with a result. It only records the failure; the calling test
        // goes on with the empty object.
        QTest::qFail("python3 is missing", __FILE__, __LINE__);
        return {};
    }
    QProcess process;
    // Script and path go over as separate arguments without a shell, so spaces in the temporary
    // path need no quoting.
    process.start(python, {QStringLiteral(KORVELUND_READ_CALENDAR), path});
    // The wait of up to 60 seconds also yields false when the process could not be started, so the
    // exit code is looked at only once the parser has ended.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("the calendar parser failed (scripts/"
                                               "install-deps.sh installs python3-icalendar): ") +
                                QString::fromUtf8(process.readAllStandardError())),
                     __FILE__, __LINE__);
        return {};
    }
    // The script has to print one JSON object and nothing else to standard output. Anything that
    // is not valid JSON becomes an empty object, and a test then sees zero events.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

} // namespace

// Qt Test runs each private slot as a test, and first the slot of the same name with _data, whose
// rows it feeds in one by one. The helpers stand above the slots section so that they are not run
// as tests. The members are constant and each test fills its own tables, so no test depends on
// another.
class TestOrderCalendar : public QObject {
    Q_OBJECT

    const QDate m_base{2026, 3, 1};
    // Labels are written and read back with this same date format; with two different ones
    // planOrders could misread the days in the labels that place() writes.
    const DateText m_dates = DateText::fallback();
    // Fixed name and time make the output repeatable. The time is in UTC, so the expected DTSTAMP
    // does not depend on the time zone of the machine. The plan name also goes into the UIDs.
    const ExportCaption m_caption{QStringLiteral("Halle 2"),
                                  QDateTime(QDate(2026, 3, 15), QTime(14, 5, 30), Qt::UTC)};

    // Puts one order into the table the way the plan holds it: a label with its dates and an
    // inclusive range of columns. Column 0 is m_base, so first 10 with duration 12 fills columns
    // 10 to 21, which are 11 to 22 March. The duration has to be at least 1; the tests write
    // orders of no days with setCell instead.
    void place(PlanTable& table, int row, const QString& group, const QString& name, int first,
               int duration, std::int32_t code) const {
        placeOrder(table, row,
                   buildOrderLabel(group, name, dateOfColumn(m_base, first), duration, m_dates),
                   first, first + duration - 1, code);
    }

    // The whole way from table to file for orders without attributes. Tests that need links,
    // progress or due dates call the two steps themselves, to add these in between.
    QByteArray calendarOf(const PlanTable& table, const ExportCaption& caption) const {
        return ordersCalendar(planOrders(table, m_base, m_dates), caption);
    }

private slots:
    // Every physical line ends in CR LF, holds at most 75 octets and whole
    // UTF-8 characters; together they unfold into the content lines.
    void linesAreFoldedWhole_data() {
        // The rows differ in where octet 75 falls inside a character. "SUMMARY:" takes 8 octets,
        // so 67 letters fill a line exactly and 68 force a fold.
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("short") << QByteArray("SUMMARY:Fräsen");
        QTest::newRow("exactly 75 octets") << QByteArray("SUMMARY:") + QByteArray(67, 'a');
        QTest::newRow("76 octets") << QByteArray("SUMMARY:") + QByteArray(68, 'a');
        QTest::newRow("long ASCII") << QByteArray("SUMMARY:") + QByteArray(400, 'x');
        // After 8 octets, 33 umlauts reach octet 74 and the next would straddle the limit, so the
        // first piece has to stop one octet early. With one more letter in front, as in the next
        // row, 33 umlauts end exactly at 75.
        QTest::newRow("two-octet umlauts") << QByteArray("SUMMARY:") + QByteArray("ä").repeated(90);
        QTest::newRow("odd start before umlauts")
            << QByteArray("SUMMARY:x") + QByteArray("ö").repeated(90);
        // 22 signs end at octet 74. A continuation line begins with a space, so it holds 24 signs
        // in 73 octets; a 25th would reach 76.
        QTest::newRow("three-octet signs") << QByteArray("SUMMARY:") + QByteArray("€").repeated(70);
        QTest::newRow("four-octet signs")
            << QByteArray("SUMMARY:ab") + QByteArray("\xF0\x9F\x94\xA7").repeated(50);
    }
    void linesAreFoldedWhole() {
        QFETCH(QByteArray, line);
        const QByteArray folded = foldedContentLine(line);
        QVERIFY(folded.endsWith("\r\n"));
        // The last CR LF is taken off first, or the split would give an empty piece at the end.
        // Splitting at LF leaves a CR on each piece but the last, which the loop checks and
        // removes.
        const QList<QByteArray> physical = folded.chopped(2).split('\n');
        QByteArray unfolded;
        for (qsizetype i = 0; i < physical.size(); ++i) {
            QByteArray piece = physical[i];
            if (i + 1 < physical.size()) {
                QVERIFY(piece.endsWith('\r'));
                piece.chop(1);
            }
            // Measured after the CR is gone but before the leading space is removed: the limit
            // counts that space and leaves out the line end.
            QVERIFY2(piece.size() <= 75, piece.constData());
            QVERIFY(!piece.contains('\r'));
            if (i > 0) {
                QVERIFY(piece.startsWith(' '));
                piece.remove(0, 1);
            }
            // Each piece is decoded by itself, so one that starts in the middle of a character
            // fails. The length check below follows from the same rule: a four-octet character
            // that does not fit leaves at most three octets free, so each piece but the last has
            // at least 72.
            QVERIFY2(isUtf8(piece), piece.constData());
            // Folding uses the room it has: a piece is cut short only by a character.
            if (i + 1 < physical.size())
                QVERIFY(physical[i].size() - 1 > 75 - 4);
            unfolded += piece;
        }
        QCOMPARE(unfolded, line);
        // A line of exactly 75 octets has to stay in one piece; folding starts at 76.
        QCOMPARE(physical.size() > 1, line.size() > 75);
    }

    // A link as a calendar program reads it: the event that has to end first
    // names the one after it as FINISHTOSTART (RFC 9253), the later one
    // names what it waits for in its description; an order of no days is no
    // event and so no relation.
    void linksAreRelatedEvents() {
        PlanTable table;
        place(table, 1, QStringLiteral("Säge"), QStringLiteral("Zuschnitt"), 2, 3, 255);
        place(table, 2, QStringLiteral("Presse"), QStringLiteral("Biegen"), 6, 2, 32768);
        place(table, 3, QStringLiteral("Lack"), QStringLiteral("Lackieren"), 10, 4, 0);
        // The end date in a label is the day after the last day, so two equal dates mean no days
        // at all.
        table.setCell(0, 4, "Lack|ohne Tage (05.03.2026 - 05.03.2026)");
        // Order ids 11 to 14 differ from the row numbers, so a link looked up by row instead of by
        // id would not go unnoticed.
        for (int row = 1; row <= 4; ++row)
            table.setOrderId(row, row + 10);
        QMap<OrderId, OrderAttributes> attributes;
        // Each predecessor is an order id and a gap in working days. Order 13 waits for 11, for 12
        // with a gap of 2, and for 14, which has no days and must vanish from the relations and
        // from the description.
        attributes[12].predecessors = {{11, 0}};
        attributes[13].predecessors = {{11, 0}, {12, 2}, {14, 0}};
        const QList<PlanOrder> orders = planOrders(table, m_base, m_dates, &attributes);
        // Worked out from the same orders and plan name as the calendar, so that ids[i] is the UID
        // expected for event i.
        const QStringList ids = orderEventIds(orders, m_caption.planName);
        const QJsonArray events =
            parsedCalendar(ordersCalendar(orders, m_caption))["events"].toArray();
        QCOMPARE(events.size(), 3);
        // Gives an event's relations as "type uid" in the order of the file, so the comparisons
        // below also fix that order.
        const auto related = [&](int index) {
            QStringList names;
            for (const QJsonValue& value : events[index].toObject()["related"].toArray())
                names << value["reltype"].toString() + u' ' + value["uid"].toString();
            return names;
        };
        // The relations are turned round from the input: the attributes name what an order waits
        // for, the events name what comes after. Order 11 is a predecessor of 12 and 13 and so
        // carries two relations, while the last event carries none.
        QCOMPARE(related(0), (QStringList{"FINISHTOSTART " + ids[1], "FINISHTOSTART " + ids[2]}));
        QCOMPARE(related(1), QStringList{"FINISHTOSTART " + ids[2]});
        QCOMPARE(related(2), QStringList());
        // The gap is written only where it is not 0, so Zuschnitt stands alone and Biegen gets
        // "(+2 Arbeitstage)".
        QCOMPARE(events[2].toObject()["description"].toString(),
                 QStringLiteral("Gruppe: Lack\nDauer: 4 Tage\nVorgänger: Zuschnitt, Biegen (+2 "
                                "Arbeitstage)"));
        QCOMPARE(events[0].toObject()["description"].toString(),
                 QStringLiteral("Gruppe: Säge\nDauer: 3 Tage"));
    }

    void textIsEscaped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("plain") << QStringLiteral("Fräsen") << QByteArray("Fräsen");
        QTest::newRow("semicolon") << QStringLiteral("a;b") << QByteArray("a\\;b");
        QTest::newRow("comma") << QStringLiteral("a, b") << QByteArray("a\\, b");
        QTest::newRow("backslash") << QStringLiteral("C:\\Teile") << QByteArray("C:\\\\Teile");
        // CR LF counts as one break, not two; LF, CR LF and CR alone each become a backslash and
        // an n.
        QTest::newRow("line breaks") << QStringLiteral("eins\nzwei\r\ndrei\rvier")
                                     << QByteArray("eins\\nzwei\\ndrei\\nvier");
        QTest::newRow("quotes and colon")
            << QStringLiteral("\"Eilt\": 'x'") << QByteArray("\"Eilt\": 'x'");
        // The literal is split after \x01 because a hex escape takes in all hex digits that
        // follow, and the c would become part of it. A tab is dropped like the other control
        // characters.
        QTest::newRow("control characters") << QStringLiteral("a\tb\x01"
                                                              "c\x7F")
                                            << QByteArray("abc");
    }
    void textIsEscaped() {
        QFETCH(QString, text);
        QTEST(calendarText(text), "escaped");
    }

    // A calendar program reads each order's days, name, group, description
    // and colour, whatever the name holds.
    void calendarProgramReadsTheOrders_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Maschine 1") << QStringLiteral("Fräsen");
        QTest::newRow("semicolons")
            << QStringLiteral("Halle; Süd") << QStringLiteral("Bohren; Senken");
        QTest::newRow("commas") << QStringLiteral("Kunde A, B")
                                << QStringLiteral("Teil 1, 2 und 3");
        QTest::newRow("quotes") << QStringLiteral("\"Eilig\"")
                                << QStringLiteral("'Müller' \"GmbH\"");
        QTest::newRow("umlauts") << QStringLiteral("Größen") << QStringLiteral("Prüfung Äußeres ß");
        QTest::newRow("backslash") << QStringLiteral("C:\\") << QStringLiteral("Pfad\\Teil");
        // The name mixes characters of two, three and four octets, so folding is tried on all of
        // them through a real parser. trimmed() takes off the space that the last repeat leaves at
        // the end.
        QTest::newRow("long name, folded")
            << QStringLiteral("Maschine mit einem sehr langen Namen")
            << QStringLiteral("Gehäuseteil für Kühlwasserpumpe, Größe 3; Überprüfung „vor Ort“ 🔧 ")
                   .repeated(3)
                   .trimmed();
        QTest::newRow("no group") << QString() << QStringLiteral("ohne Gruppe");
    }
    void calendarProgramReadsTheOrders() {
        QFETCH(QString, group);
        QFETCH(QString, name);
        PlanTable table;
        // A plain order in front of the tested one shows that special characters do not spill into
        // a neighbour. Row 2 stays empty and must not become an event.
        place(table, 1, QStringLiteral("Maschine 2"), QStringLiteral("davor"), 3, 1, 255);
        place(table, 3, group, name, 10, 12, 8388736);
        const QByteArray calendar = calendarOf(table, m_caption);
        // Only the long name has more than 100 characters, so in the other rows no line at all may
        // be folded, the UID and description lines included.
        QCOMPARE(calendar.contains("\r\n "), name.size() > 100); // the long name is folded

        const QJsonObject parsed = parsedCalendar(calendar);
        QCOMPARE(parsed.value(QStringLiteral("version")).toString(), QStringLiteral("2.0"));
        QVERIFY(!parsed.value(QStringLiteral("prodid")).toString().isEmpty());
        QCOMPARE(parsed.value(QStringLiteral("name")).toString(), QStringLiteral("Halle 2"));
        const QJsonArray events = parsed.value(QStringLiteral("events")).toArray();
        QCOMPARE(events.size(), 2);
        const QJsonObject first = events[0].toObject();
        QCOMPARE(first.value(QStringLiteral("summary")).toString(), QStringLiteral("davor"));
        // Column 3 counted from 1 March is 4 March. The end is exclusive, so a single day ends on
        // the 5th.
        QCOMPARE(first.value(QStringLiteral("dtstart")).toString(), QStringLiteral("2026-03-04"));
        QCOMPARE(first.value(QStringLiteral("dtend")).toString(), QStringLiteral("2026-03-05"));
        QCOMPARE(first.value(QStringLiteral("color")).toString(), QStringLiteral("red"));
        QCOMPARE(first.value(QStringLiteral("description")).toString(),
                 QStringLiteral("Gruppe: Maschine 2\nDauer: 1 Tag"));

        const QJsonObject event = events[1].toObject();
        QCOMPARE(event.value(QStringLiteral("summary")).toString(), name);
        // Column 10 is 11 March; twelve days on from there give the exclusive end, 23 March.
        QCOMPARE(event.value(QStringLiteral("dtstart")).toString(), QStringLiteral("2026-03-11"));
        // The day after the last day, as the label writes it.
        QCOMPARE(event.value(QStringLiteral("dtend")).toString(), QStringLiteral("2026-03-23"));
        QVERIFY(event.value(QStringLiteral("allDay")).toBool());
        // 8388736 is 0x800080: red and blue at 128, green at 0.
        QCOMPARE(event.value(QStringLiteral("color")).toString(), QStringLiteral("purple"));
        QCOMPARE(event.value(QStringLiteral("dtstamp")).toString(),
                 QStringLiteral("2026-03-15T14:05:30+00:00"));
        // Without a group both the category and the description's group line are left out, rather
        // than written empty.
        if (group.isEmpty()) {
            QVERIFY(event.value(QStringLiteral("categories")).isNull());
            QCOMPARE(event.value(QStringLiteral("description")).toString(),
                     QStringLiteral("Dauer: 12 Tage"));
        } else {
            QCOMPARE(event.value(QStringLiteral("categories")).toString(), group);
            QCOMPARE(event.value(QStringLiteral("description")).toString(),
                     QStringLiteral("Gruppe: %1\nDauer: 12 Tage").arg(group));
            // One category, its comma escaped (the parser here splits at any comma).
            const QByteArray unfolded = QByteArray(calendar).replace("\r\n ", "");
            // Checked in the raw text because the parsed value cannot show the escaping. The line
            // breaks on both sides make sure that the group is the whole value of the line.
            QVERIFY(unfolded.contains("\r\nCATEGORIES:" + calendarText(group) + "\r\n"));
        }
        QVERIFY(event.value(QStringLiteral("uid")).toString() !=
                first.value(QStringLiteral("uid")).toString());
    }

    // Progress and due date: in the event's description, and as a to-do
    // beside it (PERCENT-COMPLETE, STATUS, DUE), related to the event, that
    // a calendar parser reads; an order with neither has no to-do.
    void progressAndDueDateAsToDos() {
        PlanTable table;
        place(table, 1, QStringLiteral("M1"), QStringLiteral("Halb"), 3, 4, 255);
        place(table, 2, QStringLiteral("M1"), QStringLiteral("Fertig"), 8, 2, 255);
        place(table, 3, QStringLiteral("M2"), QStringLiteral("Nichts"), 12, 2, 255);
        place(table, 4, QStringLiteral("M2"), QStringLiteral("Früh fällig"), 20, 5, 255);
        // Not const: progress and due dates are set on the list itself, whose order follows the
        // rows. The third order stays untouched, as the one without a to-do.
        QList<PlanOrder> orders = planOrders(table, m_base, m_dates);
        orders[0].progress = 40;
        orders[0].dueDate = QDate(2026, 3, 9);
        orders[1].progress = 100;
        orders[3].dueDate = QDate(2026, 3, 2); // before its first day
        const QByteArray calendar = ordersCalendar(orders, m_caption);
        QCOMPARE(calendar.count("BEGIN:VEVENT"), 4);
        QCOMPARE(calendar.count("BEGIN:VTODO"), 3);

        const QJsonObject parsed = parsedCalendar(calendar);
        const QJsonArray events = parsed.value(QStringLiteral("events")).toArray();
        QCOMPARE(events[0].toObject().value(QStringLiteral("description")).toString(),
                 QStringLiteral("Gruppe: M1\nDauer: 4 Tage\nFertig: 40 %\nLiefertermin: "
                                "09.03.2026"));
        QCOMPARE(events[2].toObject().value(QStringLiteral("description")).toString(),
                 QStringLiteral("Gruppe: M2\nDauer: 2 Tage"));
        const QJsonArray todos = parsed.value(QStringLiteral("todos")).toArray();
        QCOMPARE(todos.size(), 3);
        const QJsonObject half = todos[0].toObject();
        QCOMPARE(half.value(QStringLiteral("summary")).toString(), QStringLiteral("Halb"));
        QCOMPARE(half.value(QStringLiteral("percent")).toInt(), 40);
        // The status follows the progress: 40 gives IN-PROCESS, 100 gives COMPLETED, and an order
        // with only a due date gives NEEDS-ACTION.
        QCOMPARE(half.value(QStringLiteral("status")).toString(), QStringLiteral("IN-PROCESS"));
        QCOMPARE(half.value(QStringLiteral("dtstart")).toString(), QStringLiteral("2026-03-04"));
        QCOMPARE(half.value(QStringLiteral("due")).toString(), QStringLiteral("2026-03-09"));
        // The to-do points to its event by UID but needs one of its own, since a calendar program
        // tells entries apart by it.
        QCOMPARE(half.value(QStringLiteral("related")).toString(),
                 events[0].toObject().value(QStringLiteral("uid")).toString());
        QVERIFY(half.value(QStringLiteral("uid")).toString() !=
                half.value(QStringLiteral("related")).toString());
        const QJsonObject done = todos[1].toObject();
        QCOMPARE(done.value(QStringLiteral("percent")).toInt(), 100);
        QCOMPARE(done.value(QStringLiteral("status")).toString(), QStringLiteral("COMPLETED"));
        // Without a due date: the day after the last day.
        QCOMPARE(done.value(QStringLiteral("due")).toString(), QStringLiteral("2026-03-11"));
        const QJsonObject early = todos[2].toObject();
        QCOMPARE(early.value(QStringLiteral("status")).toString(), QStringLiteral("NEEDS-ACTION"));
        QCOMPARE(early.value(QStringLiteral("due")).toString(), QStringLiteral("2026-03-02"));
        // The order starts on 21 March but is due on the 2nd. iCalendar does not let a to-do be
        // due before it starts, so the start is left out and the due date kept.
        QVERIFY(early.value(QStringLiteral("dtstart")).isNull());
    }

    // An order keeps its UID when it is exported again, moved to other days
    // or another row, or given another colour; duplicates of a group and
    // name keep theirs apart by their days.
    void uidsStayWithTheirOrders() {
        PlanTable before;
        place(before, 1, QStringLiteral("M1"), QStringLiteral("Fräsen"), 10, 5, 255);
        place(before, 2, QStringLiteral("M1"), QStringLiteral("Fräsen"), 40, 5, 255);
        place(before, 3, QStringLiteral("M2"), QStringLiteral("Bohren"), 20, 3, 32768);
        const QStringList ids =
            orderEventIds(planOrders(before, m_base, m_dates), m_caption.planName);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 3);
        // Each UID also has to be a well-formed UUID, not just a unique text.
        for (const QString& id : ids)
            QVERIFY2(!QUuid::fromString(id).isNull(), qPrintable(id));
        // Two exports must match byte for byte, so neither a random UID nor the current time may
        // get in; the time stamp comes from the caption.
        QCOMPARE(calendarOf(before, m_caption), calendarOf(before, m_caption));

        // Bohren to the top row and other days, the first Fräsen later (still
        // before the second) and red to blue.
        PlanTable after;
        place(after, 1, QStringLiteral("M2"), QStringLiteral("Bohren"), 60, 8, 32768);
        place(after, 4, QStringLiteral("M1"), QStringLiteral("Fräsen"), 25, 2, 16711680);
        place(after, 5, QStringLiteral("M1"), QStringLiteral("Fräsen"), 40, 5, 255);
        const QStringList moved =
            orderEventIds(planOrders(after, m_base, m_dates), m_caption.planName);
        // The rows are now Bohren, first Fräsen, second Fräsen, hence the changed indexes. The
        // first Fräsen moved from column 10 to 25 and keeps its UID because it still comes before
        // its twin at column 40: what counts is the sequence of the duplicates, not the date.
        QCOMPARE(moved[0], ids[2]);
        QCOMPARE(moved[1], ids[0]);
        QCOMPARE(moved[2], ids[1]);

        // A new name or another plan makes new UIDs.
        PlanTable renamed;
        // Days, length and colour are those of Bohren in the first table, so only the new name can
        // change the UID. The second check keeps the table and changes only the plan name.
        place(renamed, 1, QStringLiteral("M2"), QStringLiteral("Bohren neu"), 20, 3, 32768);
        QVERIFY(orderEventIds(planOrders(renamed, m_base, m_dates), m_caption.planName)[0] !=
                ids[2]);
        QVERIFY(orderEventIds(planOrders(before, m_base, m_dates), QStringLiteral("Plan"))[2] !=
                ids[2]);
    }

    // The 16 colours by their CSS names; any other code by the nearest one.
    void coloursAreCssNames_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        // Has to follow the sequence of orderColors(), because the loop pairs the two by index; a
        // colour added there needs its name here at the same place.
        const QStringList names{
            QStringLiteral("black"), QStringLiteral("maroon"),  QStringLiteral("green"),
            QStringLiteral("olive"), QStringLiteral("navy"),    QStringLiteral("purple"),
            QStringLiteral("teal"),  QStringLiteral("gray"),    QStringLiteral("silver"),
            QStringLiteral("red"),   QStringLiteral("lime"),    QStringLiteral("yellow"),
            QStringLiteral("blue"),  QStringLiteral("fuchsia"), QStringLiteral("aqua"),
            QStringLiteral("white")};
        for (size_t i = 0; i < orderColors().size(); ++i)
            QTest::newRow(orderColors()[i].identifier)
                << int(orderColors()[i].code()) << names[int(i)];
        // A code holds red in its lowest byte, then green, then blue. This one is red 250 and
        // green 10, only a little off pure red.
        QTest::newRow("almost red") << (250 | 10 << 8) << QStringLiteral("red");
        QTest::newRow("dark grey") << (100 | 100 << 8 | 110 << 16) << QStringLiteral("gray");
        // Green 165 is 90 away from yellow's 255 but 165 away from red's 0, so yellow is nearer.
        QTest::newRow("orange") << (255 | 165 << 8) << QStringLiteral("yellow");
        // Only the lower three bytes are colour; the 2 in the top byte must not change the result.
        QTest::newRow("high byte set") << int(0x02000000 | 0xFF0000) << QStringLiteral("blue");
    }
    void coloursAreCssNames() {
        QFETCH(int, code);
        QTEST(cssColorName(code), "name");
    }

    // An order of no days is no event; the others stay.
    void ordersWithoutDaysAreLeftOut() {
        PlanTable table;
        // The order of no days stands in the first row, so the check also covers that leaving it
        // out does not lose the order after it.
        table.setCell(0, 1, "M1|null (05.03.2026 - 05.03.2026)");
        place(table, 2, QStringLiteral("M1"), QStringLiteral("eins"), 5, 1, 0);
        const QByteArray calendar = calendarOf(table, m_caption);
        QCOMPARE(calendar.count("BEGIN:VEVENT"), 1);
        QVERIFY(calendar.contains("SUMMARY:eins\r\n"));
        QVERIFY(calendar.contains("COLOR:black\r\n"));
        QVERIFY(calendar.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
        QVERIFY(calendar.endsWith("END:VCALENDAR\r\n"));
    }
};

// Nothing here draws, so the test runs with a QCoreApplication and needs no display; QProcess
// works with that too.
QTEST_GUILESS_MAIN(TestOrderCalendar)
#include "tst_ordercalendar.moc"
