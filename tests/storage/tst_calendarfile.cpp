// KALENDER.INI: its text, its round trip, its damaged forms and the care
// taken with it on disk.
#include "calendarfile.h"
#include "calendartext.h"
#include "testfiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace korvelund;
using namespace korvelund::test;

// Checks how calendar settings reach KALENDER.INI and come back from it. Settings go through a
// CalendarFile's save into a temporary folder, the bytes there are compared, and load turns them
// back into settings with a problem text and the path of a kept copy. Tables of hand-made and
// damaged files feed the same load. A CalendarFile remembers what it last read or wrote, so it
// matters whether a test goes on with the same object, as a running program does, or makes a new
// one, as a fresh start does. The metatype declaration lets whole settings be a column of those
// tables.
Q_DECLARE_METATYPE(korvelund::CalendarSettings)

namespace {

// The closures are picked for what a line could stumble over: a range across the turn of the year,
// a single day, a text holding the "=" and ";" that mean something elsewhere in the file, and an
// empty text. The May day stands after August on purpose, so a writer or reader that sorted by
// date would fail the tests that use this.
CalendarSettings saxony() {
    CalendarSettings settings;
    settings.state = FederalState::SN;
    settings.closures = {
        {QDate(2026, 12, 24), QDate(2027, 1, 1), QStringLiteral("Betriebsruhe")},
        {QDate(2027, 3, 15), QDate(2027, 3, 15), QStringLiteral("Inventur")},
        {QDate(2027, 8, 2), QDate(2027, 8, 13), QStringLiteral("Öfen: Wartung = 2 Wochen; danach")},
        {QDate(2027, 5, 7), QDate(2027, 5, 7), QString()},
    };
    return settings;
}

// Two machines beside Saxony's calendar: a press running two orders at
// once, a saw running three with a downtime of its group's own.
CalendarSettings withMachines() {
    CalendarSettings settings = saxony();
    MachineSettings press;
    press.group = QStringLiteral("Presse");
    press.capacity = 2;
    settings.setMachine(press);
    MachineSettings saw;
    saw.group = QStringLiteral("Säge alt");
    saw.capacity = 3;
    settings.setMachine(saw);
    // The fourth member ties the closure to one group, spelled just as the saw's group is. It is
    // appended last although its January dates are earlier than most of the others, and
    // machinesWrittenBytes relies on that place.
    settings.closures.append({QDate(2027, 1, 4), QDate(2027, 1, 8), QStringLiteral("Wartung"),
                              QStringLiteral("Säge alt")});
    return settings;
}

// Anchored at both ends because filter() would otherwise accept a match anywhere in a name.
// "KALENDER.INI.bak-12345678-123456" counts, "KALENDER.INI" itself does not, nor does a name with
// anything after the last six digits.
const QRegularExpression BackupName(QStringLiteral("\\AKALENDER\\.INI\\.bak-\\d{8}-\\d{6}\\z"));

// Gives bare names, not paths, so callers join them with the folder before reading a copy or
// comparing it with keptCopy.
QStringList backupsIn(const QString& folder) {
    return entriesOf(folder).filter(BackupName);
}

} // namespace

class TestCalendarFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }
    // Takes the name from CalendarFile, while BackupName spells it out: a change of the file's
    // name has to be made in both.
    QString calendarPath() const { return m_dir->filePath(CalendarFile::fileName()); }

