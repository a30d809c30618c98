#include "calendarsettings.h"

namespace korvelund {

QString cleanClosureText(const QString& text) {
    QString clean = text;
    for (QChar& ch : clean) {
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator ||
            ch == QChar::ParagraphSeparator)
            ch = u' ';
    }
    clean = clean.trimmed();
    if (clean.size() > CalendarSettings::MaxClosureTextLength) {
        clean.truncate(CalendarSettings::MaxClosureTextLength);
        // No half of a surrogate pair at the cut.
        if (clean.back().isHighSurrogate())
            clean.chop(1);
        clean = clean.trimmed();
    }
    return clean;
}

QString cleanMachineGroup(QStringView group) {
    QString clean = group.toString();
    for (QChar& ch : clean) {
        if (ch.category() == QChar::Other_Control || ch == u'|')
            ch = u' ';
    }
    return clean.trimmed().left(MachineSettings::MaxGroupLength).trimmed();
}

MachineSettings CalendarSettings::machine(const QString& group) const {
    for (const MachineSettings& each : machines) {
        if (each.group.compare(group, Qt::CaseInsensitive) == 0)
            return each;
    }
    MachineSettings none;
    none.group = group;
    return none;
}

void CalendarSettings::setMachine(const MachineSettings& machine) {
    machines.removeIf([&](const MachineSettings& each) {
        return each.group.compare(machine.group, Qt::CaseInsensitive) == 0;
    });
    if (machine.capacity != MachineSettings::DefaultCapacity || !machine.downtimes.isEmpty())
        machines.append(machine);
}

} // namespace korvelund
