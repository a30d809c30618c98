/*
 * Turns calendar settings into the text of KALENDER.INI and back. Writing is one pass over the
 * settings; reading checks size, encoding and null characters first, then hands the lines in order
 * to one Reader, which remembers its current section and gathers settings and problems side by
 * side. A line that cannot be used adds a problem and leaves the settings as they were, so even a
 * damaged file yields a calendar, and a non-empty problem list is the sign of damage. Both
 * directions share the names below, so what one side writes the other must accept.
 */
#include "calendartext.h"

#include "textlines.h"

#include <QStringDecoder>

namespace korvelund {

namespace {

// These names are the file format: the writer puts them out and the reader compares against them
// without regard to case. Changing one makes files already saved report unknown sections or
// entries.
const QString CalendarSection = QStringLiteral("Kalender");
const QString ClosureSection = QStringLiteral("Betriebsruhe");
const QString MachineSection = QStringLiteral("Maschinen");
const QString StateKey = QStringLiteral("Bundesland");
const QString WeekdaysKey = QStringLiteral("Arbeitstage");
const QString WorkingDaysKey = QStringLiteral("DauerInArbeitstagen");
const QString Yes = QStringLiteral("ja");
const QString No = QStringLiteral("nein");
const QString RangeMark = QStringLiteral("..");

QString dateText(QDate date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Exactly yyyy-MM-dd, a real date.
QDate parseDate(QStringView text) {
    // The length is tested first because the indexes after it rely on it; 2027-3-15 has nine
    // characters and is refused here.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    // Gives -1 at the first character that is not an ASCII digit, so a sign or a blank inside a
    // field is refused.
    const auto number = [&](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return -1;
            value = value * 10 + (text[i].unicode() - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 1 || month < 0 || day < 0)
        return {};
    // A month or day of 0 gets this far, but QDate makes it invalid, as it does 2027-02-30, so
    // callers need only ask isValid().
    return QDate(year, month, day);
}

QString quoted(const QString& text) {
    // From 41 characters on, the first 40 are kept and an ellipsis is added, so one long line
    // cannot flood a message.
    constexpr qsizetype Shown = 40;
    const QString shown = text.size() > Shown ? text.left(Shown) + QChar(0x2026) : text;
    return QStringLiteral("„%1“").arg(shown);
}

// Collects the result of one text. The section and the told-once flags carry over from line to
// line, so each text needs a fresh Reader and its lines in file order.
class Reader {
public:
    CalendarText result;

    void readLine(int number, QStringView raw) {
        const QStringView line = raw.trimmed();
        // Only a mark at the start makes a comment; in 2027-03-15=A;B the semicolon belongs to the
        // entry.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            return;
        // With both brackets required the line has at least two characters, so the slice length
        // cannot go negative; [] gives an empty name and counts as unknown.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            enterSection(number, line.sliced(1, line.size() - 2).trimmed().toString());
            return;
        }
        switch (m_section) {
        case Section::None:
            problem(number,
                    QStringLiteral("%1 steht vor jedem Abschnitt.").arg(quoted(line.toString())));
            return;
        case Section::Unknown:
            return; // told once, at its header
        case Section::Calendar:
            readCalendarEntry(number, line);
            return;
        case Section::Closures:
            readClosure(number, line);
            return;
        case Section::Machines:
            readMachine(number, line);
            return;
        }
    }

    void problem(int number, const QString& what) {
        // The number is filled in before the text, so a %1 or %2 quoted from the file is not taken
        // for a placeholder here.
        result.problems << QStringLiteral("Zeile %1: %2").arg(number).arg(what);
    }

private:
    enum class Section { None, Unknown, Calendar, Closures, Machines };

    void enterSection(int number, const QString& name) {
        if (name.compare(CalendarSection, Qt::CaseInsensitive) == 0) {
            m_section = Section::Calendar;
        } else if (name.compare(ClosureSection, Qt::CaseInsensitive) == 0) {
            m_section = Section::Closures;
        } else if (name.compare(MachineSection, Qt::CaseInsensitive) == 0) {
            m_section = Section::Machines;
        } else {
            // The switch is needed for an unknown name too: otherwise its lines would be read as
            // entries of the section before it.
            m_section = Section::Unknown;
            problem(number, QStringLiteral("Unbekannter Abschnitt %1; seine Zeilen wurden nicht "
                                           "gelesen.")
                                .arg(quoted(QLatin1Char('[') + name + QLatin1Char(']'))));
        }
    }

    void readCalendarEntry(int number, QStringView line) {
        const qsizetype equals = line.indexOf(u'=');
        // Without an equals sign the key stays empty, matches none of the names and is reported as
        // an unknown entry.
        const QString key = equals < 0 ? QString() : line.first(equals).trimmed().toString();
        const QString value = equals < 0 ? QString() : line.sliced(equals + 1).trimmed().toString();
        if (key.compare(StateKey, Qt::CaseInsensitive) == 0)
            readState(number, value);
        else if (key.compare(WeekdaysKey, Qt::CaseInsensitive) == 0)
            readWeekdays(number, value);
        else if (key.compare(WorkingDaysKey, Qt::CaseInsensitive) == 0)
            readWorkingDays(number, value);
        else
            problem(number, QStringLiteral("Unbekannter Eintrag %1.").arg(quoted(line.toString())));
    }

    void readState(int number, const QString& code) {
        const std::optional<FederalState> state = federalStateOfCode(code);
        if (!state) {
            problem(number, QStringLiteral("%1 ist kein bekanntes Bundesland.").arg(quoted(code)));
            return;
        }
        // The first valid code wins. An unknown code has returned above without setting the flag,
        // so a good line after a bad one still counts.
        if (m_stateRead) {
            problem(number,
                    QStringLiteral("Das Bundesland steht ein zweites Mal da; es gilt das erste."));
            return;
        }
        m_stateRead = true;
        result.settings.state = *state;
    }

    // "Presse=2": the group's capacity (the last "=": a group as it is
    // kept holds none, a group by hand may).
    void readMachine(int number, QStringView line) {
        const qsizetype equals = line.lastIndexOf(u'=');
        const QString group =
            equals < 0 ? QString() : cleanClosureGroup(line.first(equals).toString());
        bool ok = false;
        const int capacity = equals < 0 ? 0 : line.sliced(equals + 1).trimmed().toInt(&ok);
        // toInt leaves ok false for an empty, non-numeric or overflowing number, so "Presse=" is
        // refused just as "Presse=0" is.
        if (group.isEmpty() || !ok || capacity < 1 || capacity > MachineSettings::MaxCapacity) {
            problem(number, QStringLiteral("%1 ist keine Kapazität (erwartet wird Gruppe=Anzahl, "
                                           "1 bis %2).")
                                .arg(quoted(line.toString()))
                                .arg(MachineSettings::MaxCapacity));
            return;
        }
        if (!machineRoom(number, group))
            return;
        // Starts from what the settings give for this group, so that fields other than the two set
        // here carry over.
        MachineSettings machine = result.settings.machine(group);
        machine.group = group;
        machine.capacity = capacity;
        result.settings.setMachine(machine);
    }

    // Room for one more machine, or `group` is one already.
    bool machineRoom(int number, const QString& group) {
        // A group already listed passes even at the limit, since it adds no machine; only a new
        // one needs room.
        const bool known =
            std::any_of(result.settings.machines.begin(), result.settings.machines.end(),
                        [&](const MachineSettings& each) { return sameGroup(each.group, group); });
        if (known || result.settings.machines.size() < CalendarSettings::MaxMachines)
            return true;
        if (!m_tooManyMachines)
            problem(number, QStringLiteral("Mehr als %1 Maschinen; die weiteren wurden nicht "
                                           "gelesen.")
                                .arg(CalendarSettings::MaxMachines));
        m_tooManyMachines = true;
        return false;
    }

    // "Mo,Di,Mi,Do,Fr,Sa": the weekdays worked, at least one.
    void readWeekdays(int number, const QString& value) {
        // Built up apart and assigned at the end, so one wrong name leaves the earlier value
        // untouched. Day n sets bit n - 1: days 1 and 3 give 1 | 4 = 5, and a name given twice
        // changes nothing.
        Weekdays weekdays = 0;
        // An empty value or a trailing comma yields an empty part, which is refused like any wrong
        // name, so a mask of 0 is not stored.
        for (const QString& part : value.split(u',')) {
            const QString name = part.trimmed();
            int day = 1;
            while (day <= 7 && name.compare(weekdayShortName(day), Qt::CaseInsensitive) != 0)
                ++day;
            if (day > 7) {
                problem(number, QStringLiteral("%1 ist kein Wochentag (erwartet Mo, Di, Mi, Do, "
                                               "Fr, Sa oder So); es gelten Montag bis Freitag.")
                                    .arg(quoted(name)));
                return;
            }
            weekdays |= Weekdays(1 << (day - 1));
        }
        result.settings.workingWeekdays = weekdays;
    }

    // Of several valid lines the last one holds; any other value leaves the setting as it was.
    void readWorkingDays(int number, const QString& value) {
        if (value.compare(Yes, Qt::CaseInsensitive) == 0)
            result.settings.durationInWorkingDays = true;
        else if (value.compare(No, Qt::CaseInsensitive) == 0)
            result.settings.durationInWorkingDays = false;
        else
            problem(number, QStringLiteral("%1 ist weder „ja“ noch „nein“ (%2).")
                                .arg(quoted(value), WorkingDaysKey));
    }

    // "first..last=text", or "group|first..last=text" for a group's downtime:
    // a "|" before the first "=" ends a group (neither a range nor a kept
    // group holds "|" or "=").
    void readClosure(int number, QStringView line) {
        // In "Presse|2027-03-10..2027-03-12=Wartung" the bar is at 6 and the equals sign at 29, so
        // a group is split off. In "2027-03-15=A|B" the bar at 12 comes after the equals sign at
        // 10 and stays part of the text.
        const qsizetype bar = line.indexOf(u'|');
        const qsizetype firstEquals = line.indexOf(u'=');
        const bool ofGroup = bar >= 0 && (firstEquals < 0 || bar < firstEquals);
        const QString group = ofGroup ? line.first(bar).trimmed().toString() : QString();
        const QStringView entry = ofGroup ? line.sliced(bar + 1) : line;
        const qsizetype equals = entry.indexOf(u'=');
        const QStringView range = equals < 0 ? entry.trimmed() : entry.first(equals).trimmed();
        const DateRange days = dateRange(range);
        // The equals sign is required even when the text is empty: "2027-03-15=" is a closure
        // without text, "2027-03-15" alone is reported.
        if (equals < 0 || !days.first.isValid() || !days.last.isValid() ||
            (ofGroup && group.isEmpty())) {
            problem(number, QStringLiteral("%1 ist kein Zeitraum (erwartet wird "
                                           "JJJJ-MM-TT..JJJJ-MM-TT=Text).")
                                .arg(quoted(line.toString())));
            return;
        }
        if (days.last < days.first) {
            problem(number, QStringLiteral("Im Zeitraum %1 liegt der letzte Tag vor dem ersten.")
                                .arg(quoted(range.toString())));
            return;
        }
        // Tested after the format, so faulty lines past the limit are still reported one by one,
        // while good ones are dropped with a single message.
        if (result.settings.closures.size() >= CalendarSettings::MaxClosures) {
            if (!m_tooMany)
                problem(number, QStringLiteral("Mehr als %1 Zeiträume; die weiteren wurden nicht "
                                               "gelesen.")
                                    .arg(CalendarSettings::MaxClosures));
            m_tooMany = true;
            return;
        }
        const QString raw = entry.sliced(equals + 1).trimmed().toString();
        const QString text = cleanClosureText(raw);
        // An overlong text costs a message but not the closure, unlike the faults above, which
        // drop the line.
        if (raw.size() > CalendarSettings::MaxClosureTextLength)
            problem(number, QStringLiteral("Der Text ist länger als %1 Zeichen und wurde gekürzt.")
                                .arg(CalendarSettings::MaxClosureTextLength));
        result.settings.closures.append({days.first, days.last, text, cleanClosureGroup(group)});
    }

    struct DateRange {
        QDate first;
        QDate last;
    };
    // "first..last" or one day; invalid dates when it is neither.
    static DateRange dateRange(QStringView range) {
        const qsizetype mark = range.indexOf(RangeMark);
        const QDate first = parseDate(mark < 0 ? range : range.first(mark).trimmed());
        // The 2 is the length of RangeMark. An open end such as "2026-12-24.." leaves an empty
        // second part and so an invalid date; it is not mistaken for a single day.
        const QDate last = mark < 0 ? first : parseDate(range.sliced(mark + 2).trimmed());
        return {first, last};
    }

    Section m_section = Section::None;
    bool m_stateRead = false;
    bool m_tooMany = false;
    bool m_tooManyMachines = false;
};

} // namespace

QByteArray calendarFileContent(const CalendarSettings& settings) {
    QString text = QStringLiteral(
        "; Korvelund: Feiertage und Betriebsruhe des Plans.\n"
        "; Bundesland: BW, BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, ST, SH, TH\n"
        ";   oder none (nur die bundesweiten Feiertage).\n"
        "; Arbeitstage: die Wochentage, an denen gearbeitet wird, z. B. Mo,Di,Mi,Do,Fr,Sa;\n"
        ";   ohne den Eintrag Montag bis Freitag.\n"
        "; DauerInArbeitstagen: ja, wenn ein Auftrag seine Arbeitstage behält; ohne: nein.\n"
        "; Betriebsruhe: erster Tag..letzter Tag=Text, ein einzelner Tag ohne \"..\",\n"
        ";   Daten als JJJJ-MM-TT; mit \"Gruppe|\" davor nur für die Aufträge der Gruppe\n"
        ";   (Stillstand einer Maschine).\n");
    text += QLatin1Char('[') + CalendarSection + QStringLiteral("]\n");
    // Written whatever its value, unlike the two entries that follow.
    text += StateKey + QLatin1Char('=') + federalStateCode(settings.state) + QLatin1Char('\n');
    // Only what differs from the defaults, so that a plan without it reads
    // in any version as before.
    if (settings.workingWeekdays != CalendarSettings::MondayToFriday &&
        settings.workingWeekdays != 0) {
        // A mask of 0 is left out as well, because an "Arbeitstage=" with nothing after it would
        // be reported as a problem on reading.
        QStringList days;
        for (int day = 1; day <= 7; ++day) {
            if (settings.worksOn(day))
                days << weekdayShortName(day);
        }
        text += WeekdaysKey + QLatin1Char('=') + days.join(u',') + QLatin1Char('\n');
    }
    if (settings.durationInWorkingDays)
        text += WorkingDaysKey + QLatin1Char('=') + Yes + QLatin1Char('\n');
    text += QStringLiteral("\n[") + ClosureSection + QStringLiteral("]\n");
    for (const Closure& closure : settings.closures) {
        // parseDate accepts exactly four year digits, so a later year could not be read back.
        if (!closure.isValid() || closure.first.year() > 9999 || closure.last.year() > 9999)
            continue;
        if (const QString group = cleanClosureGroup(closure.group); !group.isEmpty())
            text += group + QLatin1Char('|');
        text += dateText(closure.first);
        if (closure.last != closure.first)
            text += RangeMark + dateText(closure.last);
        // The equals sign is written even for an empty text, since readClosure refuses a line
        // without one.
        text += QLatin1Char('=') + cleanClosureText(closure.text) + QLatin1Char('\n');
    }
    // The machines only when one differs from the default: a plan without
    // keeps the file it had.
    if (settings.machines.isEmpty())
        return text.toUtf8();
    text += QStringLiteral("\n; Maschinen: Gruppe=Aufträge zugleich (ohne Eintrag 1); ihr "
                           "Stillstand steht\n;   unter Betriebsruhe.\n[") +
            MachineSection + QStringLiteral("]\n");
    for (const MachineSettings& machine : settings.machines) {
        // A group that is empty after cleaning is skipped; a line like "=2" would be refused by
        // readMachine.
        const QString group = cleanClosureGroup(machine.group);
        if (!group.isEmpty())
            text +=
                group + QLatin1Char('=') + QString::number(machine.capacity) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

CalendarText readCalendarText(QByteArrayView bytes) {
    Reader reader;
    if (bytes.size() > MaxCalendarFileBytes) {
        // Whole lines only: the cut-off last one is left out.
        bytes = bytes.first(MaxCalendarFileBytes);
        // Cutting at a line break also keeps a multi-byte UTF-8 character from being split, which
        // would make the decoder reject the whole text. With no break at all both searches give -1
        // and nothing is left to read.
        const qsizetype lastBreak = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        bytes = bytes.first(lastBreak + 1);
        reader.result.problems << QStringLiteral("Die Datei ist größer als %1 Bytes; nur der "
                                                 "Anfang wurde gelesen.")
                                      .arg(MaxCalendarFileBytes);
    }
    // Stateless makes an incomplete character at the end an error instead of holding it back for a
    // further call. The decoding runs when the result becomes a QString, so hasError() must be
    // asked after that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        // UTF-16, a picture, a program: nothing in it can be trusted.
        reader.result.problems << QStringLiteral("Die Datei ist kein UTF-8-Text.");
        return reader.result;
    }
    QStringView view(text);
    if (view.startsWith(QChar(0xFEFF)))
        view = view.sliced(1); // a byte-order mark from an editor
    // A zero byte is valid UTF-8 and passes the decoder, so UTF-16 text in plain ASCII letters
    // without a byte-order mark is caught only here.
    if (view.contains(QChar(0))) {
        reader.result.problems << QStringLiteral("Die Datei enthält Null-Bytes.");
        return reader.result;
    }
    // The lines are views into `text`, which has to outlive the loop.
    const QList<QStringView> lines = textLines(view);
    for (qsizetype i = 0; i < lines.size(); ++i)
        reader.readLine(int(i) + 1, lines[i]);
    return reader.result;
}

} // namespace korvelund
