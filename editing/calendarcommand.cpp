/*
 * Checks a complete set of calendar settings and hands it to the plan in one go. Closures and
 * machines are rebuilt entry by entry in a copy, and the first entry that breaks a rule ends the
 * command with a message. The plan and the command's own settings change only after every check
 * has passed.
 */
#include "calendarcommand.h"

#include "plandocument.h"

namespace korvelund {

CalendarCommand::CalendarCommand(CalendarSettings settings, QString name)
    : m_settings(std::move(settings))
    , m_name(std::move(name)) {}

Outcome CalendarCommand::perform(PlanDocument& plan) {
    // What is kept is cleaned as the file keeps it: the text on one line,
    // only whole ranges, at most as many as the file takes.
    CalendarSettings cleaned = m_settings;
    // The copy keeps the weekdays and other settings; its lists are emptied here and refilled from
    // m_settings, which stays unchanged while it is being read.
    cleaned.closures.clear();
    for (Closure closure : std::as_const(m_settings.closures)) {
        if (!closure.isValid())
            return Outcome::failure(QStringLiteral("Eine Betriebsruhe braucht einen ersten und "
                                                   "einen letzten Tag, der erste nicht nach dem "
                                                   "letzten."));
        // The loop variable is a copy, so cleaning it does not touch m_settings.
        closure.text = cleanClosureText(closure.text);
        closure.group = cleanClosureGroup(closure.group);
        cleaned.closures.append(closure);
    }
    cleaned.machines.clear();
    for (MachineSettings machine : std::as_const(m_settings.machines)) {
        machine.group = cleanClosureGroup(machine.group);
        // Tested after cleaning, so a group name that cleans down to nothing is refused as well.
        // The capacity may be 1 up to and including MaxCapacity.
        if (machine.group.isEmpty() || machine.capacity < 1 ||
            machine.capacity > MachineSettings::MaxCapacity)
            return Outcome::failure(QStringLiteral("Eine Maschine braucht eine Gruppe und 1 bis "
                                                   "%1 Aufträge zugleich.")
                                        .arg(MachineSettings::MaxCapacity));
        cleaned.setMachine(machine);
    }
    // Counts the rebuilt list, that is, what setMachine has actually stored, not the number of
    // entries handed in.
    if (cleaned.machines.size() > CalendarSettings::MaxMachines)
        return Outcome::failure(QStringLiteral("Es sind höchstens %1 Maschinen möglich.")
                                    .arg(CalendarSettings::MaxMachines));
    if (cleaned.closures.size() > CalendarSettings::MaxClosures)
        return Outcome::failure(QStringLiteral("Es sind höchstens %1 Zeiten der Betriebsruhe "
                                               "möglich.")
                                    .arg(CalendarSettings::MaxClosures));
    // Only bits within AllWeekdays count, so a value with nothing but other bits set is refused
    // like 0.
    if ((cleaned.workingWeekdays & CalendarSettings::AllWeekdays) == 0)
        return Outcome::failure(
            QStringLiteral("Mindestens ein Wochentag muss ein Arbeitstag sein."));
    // From here on m_settings holds the cleaned form, the same that the plan receives.
    m_settings = std::move(cleaned);
    plan.setCalendar(m_settings);
    return {};
}

} // namespace korvelund
