/*
 * Reads an iCalendar file into orders, with German faults for what cannot be read. The bytes are
 * checked and decoded as UTF-8, contentLines() unfolds and splits them, and readOrderCalendar()
 * walks the lines with a stack of open components. Each VEVENT directly inside the calendar gets
 * an EventReader: take() stores the lines it needs, and finish() at END:VEVENT checks them and
 * builds the order. All readers write into the reading's one list of faults, and a single fault in
 * it leaves the result without events.
 */
#include "ordercalendarreader.h"

#include "colornames.h"
#include "fileread.h"
#include "ordercolors.h"
#include "orderrules.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace korvelund {

namespace {

constexpr qsizetype MaxNameBytes = 255; // what a label's name keeps when read back

QString quoted(const QString& text) {
    return QStringLiteral("„%1“").arg(text);
}

// One content line after unfolding: NAME;PARAM=VALUE:VALUE.
struct ContentLine {
    int line = 0;                      // the file's line it starts on
    QString name;                      // upper case
    QMap<QString, QString> parameters; // names upper case, values unquoted
    QString value;

    QString parameter(const char* key) const { return parameters.value(QLatin1String(key)); }
};

// Splits the text into content lines: a line that starts with a space or a
// tab continues the one before (RFC 5545, 3.1).
QList<ContentLine> contentLines(const QString& text) {
    QList<ContentLine> lines;
    const QStringList physical = text.split(u'\n');
    QString pending;
    int pendingLine = 0;
    // Closes the line gathered so far and appends it to the result; with nothing gathered, as
    // before the first line or after a blank one, it does nothing.
    const auto finish = [&] {
        if (pending.isEmpty())
            return;
        ContentLine content;
        content.line = pendingLine;
        // DTSTART;VALUE=DATE:20260302 splits into the name DTSTART, the parameter VALUE = DATE and
        // the value 20260302. The first colon outside quotes ends the head, since a quoted
        // parameter value may hold colons itself.
        bool quoted = false;
        qsizetype colon = -1;
        for (qsizetype i = 0; i < pending.size(); ++i) {
            const QChar ch = pending.at(i);
            if (ch == u'"')
                quoted = !quoted;
            else if (ch == u':' && !quoted) {
                colon = i;
                break;
            }
        }
        const QString head = colon >= 0 ? pending.left(colon) : pending;
        content.value = colon >= 0 ? pending.mid(colon + 1) : QString();
        // The parameters, each NAME=VALUE, a quoted value may hold ; and :.
        QStringList parts;
        QString part;
        quoted = false;
        for (const QChar ch : head) {
            if (ch == u'"')
                quoted = !quoted;
            if (ch == u';' && !quoted) {
                parts << part;
                part.clear();
            } else {
                part += ch;
            }
        }
        parts << part;
        content.name = parts.takeFirst().trimmed().toUpper();
        for (const QString& parameter : std::as_const(parts)) {
            const qsizetype equals = parameter.indexOf(u'=');
            QString value = equals >= 0 ? parameter.mid(equals + 1) : QString();
            value.remove(u'"');
            // Without an equals sign `equals` is -1, and left(-1) returns the whole text: the
            // parameter is kept with an empty value.
            content.parameters.insert(parameter.left(equals).trimmed().toUpper(), value);
        }
        lines << content;
        pending.clear();
    };
    for (qsizetype index = 0; index < physical.size(); ++index) {
        QString line = physical[index];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // With nothing pending there is no line to continue, so an indented line then starts one
        // of its own.
        if (!line.isEmpty() && (line.front() == u' ' || line.front() == u'\t') &&
            !pending.isEmpty()) {
            // Only the first space or tab belongs to the fold; further ones are part of the value.
            pending += line.mid(1);
            continue;
        }
        finish();
        pending = line;
        pendingLine = int(index) + 1;
    }
    finish();
    return lines;
}

// A TEXT value with its escapes undone (\\ \; \, \n \N).
QString unescapedText(const QString& value) {
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value.at(i);
        // A lone backslash at the very end escapes nothing and is kept.
        if (ch != u'\\' || i + 1 == value.size()) {
            text += ch;
            continue;
        }
        const QChar next = value.at(++i);
        text += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
    }
    return text;
}

