/*
 * Brings closure texts and group names into the form they are kept in, and finds or replaces a
 * machine's settings by group. Groups are compared only after both sides went through the same
 * cleaning, so a raw name matches its kept form. Default capacity is stored as no entry at all,
 * which machine() turns back into a default.
 */
#include "calendarsettings.h"

namespace korvelund {

namespace {

// One line: control characters and line separators become spaces.
QString oneLine(const QString& text) {
    QString clean = text;
    for (QChar& ch : clean) {
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator ||
            ch == QChar::ParagraphSeparator)
            ch = u' ';
    }
    return clean.trimmed();
}

QString cutAt(QString text, int length) {
    if (text.size() <= length)
        return text;
    text.truncate(length);
    // No half of a surrogate pair at the cut.
    if (text.back().isHighSurrogate())
        text.chop(1);
    // Trimmed again, since the cut can fall just after a space.
    return text.trimmed();
}

} // namespace

QString cleanClosureText(const QString& text) {
    return cutAt(oneLine(text), CalendarSettings::MaxClosureTextLength);
}

QString cleanClosureGroup(const QString& group) {
    QString clean = oneLine(group);
    for (QChar& ch : clean) {
        if (ch == u'|' || ch == u'(' || ch == u')' || ch == u'=')
            ch = u'?';
    }
    // Each character was replaced by exactly one, so cutting last measures the final length.
    return cutAt(clean, CalendarSettings::MaxGroupLength);
}

bool sameGroup(QStringView closureGroup, QStringView orderGroup) {
    return cleanClosureGroup(closureGroup.toString())
               .compare(cleanClosureGroup(orderGroup.toString()), Qt::CaseInsensitive) == 0;
}

QString weekdayShortName(int dayOfWeek) {
    static const char* const Names[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(Names[dayOfWeek - 1]) : QString();
}

MachineSettings CalendarSettings::machine(const QString& group) const {
    for (const MachineSettings& each : machines) {
        if (sameGroup(each.group, group))
            return each;
    }
    MachineSettings none;
    none.group = group;
    return none;
}

void CalendarSettings::setMachine(const MachineSettings& machine) {
    // Removed whatever the new capacity is, so a group never has two entries and a return to the
    // default leaves none. A changed machine moves to the end.
    machines.removeIf(
        [&](const MachineSettings& each) { return sameGroup(each.group, machine.group); });
    if (machine.capacity != MachineSettings::DefaultCapacity)
        machines.append(machine);
}

} // namespace korvelund
