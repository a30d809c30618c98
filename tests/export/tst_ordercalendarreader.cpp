// Reading orders from calendar files: what is taken from each event, every
// fault with its line, and files written by other programs (python3-icalendar,
// a Thunderbird export). Runs with TZ=Europe/Berlin.
#include "ordercalendarreader.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;

namespace {

// Bytes as text, a byte-order mark at their start kept (QString::fromUtf8
// would drop it).
QString text(const QByteArray& bytes) {
    // Decoding with QString::fromUtf8 here would hide a mark that the reader left at the start of
    // a name or group, and the row on byte-order marks below would pass without testing anything.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

// An event's order in one line: group|name|first day (ISO)|duration|colour code,
// with "*" after the group or the colour when the event named them.
QString described(const CalendarEvent& event) {
    const PlanOrder& order = event.order;
    // The first arg call fills %1 to %4 together; the later calls take the lowest numbers still
    // open, %5 and then %6 and %7, so their order matters. An event of group M1 with five days in
    // red reads M1*|Fräsen|2027-03-01|5|255*. Without the stars, a colour that was named and one
    // that was left out could both read 0.
    return QStringLiteral("%1%2|%3|%4|%5|%6%7")
        .arg(text(order.group), event.hasGroup ? QStringLiteral("*") : QString(), text(order.name),
             order.firstDay.toString(Qt::ISODate))
        .arg(order.duration)
        .arg(QString::fromUtf8(order.colorCode), event.hasColor ? QStringLiteral("*") : QString());
}

// Keeps the order of reading.events, so one comparison of lists checks the number of events, their
// order and their fields together.
QStringList described(const OrderCalendarReading& reading) {
    QStringList lines;
    for (const CalendarEvent& event : reading.events)
        lines << described(event);
    return lines;
}

// A calendar of the given event lines, CR LF.
QByteArray calendar(const QList<QByteArray>& eventLines) {
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\n";
    // An element may itself hold several lines, as those from vevent do; it brings no line end of
    // its own, because this loop adds it.
    for (const QByteArray& line : eventLines)
        text += line + "\r\n";
    return text + "END:VCALENDAR\r\n";
}

// Puts the line break before each property and none after END:VEVENT, since calendar adds that
// one. An event of n properties thus takes n + 2 lines, which is how the line numbers of later
// events are counted.
QByteArray vevent(const QList<QByteArray>& properties) {
    QByteArray text = "BEGIN:VEVENT";
    for (const QByteArray& property : properties)
        text += "\r\n" + property;
    return text + "\r\nEND:VEVENT";
}

// A file that cannot be opened gives an empty array and no message here; the caller has to notice
// it from the reading.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The table tests go through readOrderCalendar with bytes built in memory; the last three tests
// use files on disk. Successful readings are compared in the one-line form of described, refused
// ones by their full list of messages.
class TestOrderCalendarReader : public QObject {
    Q_OBJECT

private slots:
    // The row with a UTC time expects the next day, which holds only in a zone ahead of UTC. When
    // this check fails, Qt Test runs none of the tests, so a wrong zone shows up as such and not
    // as a wrong date further down.
    void initTestCase() { QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin")); }

    // The column names and types have to match the QFETCH calls in taken, which look them up at
    // run time.
    void taken_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("orders");
        // DTEND is the first day after the event: from 1 March up to, but not including, 6 March
        // makes 5 days.
        QTest::newRow("all-day, as Korvelund writes it")
            << calendar(
                   {vevent({"UID:x", "DTSTART;VALUE=DATE:20270301", "DTEND;VALUE=DATE:20270306",
                            "SUMMARY:Fräsen", "CATEGORIES:M1", "COLOR:red"})})
            << QStringList{QStringLiteral("M1*|Fräsen|2027-03-01|5|255*")};
        // Without DTEND or DURATION an all-day event lasts one day. The 0 without a star means
        // that the event named no colour.
        QTest::newRow("one day without an end")
            << calendar({vevent({"DTSTART;VALUE=DATE:20270301", "SUMMARY:Prüfen"})})
            << QStringList{QStringLiteral("|Prüfen|2027-03-01|1|0")};
        // The difference of the two dates is 0 here, yet the order gets 1 day and no fault.
        QTest::newRow("an end on the start day is one day")
            << calendar({vevent(
                   {"DTSTART;VALUE=DATE:20270301", "DTEND;VALUE=DATE:20270301", "SUMMARY:a"})})
            << QStringList{QStringLiteral("|a|2027-03-01|1|0")};
        // Two weeks of seven days, so 14.
        QTest::newRow("a duration in weeks")
            << calendar({vevent({"DTSTART;VALUE=DATE:20270301", "DURATION:P2W", "SUMMARY:a"})})
            << QStringList{QStringLiteral("|a|2027-03-01|14|0")};
        // A timed event counts the calendar days it touches, not its hours: four hours on one day
        // are 1 day.
        QTest::newRow("timed, within a day")
            << calendar({vevent({"DTSTART:20270301T080000", "DTEND:20270301T120000", "SUMMARY:a"})})
            << QStringList{QStringLiteral("|a|2027-03-01|1|0")};
        // The event touches 1, 2 and 3 March on New York's clock, so 3 days. Converted to Berlin,
        // six hours ahead, it would run from 04:00 on 2 March to 07:00 on 3 March and give 2 days
        // with another first day.
        QTest::newRow("timed over three days, TZID on its own clock")
            << calendar({vevent({"DTSTART;TZID=America/New_York:20270301T220000",
                                 "DTEND;TZID=America/New_York:20270303T010000", "SUMMARY:a"})})
            << QStringList{QStringLiteral("|a|2027-03-01|3|0")};
        // An end at 00:00 on 3 March does not touch that day, which leaves 1 and 2 March.
        QTest::newRow("timed, ending at midnight")
            << calendar({vevent({"DTSTART:20270301T080000", "DTEND:20270303T000000", "SUMMARY:a"})})
            << QStringList{QStringLiteral("|a|2027-03-01|2|0")};
        // 23:30 UTC on 1 March is 00:30 on 2 March in Berlin, and the hour ends at 01:30 on that
        // same day. Unlike a time with a TZID, a UTC time is converted to the local zone before
        // its day is taken.
        QTest::newRow("UTC late in the evening is the next day in Berlin")
            << calendar({vevent({"DTSTART:20270301T233000Z", "DURATION:PT1H", "SUMMARY:a"})})
            << QStringList{QStringLiteral("|a|2027-03-02|1|0")};
        QTest::newRow("a timed event without an end")
            << calendar({vevent({"DTSTART:20270301T080000", "SUMMARY:a"})})
            << QStringList{QStringLiteral("|a|2027-03-01|1|0")};
        // A line break followed by one space or tab is removed before the text is unescaped: "gr",
        // "ü" and "n" join to "grün", and the two backslashes after it stand for one. The calendar
        // also has no VERSION or PRODID and is still accepted.
        QTest::newRow("folded, escaped, LF line ends")
            << QByteArray("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;VALUE=DATE:20270301\n"
                          "SUMMARY:Teil 1\\, Los 2\\; gr\n \xC3\xBC\n\tn\\\\\nEND:VEVENT\n"
                          "END:VCALENDAR\n")
            << QStringList{QStringLiteral("|Teil 1, Los 2; grün\\|2027-03-01|1|0")};
        // The value starts at the first colon outside quotes, so the colon and semicolon in X-NOTE
        // do not end the parameters. The escaped comma belongs to the category, the plain one
        // separates it from "Kunde"; that one and the second CATEGORIES line are ignored.
        QTest::newRow("the first of several categories, a quoted parameter")
            << calendar({vevent({"DTSTART;VALUE=DATE:20270301", "SUMMARY:a",
                                 "CATEGORIES;X-NOTE=\"a:b;c\":Halle 2\\, links,Kunde",
                                 "CATEGORIES:später"})})
            << QStringList{QStringLiteral("Halle 2, links*|a|2027-03-01|1|0")};
        // An unknown colour name is no fault: the order gets 0 and no star, just like the third
        // event, which has no COLOR. NAVY is matched whatever its case; its code counts blue in
        // steps of 65536, so 128 × 65536 = 8388608.
        QTest::newRow("a colour outside the 16, in capitals, none")
            << calendar({vevent({"DTSTART;VALUE=DATE:20270301", "SUMMARY:a", "COLOR:orange"}),
                         vevent({"DTSTART;VALUE=DATE:20270302", "SUMMARY:b", "COLOR:NAVY"}),
                         vevent({"DTSTART;VALUE=DATE:20270303", "SUMMARY:c"})})
            << QStringList{QStringLiteral("|a|2027-03-01|1|0"),
                           QStringLiteral("|b|2027-03-02|1|8388608*"),
                           QStringLiteral("|c|2027-03-03|1|0")};
        // The mark is skipped before the first line is compared with BEGIN:VCALENDAR. A missing
        // SUMMARY gives the name "?" instead of a fault.
        QTest::newRow("no summary is ?, a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + calendar({vevent({"DTSTART;VALUE=DATE:20270301"})})
            << QStringList{QStringLiteral("|?|2027-03-01|1|0")};
        // Invisible, and lost by any later decoding: an export would not give them back.
        QTest::newRow("byte-order marks at the start of the name and the group dropped")
            << calendar({vevent({"DTSTART;VALUE=DATE:20270301",
                                 "SUMMARY:\xEF\xBB\xBF \xEF\xBB\xBF"
                                 "Fr\xC3\xA4sen",
                                 "CATEGORIES:\xEF\xBB\xBFM1"})})
            << QStringList{QStringLiteral("M1*|Fräsen|2027-03-01|1|0")};
        // The alarm's SUMMARY stands before the event's own, so a reader that took the first one
        // it met inside BEGIN:VEVENT would return the reminder's text.
        QTest::newRow("cancelled, to-dos and the alarm's summary left out")
            << calendar(
                   {vevent({"DTSTART;VALUE=DATE:20270301", "SUMMARY:ab", "STATUS:CANCELLED"}),
                    "BEGIN:VTODO\r\nSUMMARY:todo\r\nDTSTART;VALUE=DATE:20270301\r\nEND:VTODO",
                    vevent({"DTSTART;VALUE=DATE:20270302", "BEGIN:VALARM", "SUMMARY:Erinnerung (x)",
                            "TRIGGER:-PT15M", "END:VALARM", "SUMMARY:b"})})
            << QStringList{QStringLiteral("|b|2027-03-02|1|0")};
    }
    void taken() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, orders);
        const OrderCalendarReading reading = readOrderCalendar(file);
        // Checked before the orders so that a refused file reports its faults and not just an
        // empty list.
        QVERIFY2(reading.ok(), qPrintable(reading.faults.join(u'\n')));
        QCOMPARE(described(reading), orders);
    }

    // Every fault names its line; with any fault, no event is taken.
    void refused_data() {
        // A fault about one place starts with its line; one about the whole file, such as having
        // no events or being cut short, carries none.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("faults");
        const QByteArray good = vevent({"DTSTART;VALUE=DATE:20270301", "SUMMARY:gut"});
        QTest::newRow("a spreadsheet")
            << QByteArray("Gruppe;Auftrag\r\nM1;a\r\n")
            << QStringList{QStringLiteral("Zeile 1: Die Datei ist kein iCalendar-Kalender (sie "
                                          "beginnt nicht mit BEGIN:VCALENDAR).")};
        QTest::newRow("no event") << calendar({})
                                  << QStringList{
                                         QStringLiteral("Die Datei enthält keine Termine.")};
        QTest::newRow("a control character")
            << calendar({vevent({"DTSTART;VALUE=DATE:20270301", "SUMMARY:a\x7F"})})
            << QStringList{QStringLiteral("Zeile 6: Der Name (SUMMARY) darf keinen Zeilenumbruch "
                                          "und kein Steuerzeichen enthalten: „a\x7F“.")};
        // Cancelled events are left out before the reader looks for any, so this file gets the
        // same message as an empty calendar.
        QTest::newRow("cancelled events only")
            << calendar({vevent({"DTSTART;VALUE=DATE:20270301", "STATUS:CANCELLED"})})
            << QStringList{QStringLiteral("Die Datei enthält keine Termine.")};
        // The event inside is complete, but without END:VCALENDAR the whole file is refused.
        QTest::newRow("cut short")
            << QByteArray("BEGIN:VCALENDAR\r\n") + good + "\r\n"
            << QStringList{QStringLiteral("Die Datei endet, bevor END:VCALENDAR den Kalender "
                                          "schließt; sie ist wohl abgeschnitten.")};
        // The length is given because the text holds zero bytes, at the first of which the
        // constructor would otherwise stop. The literal is split after \xFE since the B would be
        // taken as another hex digit of that escape.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE"
                                              "B\0E\0",
                                              6)
                                << QStringList{QStringLiteral(
                                       "Zeile 1: Die Datei ist in UTF-16 gespeichert; "
                                       "erwartet wird ein Kalender in UTF-8.")};
        QTest::newRow("no start, a bad end, a repeat")
            << calendar({good, vevent({"SUMMARY:ohne"}),
                         vevent({"DTSTART;VALUE=DATE:20270301", "DTEND:20270302T100000",
                                 "SUMMARY:gemischt"}),
                         vevent({"DTSTART;VALUE=DATE:20270301", "SUMMARY:wöchentlich",
                                 "RRULE:FREQ=WEEKLY"})})
            << QStringList{
                   QStringLiteral("Zeile 8: Der Termin „ohne“ hat keinen Beginn (DTSTART)."),
                   QStringLiteral("Zeile 13: „20270302T100000“ ist kein gültiges Ende (DTEND) "
                                  "des Termins „gemischt“."),
                   QStringLiteral("Zeile 19: Der Termin „wöchentlich“ wiederholt sich (RRULE); "
                                  "eingelesen werden nur einzelne Termine.")};
        QTest::newRow("what a label cannot hold")
            << calendar(
                   {vevent({"DTSTART;VALUE=DATE:20270301", "SUMMARY:a|b", "CATEGORIES:Halle (2)"}),
                    vevent({"DTSTART;VALUE=DATE:20270301", "SUMMARY:zwei\\nZeilen"})})
            << QStringList{
                   QStringLiteral("Zeile 6: Der Name (SUMMARY) darf kein „|“ enthalten: „a|b“."),
                   QStringLiteral("Zeile 7: Die Gruppe (CATEGORIES) darf kein „(“ enthalten: "
                                  "„Halle (2)“."),
                   QStringLiteral("Zeile 7: Die Gruppe (CATEGORIES) darf kein „)“ enthalten: "
                                  "„Halle (2)“."),
                   QStringLiteral("Zeile 11: Der Name (SUMMARY) darf keinen Zeilenumbruch und "
                                  "kein Steuerzeichen enthalten: „zwei Zeilen“.")};
        QTest::newRow("too long, ends before it begins, a bad duration")
            << calendar(
                   {vevent({"DTSTART;VALUE=DATE:20270301", "DTEND;VALUE=DATE:20300301",
                            "SUMMARY:lang"}),
                    vevent(
                        {"DTSTART:20270301T100000", "DTEND:20270301T090000", "SUMMARY:rückwärts"}),
                    vevent({"DTSTART;VALUE=DATE:20270301", "DURATION:3 Tage", "SUMMARY:falsch"})})
            << QStringList{
                   QStringLiteral("Zeile 5: Der Termin „lang“ dauert 1096 Tage; ein Auftrag "
                                  "dauert höchstens 999 Tage."),
                   QStringLiteral("Zeile 11: Der Termin „rückwärts“ endet vor seinem Beginn."),
                   QStringLiteral("Zeile 16: „3 Tage“ ist keine gültige Dauer (DURATION) des "
                                  "Termins „falsch“.")};
        QTest::newRow("an END that closes nothing open")
            << calendar({good, "END:VTODO"})
            << QStringList{QStringLiteral("Zeile 8: END:VTODO schließt nichts, was offen ist.")};
    }
    void refused() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, faults);
        const OrderCalendarReading reading = readOrderCalendar(file);
        // The whole list is compared, so an extra fault, a missing one or another order fails too.
        QCOMPARE(reading.faults, faults);
        QVERIFY(reading.events.isEmpty());
    }

    void unreadableFiles() {
        QTemporaryDir folder;
        const OrderCalendarReading missing =
            readOrderCalendarFile(folder.filePath(QStringLiteral("fehlt.ics")));
        QCOMPARE(missing.faults,
                 QStringList{QStringLiteral("Die Datei %1 ist nicht lesbar: sie existiert nicht.")
                                 .arg(folder.filePath(QStringLiteral("fehlt.ics")))});
        const OrderCalendarReading aFolder = readOrderCalendarFile(folder.path());
        // Has to come before first() below, which may not be called on an empty list.
        QCOMPARE(aFolder.faults.size(), 1);
        QVERIFY2(aFolder.faults.first().contains(QStringLiteral("ist nicht lesbar")),
                 qPrintable(aFolder.faults.first()));
    }

    // A calendar as Thunderbird exports it: time zones, a timed event over
    // days with an alarm, escaped text over folded lines, a cancelled event
    // and a to-do.
    void thunderbirdExport() {
        // KORVELUND_CALENDARS must be defined as a string literal by the build, as the compiler
        // joins it to the file name.
        const OrderCalendarReading reading =
            readOrderCalendarFile(QStringLiteral(KORVELUND_CALENDARS "/thunderbird.ics"));
        QVERIFY2(reading.ok(), qPrintable(reading.faults.join(u'\n')));
        // The extra brackets around the list keep the macro from taking its commas as separators
        // of arguments; the list in pythonIcalendarFile needs them as well.
        QCOMPARE(
            described(reading),
            (QStringList{QStringLiteral("Maschine 1*|Wartung Fräse|2027-01-04|5|0"),
                         QStringLiteral("Montage*|Abnahme Kunde Müller, Halle 2|2027-01-11|3|0"),
                         QStringLiteral("|Lackieren bis Mitternacht|2027-01-18|2|0")}));
        // The uid and the line are not part of the described text and are checked apart. The
        // indexes are valid because the comparison above has already fixed three events.
        QCOMPARE(reading.events[0].uid, QStringLiteral("5f1c2a3e-8d4b-4c1a-9e2f-0a1b2c3d4e5f"));
        QCOMPARE(reading.events[1].line, 34);
    }

    // A calendar written by Debian's python3-icalendar.
    void pythonIcalendarFile() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("python.ics"));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(KORVELUND_CALENDARS "/../writecalendar.py"), path});
        // Waits up to 60 seconds. A missing interpreter, a hanging script and a non-zero exit code
        // all stop the test here, with the script's error output in the message.
        QVERIFY2(python.waitForFinished(60000) && python.exitCode() == 0,
                 qPrintable(QStringLiteral("python3-icalendar failed (scripts/install-deps.sh "
                                           "--for test installs it): ") +
                            QString::fromUtf8(python.readAllStandardError())));
        const OrderCalendarReading reading = readOrderCalendar(fileBytes(path));
        QVERIFY2(reading.ok(), qPrintable(reading.faults.join(u'\n')));
        // The second name is 132 characters long, well past the 75 octets after which iCalendar
        // lines are to be folded, so it tests unfolding on lines that another program has written.
        QCOMPARE(described(reading),
                 (QStringList{QStringLiteral("Maschine 1*|Fräsen; Teil 1, Los 2|2027-03-01|5|255*"),
                              QStringLiteral("|Nachtschicht") +
                                  QStringLiteral(" sehr lang").repeated(12) +
                                  QStringLiteral("|2027-03-08|2|0"),
                              QStringLiteral("Halle 2*|Montage|2027-03-15|3|8421376*")}));
        QCOMPARE(reading.events[2].uid, QStringLiteral("py-3"));
    }
};

// Without a GUI the test needs no display, but it still gets the application object of Qt Core.
QTEST_GUILESS_MAIN(TestOrderCalendarReader)
#include "tst_ordercalendarreader.moc"