// A name or group as the plan keeps it: trimmed, and without byte order marks
// at its start (invisible, and dropped by every later decoding of the bytes,
// so an export would not give them back).
QString labelValue(QString text) {
    text = text.trimmed();
    // Trimmed again after each mark, since spaces may stand behind it and hide a further mark.
    while (text.startsWith(QChar(QChar::ByteOrderMark)))
        text = text.mid(1).trimmed();
    return text;
}

// The items of a TEXT list (CATEGORIES): split at commas that are not escaped.
QStringList textList(const QString& value) {
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // An escaped pair is copied as it stands, so that its comma does not split and
        // unescapedText() undoes it just once: A\,B,C gives the items "A,B" and "C".
        if (value.at(i) == u'\\' && i + 1 < value.size()) {
            item += value.at(i);
            item += value.at(++i);
        } else if (value.at(i) == u',') {
            items << unescapedText(item);
            item.clear();
        } else {
            item += value.at(i);
        }
    }
    // Added even when empty, so the list has at least one item and finish() may take the first.
    items << unescapedText(item);
    return items;
}

// A DATE or DATE-TIME value on the day it names. `endOfRange`: an end at
// midnight belongs to the day before.
struct CalendarTime {
    QDate date;
    std::optional<QTime> time; // none: an all-day DATE
    bool utc = false;
    bool valid() const { return date.isValid() && (!time || time->isValid()); }
    // The date-time on the clock that decides its day.
    QDateTime local() const {
        if (!time)
            return QDateTime(date, QTime(0, 0));
        // The conversion can change the day: 23:30 UTC on 2 March is 00:30 on 3 March where the
        // clock is one hour ahead.
        if (utc)
            return QDateTime(date, *time, Qt::UTC).toLocalTime();
        return QDateTime(date, *time);
    }
};

CalendarTime calendarTime(const ContentLine& line) {
    // Matches the whole value: eight digits, optionally T with six more and a Z. Anything else
    // returns a result whose date is invalid.
    static const QRegularExpression form(
        QStringLiteral("\\A(\\d{4})(\\d{2})(\\d{2})(?:T(\\d{2})(\\d{2})(\\d{2})(Z?))?\\z"));
    CalendarTime result;
    const QRegularExpressionMatch match = form.match(line.value.trimmed());
    if (!match.hasMatch())
        return result;
    result.date =
        QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (match.hasCaptured(4) && !match.captured(4).isEmpty()) {
        result.time = QTime(match.captured(4).toInt(), match.captured(5).toInt(),
                            std::min(match.captured(6).toInt(), 59)); // 60: a leap second
        result.utc = match.captured(7) == u"Z";
    }
    if (line.parameter("VALUE").compare(u"DATE", Qt::CaseInsensitive) == 0 && result.time)
        result.date = QDate(); // VALUE=DATE with a time is no date
    return result;
}

// A DURATION value (P1D, P2W, PT1H30M, -P1D) in seconds; nothing when it is none.
std::optional<qint64> durationSeconds(const QString& value) {
    static const QRegularExpression form(QStringLiteral(
        "\\A([+-]?)P(?:(\\d+)W|(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?)\\z"));
    const QRegularExpressionMatch match = form.match(value.trimmed());
    // The form has only optional parts after the P and after the T, so P, PT and P1DT match it
    // although a number is missing.
    if (!match.hasMatch() || value.trimmed().endsWith(u'P') || value.trimmed().endsWith(u'T'))
        return std::nullopt;
    // Parts that did not match are empty and count as 0: PT1H30M gives 3600 + 1800 = 5400, P2W
    // gives 2 * 7 * 86400 = 1209600.
    const qint64 seconds = match.captured(2).toLongLong() * 7 * 86400 +
                           match.captured(3).toLongLong() * 86400 +
                           match.captured(4).toLongLong() * 3600 +
                           match.captured(5).toLongLong() * 60 + match.captured(6).toLongLong();
    return match.captured(1) == u"-" ? -seconds : seconds;
}

