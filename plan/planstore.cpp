/*
 * Moves the plan between memory and the two files in the configuration folder, and rolls its base
 * date towards today. A day cell's real date is counted from the base date, so the two must change
 * together, in memory and on disk. readSettings has to run before rollStartDate, because a date it
 * cannot read sets a flag that blocks the roll until setBaseDate clears it. The two store
 * functions write only the file; the members keep their values.
 */
#include "planstore.h"

#include "configfolder.h"
#include "planerror.h"
#include "roll.h"
#include "settingsfile.h"
#include "usermessages.h"

#include <QFileInfo>

namespace korvelund {

namespace {
const QString StartDateSection = QStringLiteral("StartDateSTR");
const QString CellSizeSection = QStringLiteral("GridCellSize");
const QString ValueKey = QStringLiteral("Value");
} // namespace

PlanStore::PlanStore(QString configFolder, UserMessages& messages, const QLocale& locale)
    : m_configFolder(std::move(configFolder))
    , m_messages(messages)
    , m_dates(locale) {}

QString PlanStore::ordersFilePath() const {
    return korvelund::ordersFilePath(m_configFolder);
}

QString PlanStore::settingsFilePath() const {
    return korvelund::settingsFilePath(m_configFolder);
}

void PlanStore::readSettings() {
    try {
        const SettingsFile settings(settingsFilePath());
        // Without a stored entry the current base date's own text comes back, so it takes the same
        // path through the parser as a stored one.
        const QString stored = settings.readString(StartDateSection, ValueKey, baseDateText());
        const QDate date = readStoredDate(stored, m_dates);
        if (date.isValid()) {
            m_timeline.setBaseDate(date);
        } else {
            // Set before the message is built, because baseDateText() there reads the date from
            // the timeline.
            m_timeline.setBaseDate(defaultBaseDate());
            m_baseDateUnreadable = true;
            m_messages.showError(
                QStringLiteral("Das gespeicherte Startdatum „%1“ in %2 ist kein gültiges Datum. "
                               "Der Plan beginnt deshalb am %3 und wird in dieser Sitzung nicht "
                               "weitergerollt, damit die Aufträge nicht verschoben werden.")
                    .arg(stored, settingsFilePath(), baseDateText()));
        }
        // Reached after an unreadable date too, so a bad date does not cost the user the stored
        // width.
        m_cellWidth = settings.readInteger(CellSizeSection, ValueKey, m_cellWidth);
    } catch (const PlanError& error) {
        m_messages.showError(error.message());
    }
}

void PlanStore::storeBaseDate(QDate date) {
    SettingsFile settings(settingsFilePath());
    settings.writeString(StartDateSection, ValueKey, m_dates.toText(date));
}

void PlanStore::storeCellWidth(int width) {
    SettingsFile settings(settingsFilePath());
    settings.writeInteger(CellSizeSection, ValueKey, width);
}

bool PlanStore::ordersFileExists() const {
    return QFileInfo::exists(ordersFilePath());
}

LoadResult PlanStore::loadOrders() {
    return loadGridFromFile(m_table, ordersFilePath(), m_messages);
}

void PlanStore::saveOrders() {
    saveGridToFile(m_table, ordersFilePath(), m_messages);
}

int PlanStore::rollStartDate(QDate today) {
    // Against a guessed base date the roll would shift the saved day cells
    // away from their real dates for good.
    if (m_baseDateUnreadable)
        return 0;
    const int days = daysToRoll(m_table, baseDate(), today);
    if (days <= 0)
        return 0;
    // With days = 3, a base date of 10 May becomes 13 May, and an order on 15 May goes from 5 to 2
    // days after the base.
    const QDate newBase = baseDate().addDays(days);
    // The shift works on a copy, so each early return below leaves the table on screen as it was.
    PlanTable shifted = m_table;
    shiftDayCells(shifted, days);
    try {
        storeBaseDate(newBase);
    } catch (const PlanError& error) {
        m_messages.showError(error.message());
        return 0;
    }
    try {
        writeOrdersFile(shifted, ordersFilePath());
    } catch (const PlanError& error) {
        // The stored base date must not run ahead of the stored day cells, or
        // the next start would show every order that many days late: put it back.
        QString message = error.message();
        try {
            // The timeline still holds the old date here, which is why it may change only after
            // both files are written.
            storeBaseDate(baseDate());
        } catch (const PlanError& undo) {
            message += u'\n' + undo.message();
        }
        m_messages.showError(message);
        return 0;
    }
    m_timeline.setBaseDate(newBase);
    m_table = std::move(shifted);
    return days;
}

} // namespace korvelund