private slots:
    // QTest calls this before each test function and again before each row of its table, so no row
    // sees the files of the one before. Replacing the pointer also destroys the previous
    // QTemporaryDir, which removes its folder from disk.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // The file as the program writes it, byte for byte.
    void writtenBytes() {
        CalendarFile file(folder());
        QVERIFY(file.save(saxony()).saved());
        // Some literals are broken in mid-word because a hex escape takes in every hex digit that
        // follows: "\x96fen" would swallow the f and the e. The last entry keeps its "=" though
        // its text is empty, since a line without one is refused on reading (see the row "no text"
        // in damagedForms_data).
        QCOMPARE(readBytes(calendarPath()),
                 QByteArray("; Korvelund: Feiertage und Betriebsruhe des Plans.\n"
                            "; Bundesland: BW, BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, "
                            "ST, SH, TH\n"
                            ";   oder none (nur die bundesweiten Feiertage).\n"
                            "; Arbeitstage: die Wochentage, an denen gearbeitet wird, z. B. "
                            "Mo,Di,Mi,Do,Fr,Sa;\n"
                            ";   ohne den Eintrag Montag bis Freitag.\n"
                            "; DauerInArbeitstagen: ja, wenn ein Auftrag seine Arbeitstage "
                            "beh\xc3\xa4lt; ohne: nein.\n"
                            "; Betriebsruhe: erster Tag..letzter Tag=Text, ein einzelner Tag "
                            "ohne \"..\",\n"
                            ";   Daten als JJJJ-MM-TT; mit \"Gruppe|\" davor nur f\xc3\xbcr die "
                            "Auftr\xc3\xa4ge der Gruppe\n"
                            ";   (Stillstand einer Maschine).\n"
                            "[Kalender]\n"
                            "Bundesland=SN\n"
                            "\n"
                            "[Betriebsruhe]\n"
                            "2026-12-24..2027-01-01=Betriebsruhe\n"
                            "2027-03-15=Inventur\n"
                            "2027-08-02..2027-08-13=\xc3\x96"
                            "fen: Wartung = 2 Wochen; danach\n"
                            "2027-05-07=\n"));
    }

    // The weekdays, the working-day durations and a downtime: written only
    // where they differ from the defaults, after the state and among the
    // closures in their order.
    void writtenBytesOfAWorkshopWithShifts() {
        CalendarSettings settings = saxony();
        // Put at index 1, between the December and the March closure, to show that a downtime is
        // written at its place in the list and not gathered with others at the end.
        settings.closures.insert(1, {QDate(2027, 3, 10), QDate(2027, 3, 12),
                                     QStringLiteral("Wartung"), QStringLiteral("Presse 2")});
        // Bit 0 is Monday, so bit 5 adds Saturday and the entry below ends in "Sa"; bit 6 is
        // Sunday.
        settings.workingWeekdays = CalendarSettings::MondayToFriday | (1 << 5);
        settings.durationInWorkingDays = true;
        const QByteArray content = calendarFileContent(settings);
        // Skips the explaining header, which writtenBytes compares already. The newline in the
        // search text makes sure it is the section's own line that is found.
        const qsizetype entries = content.indexOf("[Kalender]\n");
        QCOMPARE(content.mid(entries), QByteArray("[Kalender]\n"
                                                  "Bundesland=SN\n"
                                                  "Arbeitstage=Mo,Di,Mi,Do,Fr,Sa\n"
                                                  "DauerInArbeitstagen=ja\n"
                                                  "\n"
                                                  "[Betriebsruhe]\n"
                                                  "2026-12-24..2027-01-01=Betriebsruhe\n"
                                                  "Presse 2|2027-03-10..2027-03-12=Wartung\n"
                                                  "2027-03-15=Inventur\n"
                                                  "2027-08-02..2027-08-13=\xc3\x96"
                                                  "fen: Wartung = 2 Wochen; danach\n"
                                                  "2027-05-07=\n"));
        // The "=" belongs to the search: the header names both entries too, but with a colon after
        // them, so a search for the bare names would find them in any file.
        QCOMPARE(calendarFileContent(CalendarSettings()).contains("Arbeitstage="), false);
        QCOMPARE(calendarFileContent(CalendarSettings()).contains("DauerInArbeitstagen="), false);
    }

    void roundTrip_data() {
        QTest::addColumn<CalendarSettings>("settings");
        QTest::newRow("default") << CalendarSettings();
        QTest::newRow("Saxony with closures") << saxony();
        CalendarSettings many;
        many.state = FederalState::TH;
        // Each period lasts four days and starts one day after the one before: 1 to 4 January,
        // then 2 to 5 January, and so on. Overlapping periods must therefore come back as they
        // are, neither merged nor refused.
        for (int i = 0; i < CalendarSettings::MaxClosures; ++i)
            many.closures.append({QDate(2026, 1, 1).addDays(i), QDate(2026, 1, 1).addDays(i + 3),
                                  QStringLiteral("Zeitraum %1").arg(i)});
        QTest::newRow("as many closures as allowed") << many;
        CalendarSettings longText;
        // "ß" takes two bytes in UTF-8, so a text of 100 characters fills 200 bytes in the file. A
        // limit counted in bytes would cut it and fail the comparison.
        longText.closures.append({QDate(2026, 2, 1), QDate(2026, 2, 2),
                                  QString(CalendarSettings::MaxClosureTextLength, u'ß')});
        QTest::newRow("the longest text") << longText;
        CalendarSettings shifts = saxony();
        // All days but Sunday, the same six days that writtenBytesOfAWorkshopWithShifts builds by
        // adding Saturday.
        shifts.workingWeekdays = CalendarSettings::AllWeekdays & ~(1 << 6);
        shifts.durationInWorkingDays = true;
        shifts.closures.append({QDate(2027, 3, 10), QDate(2027, 3, 10), QStringLiteral("Wartung"),
                                QStringLiteral("Presse")});
        // Separators inside both names: the line reads "Ofen 2; Halle
        // [Süd]|2027-04-01..2027-04-09=a=b|c". The group has to end at the first "|" and the text
        // to begin at the first "=" after the days; the semicolon and the brackets must not turn
        // the line into a comment or a section.
        shifts.closures.append({QDate(2027, 4, 1), QDate(2027, 4, 9), QStringLiteral("a=b|c"),
                                QStringLiteral("Ofen 2; Halle [Süd]")});
        // A closure of the whole workshop whose text looks like a downtime: "2027-04-12=Inventur |
        // 2027-04-13=Lager". Splitting at the "|" without looking at what stands before it would
        // give a group called "2027-04-12=Inventur" closed on the 13th.
        shifts.closures.append({QDate(2027, 4, 12), QDate(2027, 4, 12),
                                QStringLiteral("Inventur | 2027-04-13=Lager")});
        QTest::newRow("shifts, working days and downtimes") << shifts;
        CalendarSettings sundaysOnly;
        sundaysOnly.workingWeekdays = 1 << 6;
        QTest::newRow("Sundays only") << sundaysOnly;
        QTest::newRow("machines") << withMachines();
        // One row for each state the program lists, named by its code, so a state added to that
        // list is tested without a change here.
        for (FederalState state : allFederalStates()) {
            CalendarSettings one;
            one.state = state;
            QTest::addRow("state %s", qPrintable(federalStateCode(state))) << one;
        }
    }
    void roundTrip() {
        QFETCH(CalendarSettings, settings);
        CalendarFile writer(folder());
        const CalendarSave saved = writer.save(settings);
        QVERIFY2(saved.saved(), qPrintable(saved.error));
        // Nothing was there to be kept aside, so a first save has nothing to tell the user.
        QVERIFY(saved.notice.isEmpty());
        const QByteArray bytes = readBytes(calendarPath());

        // A second object, so that the settings compared below come from the disk and not from
        // anything the writer still holds.
        CalendarFile reader(folder());
        const CalendarLoad loaded = reader.load();
        QVERIFY2(loaded.complete(), qPrintable(loaded.problem));
        QCOMPARE(loaded.settings, settings);
        // Stable: what was read is written again byte for byte.
        QVERIFY(reader.save(loaded.settings).saved());
        QCOMPARE(readBytes(calendarPath()), bytes);
        // The folder holds the calendar alone after two saves: no temporary file is left over, and
        // saving over a file this object has just read makes no backup.
        QCOMPARE(entriesOf(folder()), QStringList{CalendarFile::fileName()});
    }

    // The machines' capacities in a section of their own after the
    // closures, their downtimes among the closures; a plan without machines
    // keeps the file it had (see writtenBytes).
    void machinesWrittenBytes() {
        CalendarFile file(folder());
        QVERIFY(file.save(withMachines()).saved());
        // The tail starts at the last of Saxony's own closures, so the check covers the order as
        // well: the saw's downtime of January follows the day in May because it was appended
        // later. Ending the comparison at the file's end also shows that nothing comes after the
        // capacities.
        QVERIFY(readBytes(calendarPath())
                    .endsWith("2027-05-07=\n"
                              "Säge alt|2027-01-04..2027-01-08=Wartung\n"
                              "\n"
                              "; Maschinen: Gruppe=Aufträge zugleich (ohne Eintrag 1); ihr "
                              "Stillstand steht\n"
                              ";   unter Betriebsruhe.\n"
                              "[Maschinen]\n"
                              "Presse=2\n"
                              "Säge alt=3\n"));
    }

    void missingFileIsTheDefault() {
        CalendarFile file(folder());
        const CalendarLoad loaded = file.load();
        QVERIFY(loaded.complete());
        QCOMPARE(loaded.settings, CalendarSettings());
        // Loading alone must not create the file; that is left to the first save.
        QVERIFY(entriesOf(folder()).isEmpty());
    }

    // Forms a hand or another editor may leave that still read in full.
    void readableForms_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CalendarSettings>("expected");
        CalendarSettings bavaria;
        bavaria.state = FederalState::BY;
        bavaria.closures = {{QDate(2026, 6, 5), QDate(2026, 6, 5), QStringLiteral("Brückentag")}};
        QTest::newRow("empty file") << QByteArray() << CalendarSettings();
        // The mark must be skipped before the first line is looked at, or "[Kalender]" would not
        // be recognised as a section. The carriage returns must not end up in the state's code or
        // the closure's text.
        QTest::newRow("CR LF and a byte-order mark")
            << QByteArray("\xef\xbb\xbf[Kalender]\r\nBundesland=BY\r\n[Betriebsruhe]\r\n"
                          "2026-06-05=Br\xc3\xbc"
                          "ckentag\r\n")
            << bavaria;
        // Names of sections and entries and the state's code are read in any case, blanks around
        // the parts are dropped, and "#" opens a comment as ";" does. A range from a day to the
        // same day equals the single day that the expected settings hold.
        QTest::newRow("spaces, comments, any case")
            << QByteArray("# notiert von Hand\n\n  [kalender] \nbundesland = by\n"
                          "[BETRIEBSRUHE]\n; Brücke\n 2026-06-05 .. 2026-06-05 = Br\xc3\xbc"
                          "ckentag  \n")
            << bavaria;
        // The sections may come in any order, and one that is opened again adds to what it gave
        // before; the empty second one must not clear the closure already read.
        QTest::newRow("sections twice")
            << QByteArray("[Betriebsruhe]\n2026-06-05=Br\xc3\xbc"
                          "ckentag\n[Kalender]\nBundesland=BY\n[Betriebsruhe]\n")
            << bavaria;
        // "none" spelled out means the same as no entry at all: the holidays that hold in all of
        // Germany, which is the default.
        QTest::newRow("no closures")
            << QByteArray("[Kalender]\nBundesland=none\n") << CalendarSettings();
        CalendarSettings shifts;
        shifts.workingWeekdays = CalendarSettings::MondayToFriday | (1 << 5);
        shifts.durationInWorkingDays = true;
        shifts.closures = {
            {QDate(2027, 3, 10), QDate(2027, 3, 12), QStringLiteral("Wartung"),
             QStringLiteral("Presse")},
            {QDate(2027, 3, 15), QDate(2027, 3, 15), QStringLiteral("Inventur | Lager")},
        };
        // The "|" is read in two ways here. Before the days it ends a group, and the blanks around
        // "Presse" go; after the "=" it is plain text, and "Inventur | Lager" stays whole with no
        // group.
        QTest::newRow("weekdays, working days and a downtime, by hand")
            << QByteArray("[Kalender]\n arbeitstage = mo, DI,Mi ,do,fr,sa\n"
                          "dauerinarbeitstagen=JA\n[Betriebsruhe]\n"
                          " Presse | 2027-03-10..2027-03-12 = Wartung\n"
                          "2027-03-15=Inventur | Lager\n")
            << shifts;
        CalendarSettings off;
        // The writer leaves this entry out when it is off, but a "nein" written by hand must not
        // count as damage.
        QTest::newRow("working days off")
            << QByteArray("[Kalender]\nDauerInArbeitstagen=nein\n") << off;
        CalendarSettings machines;
        MachineSettings press;
        press.group = QStringLiteral("Presse");
        press.capacity = 3;
        machines.setMachine(press);
        machines.closures = {{QDate(2026, 6, 1), QDate(2026, 6, 2), QStringLiteral("Umbau"),
                              QStringLiteral("Presse")}};
        // The downtime names "Presse" before its capacity is known, so reading a closure must not
        // depend on the machine having been listed first.
        QTest::newRow("a machine by hand, its downtime first")
            << QByteArray("[Betriebsruhe]\n Presse | 2026-06-01 .. 2026-06-02 = Umbau\n"
                          "[maschinen]\nPresse = 3\n")
            << machines;
    }
    void readableForms() {
        QFETCH(QByteArray, bytes);
        QFETCH(CalendarSettings, expected);
        QVERIFY(writeBytes(calendarPath(), bytes));
        CalendarFile file(folder());
        const CalendarLoad loaded = file.load();
        QVERIFY2(loaded.complete(), qPrintable(loaded.problem));
        QCOMPARE(loaded.settings, expected);
        // A file read in full gives no reason for a copy, and loading must not tidy it either: the
        // bytes stay as the hand left them until something is saved.
        QVERIFY(backupsIn(folder()).isEmpty());
        QCOMPARE(readBytes(calendarPath()), bytes);
    }

    // A file that cannot be read in full: what could be read counts, the
    // original is kept aside untouched and named with the problem in one
    // message, and the next save writes a clean file.
    void damagedForms_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CalendarSettings>("expected");
        QTest::addColumn<QString>("problem");
        // A good line that follows the damage in most of the rows. It has to turn up in the
        // settings, which shows that a bad line costs no more than itself and reading goes on
        // after it.
        const QByteArray closureLine = "2026-06-05=Br\xc3\xbc"
                                       "ckentag\n";
        CalendarSettings bridge;
        bridge.closures = {{QDate(2026, 6, 5), QDate(2026, 6, 5), QStringLiteral("Brückentag")}};
        CalendarSettings bavariaBridge = bridge;
        bavariaBridge.state = FederalState::BY;

        const QString utf16Text = QStringLiteral("[Kalender]\nBundesland=BY\n");
        QByteArray utf16("\xff\xfe");
        // utf16() gives units of two bytes, hence the size times two: 25 characters make 50 bytes,
        // 52 with the mark.
        utf16.append(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
        QTest::newRow("UTF-16") << utf16 << CalendarSettings() << "kein UTF-8-Text";
        // Without the mark this is valid UTF-8, as each letter is followed by a zero byte and both
        // are plain ASCII. The check for valid text lets it through, so the zero bytes need a
        // check of their own.
        QTest::newRow("UTF-16 without a mark")
            << utf16.mid(2) << CalendarSettings() << "Null-Bytes";
        // The length is given because the bytes hold zeros; without it the array would end at the
        // first of them, after eight bytes.
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xd8", 18)
                                   << CalendarSettings() << "kein UTF-8-Text";
        QTest::newRow("unknown state")
            << "[Kalender]\nBundesland=XY\n[Betriebsruhe]\n" + closureLine << bridge
            << "Zeile 2: „XY“ ist kein bekanntes Bundesland.";
        // The first state counts and the second is only reported, so the plan stays with Bavaria.
        QTest::newRow("state twice")
            << "[Kalender]\nBundesland=BY\nBundesland=NW\n[Betriebsruhe]\n" + closureLine
            << bavariaBridge << "Zeile 3: Das Bundesland steht ein zweites Mal da";
        // One bad name spoils the whole entry: Monday alone is not taken over, and the weekdays
        // stay at Monday to Friday.
        QTest::newRow("an unknown weekday")
            << "[Kalender]\nBundesland=BY\nArbeitstage=Mo,Sonnabend\n[Betriebsruhe]\n" + closureLine
            << bavariaBridge << "Zeile 3: „Sonnabend“ ist kein Wochentag";
        // An empty list would leave a week without any working day, so it is treated like an
        // unknown name and the default stays.
        QTest::newRow("no weekday at all")
            << "[Kalender]\nBundesland=BY\nArbeitstage=\n[Betriebsruhe]\n" + closureLine
            << bavariaBridge << "Zeile 3: „“ ist kein Wochentag";
        QTest::newRow("working days neither yes nor no")
            << "[Kalender]\nBundesland=BY\nDauerInArbeitstagen=vielleicht\n[Betriebsruhe]\n" +
                   closureLine
            << bavariaBridge << "Zeile 3: „vielleicht“ ist weder „ja“ noch „nein“";
        QTest::newRow("a downtime without days")
            << "[Betriebsruhe]\nPresse|irgendwann=Wartung\n" + closureLine << bridge
            << "Zeile 2: „Presse|irgendwann=Wartung“ ist kein Zeitraum";
        QTest::newRow("unknown entry")
            << "[Kalender]\nBundesland=BY\nFarbe=rot\n[Betriebsruhe]\n" + closureLine
            << bavariaBridge << "Zeile 3: Unbekannter Eintrag „Farbe=rot“.";
        QTest::newRow("no date") << "[Betriebsruhe]\n2026-13-01=Inventur\n" + closureLine << bridge
                                 << "Zeile 2: „2026-13-01=Inventur“ ist kein Zeitraum";
        QTest::newRow("German date")
            << "[Betriebsruhe]\n05.06.2026=Inventur\n" + closureLine << bridge
            << "Zeile 2: „05.06.2026=Inventur“ ist kein Zeitraum";
        // What is missing is the "=", not just the text: "2027-05-07=" with nothing after it is a
        // whole entry.
        QTest::newRow("no text") << "[Betriebsruhe]\n" + closureLine + "2026-07-01..2026-07-03\n"
                                 << bridge << "Zeile 3: „2026-07-01..2026-07-03“ ist kein Zeitraum";
        // The two days are not swapped; the period is dropped and the message quotes it.
        QTest::newRow("last before first")
            << "[Betriebsruhe]\n2026-07-03..2026-07-01=Urlaub\n" + closureLine << bridge
            << "Zeile 2: Im Zeitraum „2026-07-03..2026-07-01“ liegt der letzte Tag vor dem ersten.";
        QTest::newRow("unknown section")
            << "[Schichten]\nFrueh=6\n[Betriebsruhe]\n" + closureLine << bridge
            << "Zeile 1: Unbekannter Abschnitt „[Schichten]“";
        QTest::newRow("before any section")
            << "Bundesland=BY\n[Betriebsruhe]\n" + closureLine << bridge
            << "Zeile 1: „Bundesland=BY“ steht vor jedem Abschnitt.";
        // Here the closure is kept and its text shortened: of the 300 letters in the file, the
        // first 100 remain.
        CalendarSettings cut = bridge;
        cut.closures.append({QDate(2026, 7, 1), QDate(2026, 7, 1),
                             QString(CalendarSettings::MaxClosureTextLength, u'x')});
        QTest::newRow("text too long")
            << "[Betriebsruhe]\n" + closureLine + "2026-07-01=" + QByteArray(300, 'x') + "\n"
            << cut << "Zeile 3: Der Text ist länger als 100 Zeichen und wurde gekürzt.";

        QByteArray many = "[Betriebsruhe]\n";
        CalendarSettings first;
        for (int i = 0; i <= CalendarSettings::MaxClosures; ++i) {
            const QDate day = QDate(2026, 1, 1).addDays(i);
            many += day.toString(Qt::ISODate).toLatin1() + "=Tag\n";
            if (i < CalendarSettings::MaxClosures)
                first.closures.append({day, day, QStringLiteral("Tag")});
        }
        QTest::newRow("too many closures")
            << many << first << "Zeile 1002: Mehr als 1000 Zeiträume";
        QTest::newRow("capacity not a number")
            << "[Betriebsruhe]\n" + closureLine + "[Maschinen]\nPresse=viele\n"
            << bridge << "Zeile 4: „Presse=viele“ ist keine Kapazität";
        // A capacity starts at 1. The refused line must not leave a machine behind either, so the
        // expected settings have none.
        QTest::newRow("capacity 0") << "[Betriebsruhe]\n" + closureLine + "[Maschinen]\nPresse=0\n"
                                    << bridge << "Zeile 4: „Presse=0“ ist keine Kapazität";
        QTest::newRow("capacity of no group")
            << "[Betriebsruhe]\n" + closureLine + "[Maschinen]\n=2\n"
            << bridge << "Zeile 4: „=2“ ist keine Kapazität";
    }
    void damagedForms() {
        QFETCH(QByteArray, bytes);
        QFETCH(CalendarSettings, expected);
        QFETCH(QString, problem);
        QVERIFY(writeBytes(calendarPath(), bytes));
        CalendarFile file(folder());
        const CalendarLoad loaded = file.load();
        QCOMPARE(loaded.settings, expected);
        QVERIFY(!loaded.complete());
        QVERIFY2(loaded.problem.contains(problem), qPrintable(loaded.problem));
        QVERIFY(loaded.problem.startsWith(
            QStringLiteral("Die Kalenderdatei %1 wurde nicht vollständig gelesen.")
                .arg(calendarPath())));
        QCOMPARE(backupsIn(folder()).size(), 1);
        QCOMPARE(loaded.keptCopy, m_dir->filePath(backupsIn(folder()).first()));
        QVERIFY2(loaded.problem.endsWith(
                     QStringLiteral("Eine unveränderte Kopie der Datei liegt unter:\n%1")
                         .arg(loaded.keptCopy)),
                 qPrintable(loaded.problem));
        QCOMPARE(readBytes(loaded.keptCopy), bytes);
        // The original still has its name and its bytes, so it was copied and not moved;
        // tooLargeIsMovedAside has the other case.
        QCOMPARE(readBytes(calendarPath()), bytes);
        // Another start before any save finds the same damage: the copy kept
        // serves and is named again; none is added.
        for (int start = 0; start < 2; ++start) {
            // A new object each time, as at a program start, so the earlier copy has to be
            // recognised from what lies in the folder. Otherwise each start before the first save
            // would add another backup of the same damage.
            const CalendarLoad again = CalendarFile(folder()).load();
            QCOMPARE(again.keptCopy, loaded.keptCopy);
            QCOMPARE(again.problem, loaded.problem);
        }
        QCOMPARE(backupsIn(folder()).size(), 1);

        // The next save writes what was read, cleanly, and keeps no second copy.
        const CalendarSave saved = file.save(loaded.settings);
        // The save goes through the object that did the loading. It finds the damaged bytes it has
        // read and kept already, so overwriting them is no outside edit and needs no notice.
        QVERIFY2(saved.saved(), qPrintable(saved.error));
        QVERIFY2(saved.notice.isEmpty(), qPrintable(saved.notice));
        QCOMPARE(backupsIn(folder()).size(), 1);
        QCOMPARE(readBytes(loaded.keptCopy), bytes);
        CalendarFile again(folder());
        const CalendarLoad reread = again.load();
        QVERIFY2(reread.complete(), qPrintable(reread.problem));
        QCOMPARE(reread.settings, expected);
    }

    // Larger than the reader takes: too large to be a calendar. It is moved
    // aside whole (no copy of it is made), and what was read takes its name.
    void tooLargeIsMovedAside() {
        QByteArray huge = "[Kalender]\nBundesland=BY\n[Betriebsruhe]\n2026-06-05=Brücke\n";
        // The comment line alone is as long as the reader's limit, so the limit falls inside it.
        // No entry is cut in half there, and the closure after it lies beyond the limit and must
        // be missing from the result.
        huge += "; " + QByteArray(MaxCalendarFileBytes, 'x') + "\n2026-07-01=danach\n";
        QVERIFY(writeBytes(calendarPath(), huge));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(calendarPath()).constData(), &before), 0);
        CalendarFile file(folder());
        const CalendarLoad loaded = file.load();
        CalendarSettings expected;
        expected.state = FederalState::BY;
        expected.closures = {{QDate(2026, 6, 5), QDate(2026, 6, 5), QStringLiteral("Brücke")}};
        QCOMPARE(loaded.settings, expected);
        QCOMPARE(backupsIn(folder()).size(), 1);
        QCOMPARE(loaded.keptCopy, m_dir->filePath(backupsIn(folder()).first()));
        QVERIFY2(loaded.problem.contains(QStringLiteral("größer als 1048576 Bytes")),
                 qPrintable(loaded.problem));
        QVERIFY2(loaded.problem.endsWith(QStringLiteral("Die Datei selbst, zu groß für eine "
                                                        "Kopie, liegt unverändert unter:\n%1")
                                             .arg(loaded.keptCopy)),
                 qPrintable(loaded.problem));
        // The very file, renamed: the same inode, every byte.
        struct stat kept {};
        QCOMPARE(::stat(QFile::encodeName(loaded.keptCopy).constData(), &kept), 0);
        // Renaming keeps the inode, while a copy would get a new one, so this tells the two apart
        // where comparing the bytes could not.
        QCOMPARE(kept.st_ino, before.st_ino);
        QCOMPARE(readBytes(loaded.keptCopy), huge);
        // Unlike with other damage, loading itself writes here: the move has left the calendar's
        // name free, and the part that was read takes it at once.
        QCOMPARE(readBytes(calendarPath()), calendarFileContent(expected));

        // The next start finds a whole calendar and keeps nothing more aside.
        CalendarFile again(folder());
        const CalendarLoad reread = again.load();
        QVERIFY2(reread.complete(), qPrintable(reread.problem));
        QCOMPARE(reread.settings, expected);
        QCOMPARE(backupsIn(folder()).size(), 1);
    }

    // A second window on the plan only reads: no copy, no save.
    void readOnlyWritesNothing() {
        const QByteArray damaged = "[Kalender]\nBundesland=XY\n";
        QVERIFY(writeBytes(calendarPath(), damaged));
        const QStringList before = entriesOf(folder());
        CalendarFile file(folder());
        // Has to come before load(), since it is loading that would set a copy aside.
        file.setReadOnly(true);
        const CalendarLoad loaded = file.load();
        QVERIFY(!loaded.complete());
        // The problem is still reported, but no copy exists, so no path may be given.
        QVERIFY(loaded.keptCopy.isEmpty());
        QVERIFY(loaded.problem.contains(calendarPath()));
        QVERIFY(loaded.problem.contains(QStringLiteral("in einem anderen Fenster geöffnet")));
        const CalendarSave saved = file.save(saxony());
        // The refusal comes from the mode, not from the state of the disk: the folder could be
        // written to, and the comparisons below show that nothing in it changed.
        QVERIFY(!saved.saved());
        QVERIFY(saved.error.contains(QStringLiteral("anderen Fenster")));
        QCOMPARE(entriesOf(folder()), before);
        QCOMPARE(readBytes(calendarPath()), damaged);
    }

    // Not a file that can be read: nothing is read, and nothing replaces it.
    void notAFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("pipe") << "pipe";
    }
    void notAFile() {
        QFETCH(QString, kind);
        // Two things that can hold the calendar's name without being a file. Opening a pipe to
        // read normally waits until someone opens it to write, and here nobody does, so a plain
        // open would hang the test.
        if (kind == u"folder")
            QVERIFY(QDir(folder()).mkdir(CalendarFile::fileName()));
        else
            QVERIFY(makeFifo(calendarPath()));
        CalendarFile file(folder());
        const CalendarLoad loaded = file.load(); // a pipe must not block here
        QCOMPARE(loaded.settings, CalendarSettings());
        QVERIFY(loaded.problem.startsWith(
            QStringLiteral("Die Kalenderdatei %1 konnte nicht gelesen werden")
                .arg(calendarPath())));
        QVERIFY(loaded.problem.contains(
            QStringLiteral("Eine Kopie der Datei konnte nicht angelegt werden")));
        // The original could be neither read nor copied, so saving over it would lose it for good.
        // The save is refused and the error gives that as its reason.
        const CalendarSave saved = file.save(saxony());
        QVERIFY(!saved.saved());
        QVERIFY2(saved.error.contains(QStringLiteral("wird deshalb nicht überschrieben")),
                 qPrintable(saved.error));
        const QFileInfo info(calendarPath());
        QCOMPARE(info.isDir(), kind == u"folder");
        // A pipe is a system entry.
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                          QDir::NoDotAndDotDot),
                 QStringList{CalendarFile::fileName()});

        // Once it is gone, saving works again.
        if (kind == u"folder")
            QVERIFY(QDir(folder()).rmdir(CalendarFile::fileName()));
        else
            QVERIFY(QFile::remove(calendarPath()));
        // The same object that was refused above: what stands in the way must be looked at again
        // on each save, not remembered from the load, or the user would have to restart the
        // program.
        QVERIFY(file.save(saxony()).saved());
        QCOMPARE(CalendarFile(folder()).load().settings, saxony());
    }

    // Changed by hand while the program ran: that version is kept aside, then saved over.
    void outsideEditIsKeptAside() {
        CalendarFile file(folder());
        QVERIFY(file.save(saxony()).saved());
        QCOMPARE(file.load().settings, saxony());
        const QByteArray byHand = "[Kalender]\nBundesland=HE\n";
        QVERIFY(writeBytes(calendarPath(), byHand));
        // Differs from both the last save and the edit by hand, so the final comparison shows that
        // these settings won whole and nothing of the Hesse version was mixed in.
        CalendarSettings mine = saxony();
        mine.closures.removeLast();
        // The edit does not stop the save. It succeeds, and the notice is how the user learns that
        // another version was there.
        const CalendarSave saved = file.save(mine);
        QVERIFY(saved.saved());
        QVERIFY2(saved.notice.contains(QStringLiteral("außerhalb von Korvelund geändert")),
                 qPrintable(saved.notice));
        const QStringList backups = backupsIn(folder());
        QCOMPARE(backups.size(), 1);
        QCOMPARE(readBytes(m_dir->filePath(backups.first())), byHand);
        QCOMPARE(CalendarFile(folder()).load().settings, mine);
        // Its own saves are no outside edit.
        QVERIFY(file.save(saxony()).saved());
        // Still one copy: after each save the object must take its own bytes as the known version,
        // or this save would have set the previous one aside as well.
        QCOMPARE(backupsIn(folder()).size(), 1);
    }

    // The plan's own files stay as they are, byte for byte.
    void planFilesAreUntouched() {
        const QByteArray orders = "Maschine 1|Welle (03.03.2021 - 07.03.2021)\t255\t255\r\n";
        const QByteArray ini = "[StartDateSTR]\nValue=01.03.2021\n\n[GridCellSize]\nValue=8\n";
        QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("ORDERS.TXT")), orders));
        QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("INIFILE.INI")), ini));
        CalendarFile file(folder());
        file.load();
        // The first save creates the calendar and the next replaces it, so both ways of writing
        // are tried beside the plan's files.
        QVERIFY(file.save(saxony()).saved());
        QVERIFY(file.save(CalendarSettings()).saved());
        QCOMPARE(readBytes(m_dir->filePath(QStringLiteral("ORDERS.TXT"))), orders);
        QCOMPARE(readBytes(m_dir->filePath(QStringLiteral("INIFILE.INI"))), ini);
        // The names are compared in alphabetical order, and the list is complete: neither a backup
        // nor a temporary file has joined them.
        QCOMPARE(entriesOf(folder()),
                 (QStringList{"INIFILE.INI", CalendarFile::fileName(), "ORDERS.TXT"}));
    }

    // A file the user protected is not replaced; the error says why and
    // nothing is left behind.
    void writeProtectedFileIsNotReplaced() {
        CalendarFile file(folder());
        QVERIFY(file.save(saxony()).saved());
        const QByteArray before = readBytes(calendarPath());
        // On POSIX systems, renaming a new file over an old one asks for write permission on the
        // folder, not on the old file. The protection therefore has to be looked at on purpose;
        // the system would not enforce it for such a save.
        QVERIFY(makeReadOnly(calendarPath()));
        const CalendarSave saved = file.save(CalendarSettings());
        QVERIFY(!saved.saved());
        QVERIFY2(saved.error.contains(calendarPath()), qPrintable(saved.error));
        QVERIFY(saved.error.contains(QStringLiteral("schreibgeschützt")));
        QCOMPARE(readBytes(calendarPath()), before);
        QCOMPARE(entriesOf(folder()), QStringList{CalendarFile::fileName()});
    }

    // A missing folder is made by the first save.
    void missingFolderIsCreated() {
        // Two levels are missing, "neu" and "korvelund" in it, so making just the last one would
        // not do. Loading from there first must count as a missing file and not as a problem.
        CalendarFile file(m_dir->filePath(QStringLiteral("neu/korvelund")));
        QVERIFY(file.load().complete());
        QVERIFY(file.save(saxony()).saved());
        QCOMPARE(CalendarFile(m_dir->filePath(QStringLiteral("neu/korvelund"))).load().settings,
                 saxony());
    }
};

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestCalendarFile)
#include "tst_calendarfile.moc"