// One VEVENT's lines read into an order, or its faults.
class EventReader {
public:
    // `faults` is kept by reference and shared between events, so it has to outlive the reader.
    EventReader(int beginLine, QStringList& faults)
        : m_faults(faults) {
        m_event.line = beginLine;
    }

    // For SUMMARY, CATEGORIES and the repeat rules the first line counts; for the others a later
    // line replaces the earlier one. Nothing is checked here, so the order in which different
    // properties arrive does not matter.
    void take(const ContentLine& line) {
        if (line.name == u"SUMMARY" && !m_summary)
            m_summary = line;
        else if (line.name == u"CATEGORIES" && !m_categories)
            m_categories = line;
        else if (line.name == u"COLOR")
            m_color = line;
        else if (line.name == u"UID")
            m_event.uid = line.value.trimmed();
        else if (line.name == u"DTSTART")
            m_start = line;
        else if (line.name == u"DTEND")
            m_end = line;
        else if (line.name == u"DURATION")
            m_duration = line;
        else if (line.name == u"STATUS")
            m_cancelled = line.value.trimmed().compare(u"CANCELLED", Qt::CaseInsensitive) == 0;
        else if ((line.name == u"RRULE" || line.name == u"RDATE") && !m_repeats)
            m_repeats = line;
    }

    // The event as an order, or nothing (a fault was told, or it is cancelled).
    std::optional<CalendarEvent> finish() {
        const QString summary = m_summary ? labelValue(unescapedText(m_summary->value)) : QString();
        // How faults name this event; set first because readDays() uses it as well.
        m_title = summary.isEmpty() ? QStringLiteral("ohne Titel") : quoted(summary);
        // Before any check, so a cancelled event can't cause a fault.
        if (m_cancelled)
            return std::nullopt;
        // The list may already hold faults of earlier events, so only growth beyond this count
        // speaks against this one.
        const qsizetype faultsBefore = m_faults.size();
        PlanOrder& order = m_event.order;
        order.name = labelText(summary, m_summary ? m_summary->line : m_event.line,
                               QStringLiteral("Der Name (SUMMARY)"))
                         .toUtf8();
        if (order.name.isEmpty())
            order.name = "?";
        // Counted in UTF-8 bytes, where an umlaut takes two. The name ? is one byte long, so a
        // name over the limit came from a SUMMARY and m_summary is set.
        if (order.name.size() > MaxNameBytes)
            fault(m_summary->line,
                  QStringLiteral("Der Name ist länger als %1 Bytes.").arg(MaxNameBytes));
        if (m_categories) {
            // An order has one group, so categories after the first are passed over.
            const QString group = labelValue(textList(m_categories->value).constFirst());
            order.group = labelText(group, m_categories->line,
                                    QStringLiteral("Die Gruppe "
                                                   "(CATEGORIES)"))
                              .toUtf8();
            // Set even for an empty CATEGORIES, in which case matchCalendarEvents() takes the
            // empty group over instead of keeping the order's old one.
            m_event.hasGroup = true;
        }
        // The default for an event without a usable colour; hasColor then stays false, and the
        // matching can keep the order's own colour.
        order.colorCode = colorCodeText(0);
        if (m_color) {
            const std::optional<std::int32_t> code = colorCodeOfText(m_color->value.trimmed());
            if (code && orderColorIndex(*code) >= 0) {
                order.colorCode = colorCodeText(*code);
                m_event.hasColor = true;
            }
        }
        if (m_repeats)
            fault(m_repeats->line, QStringLiteral("Der Termin %1 wiederholt sich (%2); eingelesen "
                                                  "werden nur einzelne Termine.")
                                       .arg(m_title, m_repeats->name));
        readDays();
        if (m_faults.size() != faultsBefore)
            return std::nullopt;
        return m_event;
    }

private:
    void fault(int line, const QString& text) {
        m_faults << QStringLiteral("Zeile %1: %2").arg(line).arg(text);
    }

    // A name or group: what the plan's label can hold.
    QString labelText(const QString& text, int line, const QString& what) {
        // Each mark found is a fault of its own. The text is returned all the same; finish() drops
        // the event because the list of faults has grown.
        for (const char mark : {'|', '(', ')'}) {
            if (text.contains(QLatin1Char(mark)))
                fault(line, QStringLiteral("%1 darf kein %2 enthalten: %3.")
                                .arg(what, quoted(QString(QLatin1Char(mark))), quoted(text)));
        }
        if (std::any_of(text.begin(), text.end(),
                        [](QChar ch) { return ch.unicode() < 32 || ch.unicode() == 0x7F; }))
            fault(line, QStringLiteral("%1 darf keinen Zeilenumbruch und kein Steuerzeichen "
                                       "enthalten: %2.")
                            .arg(what, quoted(QString(text).replace(u'\n', u' '))));
        return text;
    }

    // The first day and the number of days the event takes.
    void readDays() {
        if (!m_start) {
            fault(m_event.line,
                  QStringLiteral("Der Termin %1 hat keinen Beginn (DTSTART).").arg(m_title));
            return;
        }
        const CalendarTime start = calendarTime(*m_start);
        if (!start.valid()) {
            fault(m_start->line, QStringLiteral("%1 ist kein gültiger Beginn (DTSTART) des "
                                                "Termins %2.")
                                     .arg(quoted(m_start->value), m_title));
            return;
        }
        const QDateTime begin = start.local();
        QDateTime end;
        if (m_end) {
            const CalendarTime stop = calendarTime(*m_end);
            // Start and end must be of one kind, both dates or both with a time, because the count
            // of days below treats the two differently.
            if (!stop.valid() || stop.time.has_value() != start.time.has_value()) {
                fault(m_end->line, QStringLiteral("%1 ist kein gültiges Ende (DTEND) des "
                                                  "Termins %2.")
                                       .arg(quoted(m_end->value), m_title));
                return;
            }
            end = stop.local();
        } else if (m_duration) {
            const std::optional<qint64> seconds = durationSeconds(m_duration->value);
            if (!seconds) {
                fault(m_duration->line, QStringLiteral("%1 ist keine gültige Dauer (DURATION) "
                                                       "des Termins %2.")
                                            .arg(quoted(m_duration->value), m_title));
                return;
            }
            // A negative duration is let through here and caught by the check of end against
            // begin.
            end = begin.addSecs(*seconds);
        } else {
            // RFC 5545: a date alone takes that day, a date-time no time at all.
            end = start.time ? begin : begin.addDays(1);
        }
        if (end < begin) {
            // With neither DTEND nor DURATION the end is never before the beginning, so one of the
            // two is set here.
            fault((m_end ? *m_end : *m_duration).line,
                  QStringLiteral("Der Termin %1 endet vor seinem Beginn.").arg(m_title));
            return;
        }
        const QDate first = begin.date();
        // The day after the last: all-day ends are exclusive, and so is a
        // timed end at midnight; a timed end later in a day takes that day.
        QDate after = end.date();
        // A timed event from 2 March 22:00 to 3 March 00:00 leaves `after` at 3 March, one day;
        // ending at 01:00 instead moves it to 4 March, two days. An event of no length at midnight
        // still takes its day, hence the second condition.
        if (start.time && (end.time() != QTime(0, 0) || end == begin))
            after = after.addDays(1);
        // An all-day event whose DTEND equals its DTSTART would come to 0 days; it is counted as
        // one.
        const qint64 days = std::max<qint64>(1, first.daysTo(after));
        if (days > MaxDuration) {
            fault(m_start->line, QStringLiteral("Der Termin %1 dauert %2 Tage; ein Auftrag dauert "
                                                "höchstens %3 Tage.")
                                     .arg(m_title)
                                     .arg(std::min<qint64>(days, 999999))
                                     .arg(MaxDuration));
            return;
        }
        m_event.order.firstDay = first;
        m_event.order.duration = int(days);
    }

    QStringList& m_faults;
    CalendarEvent m_event;
    QString m_title;
    std::optional<ContentLine> m_summary;
    std::optional<ContentLine> m_categories;
    std::optional<ContentLine> m_color;
    std::optional<ContentLine> m_start;
    std::optional<ContentLine> m_end;
    std::optional<ContentLine> m_duration;
    std::optional<ContentLine> m_repeats;
    bool m_cancelled = false;
};

} // namespace

OrderCalendarReading readOrderCalendar(const QByteArray& bytes) {
    OrderCalendarReading reading;
    // Asked before decoding, because UTF-16 would otherwise only be reported as invalid UTF-8.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        reading.faults << QStringLiteral("Zeile 1: Die Datei ist in UTF-16 gespeichert; erwartet "
                                         "wird ein Kalender in UTF-8.");
        return reading;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (decoder.hasError()) {
        reading.faults << QStringLiteral("Die Datei ist kein gültiges UTF-8.");
        return reading;
    }
    const QList<ContentLine> lines = contentLines(text);
    qsizetype first = 0;
    // A line of spaces at the top yields a content line without a name; it is skipped.
    while (first < lines.size() && lines[first].name.isEmpty())
        ++first;
    if (first == lines.size() || lines[first].name != u"BEGIN" ||
        lines[first].value.trimmed().compare(u"VCALENDAR", Qt::CaseInsensitive) != 0) {
        reading.faults << QStringLiteral("Zeile %1: Die Datei ist kein iCalendar-Kalender (sie "
                                         "beginnt nicht mit BEGIN:VCALENDAR).")
                              .arg(first < lines.size() ? lines[first].line : 1);
        return reading;
    }

    // The components open at each line; only the VEVENTs of the calendar
    // itself are orders, their alarms are passed over.
    QStringList open;
    std::optional<EventReader> event;
    // The walk goes on after END:VCALENDAR, so events of a further calendar in the same file are
    // read too.
    for (qsizetype index = first; index < lines.size(); ++index) {
        const ContentLine& line = lines[index];
        const QString component = line.value.trimmed().toUpper();
        if (line.name == u"BEGIN") {
            open << component;
            // Comparing the whole stack rules out a VEVENT nested in anything else.
            if (open == QStringList{QStringLiteral("VCALENDAR"), QStringLiteral("VEVENT")}) {
                event.emplace(line.line, reading.faults);
            }
        } else if (line.name == u"END") {
            if (open.isEmpty() || open.constLast() != component) {
                reading.faults << QStringLiteral("Zeile %1: END:%2 schließt nichts, was offen "
                                                 "ist.")
                                      .arg(line.line)
                                      .arg(component);
                // The nesting can no longer be relied on, so the walk ends; the check for a
                // cut-off file below stays silent because a fault is already noted.
                break;
            }
            if (open.size() == 2 && component == u"VEVENT" && event) {
                if (std::optional<CalendarEvent> read = event->finish())
                    reading.events << *read;
                event.reset();
            }
            open.removeLast();
        } else if (event && open.size() == 2) {
            // At a depth of 2 the line belongs to the event itself. Lines of an alarm inside it
            // are deeper and must not overwrite the event's own DURATION, for instance.
            event->take(line);
        }
    }
    if (reading.faults.isEmpty() && !open.isEmpty())
        reading.faults << QStringLiteral("Die Datei endet, bevor END:%1 den Kalender schließt; "
                                         "sie ist wohl abgeschnitten.")
                              .arg(open.constLast());
    // Cancelled events alone are nothing to read either.
    if (reading.faults.isEmpty() && reading.events.isEmpty())
        reading.faults << QStringLiteral("Die Datei enthält keine Termine.");
    if (!reading.ok())
        reading.events.clear();
    return reading;
}

OrderCalendarReading readOrderCalendarFile(const QString& path) {
    // A calendar of years of events is a few megabytes; far beyond is no such file.
    constexpr qint64 MaxCalendarBytes = 16 * 1024 * 1024;
    QString why;
    // When the file cannot be read, `why` becomes the reading's only fault.
    if (const std::optional<QByteArray> bytes = readChosenFile(path, MaxCalendarBytes, &why))
        return readOrderCalendar(*bytes);
    OrderCalendarReading reading;
    reading.faults << why;
    return reading;
}

} // namespace korvelund
