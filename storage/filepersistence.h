#pragma once

#include "calendarfile.h"
#include "datetext.h"
#include "filestamp.h"
#include "planpersistence.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvelund {

class PlanError;

// The plan kept in the files of a folder on this PC: ORDERS.TXT (the cells),
// INIFILE.INI (base date and day width), KALENDER.INI (the calendar),
// AUFTRAEGE.INI (order numbers and what the plan knows of orders) and
// ARCHIV.INI (the archived orders, once there are any). Each save
// replaces a file only when it is whole; a file changed by someone else is
// kept aside before it is overwritten; a file that cannot be read, or is no
// plan, is never replaced; the two-file roll is journalled; the day's first
// save keeps a copy of the day (DailyCopies).
class FilePersistence : public PlanPersistence {
public:
    using Clock = std::function<QDate()>;

    // `dates` is the plan's date text, `today` its clock; both outlive this.
    FilePersistence(QString configFolder, const DateText& dates, Clock today);

    QString configFolder() const { return m_configFolder; }
    QString ordersFilePath() const;
    QString settingsFilePath() const;
    QString orderInfoFilePath() const;
    QString archiveFilePath() const;

    // A read-only place writes nothing: a second window on a plan that
    // another window edits. It neither finishes an interrupted roll nor cleans up.
    void setReadOnly(bool readOnly);
    // Keeps a copy of both files per day, before the day's first save
    // (DailyCopies); the program's window turns it on for the local plan.
    void setKeepsDailyCopies(bool keeps) { m_keepsDailyCopies = keeps; }
    // Called with the German text of why today's copy could not be made,
    // once, and with an empty text once a copy is made again: a state of
    // the plan's folder for the window's state line, not a failure of a save.
    void setDailyCopyStateShown(std::function<void(const QString&)> shown) {
        m_dailyCopyStateShown = std::move(shown);
    }

    SettingsRead readSettings() override;
    bool hasOrders() const override;
    OrdersRead loadOrders(const PlanTable& shape) override;
    Outcome save(const PlanDocument& plan, const PlanChanges& changes) override;
    RollDone roll(const PlanDocument& plan, QDate today) override;
    bool isReadOnly() const override { return m_readOnly; }
    bool keepsBaseDate() const override { return false; }
    QString planName() const override { return QStringLiteral("Plan"); }
    bool keepsArchive() const override { return true; }
    CalendarStore& calendarStore() override { return m_calendar; }
    CalendarFile& calendarFile() { return m_calendar; }

private:
    void prepareFolder();
    // The base date is a guess: the plan does not roll while it stands on it.
    void blockRoll(QDate guessedBaseDate);
    bool rollBlocked(QDate baseDate) const;
    bool folderUsable(QString* reason) const;
    void reportFailure(const PlanError& error);
    // What the operation that ends now has to tell; a failure without a new
    // text (the folder was reported before) still fails.
    Outcome takeReport(bool succeeded = true);
    bool writeBaseDate(QDate date);
    bool writeDayWidth(int width, QDate baseDate);
    bool writeOrders(const PlanTable& table);
    // AUFTRAEGE.INI as `plan` would have it, when that is to be written.
    std::optional<QByteArray> orderInfoToWrite(const PlanDocument& plan) const;
    bool writeOrderInfo(const QByteArray& content);
    // ARCHIV.INI as `plan` would have it, when that is to be written.
    std::optional<QByteArray> archiveToWrite(const PlanDocument& plan) const;
    // Two or three of ORDERS.TXT (when `table` is given), AUFTRAEGE.INI and
    // ARCHIV.INI replaced as one step (RollJournal); one alone by itself.
    bool writeTogether(const PlanTable* table, const std::optional<QByteArray>& info,
                       const std::optional<QByteArray>& archive);
    bool writeArchive(const QByteArray& content);
    // The numbers of the orders just read from ORDERS.TXT, from AUFTRAEGE.INI.
    void readOrderInfo(OrdersRead& result);
    // The archived orders, from ARCHIV.INI.
    void readArchive(OrdersRead& result);
    // Takes the base date the orders agree on; returns what to tell about it.
    QString reconcileBaseDate(const PlanTable& table, QDate& baseDate);
    void showBaseDateFinding(const QString& note);
    // A file that must not be replaced: nothing is written from now on.
    void stopWriting(const QString& message);
    // Before a write: a file changed by someone else since we last read or
    // wrote it is copied aside and the user is told; when no copy can be
    // made, FileError (the write must not happen).
    void keepOutsideEdit(const QString& path, FileStamp& known);
    QByteArray settingsContent(bool withBaseDate, QDate baseDate, bool withDayWidth,
                               int dayWidth) const;
    void writeSettings(const QByteArray& content);
    // Before the day's first write: the day's copy of both files (DailyCopies).
    void keepDailyCopy();
    void tellDailyCopyState(const QString& text);

    QString m_configFolder;
    const DateText& m_dates;
    Clock m_today;
    CalendarFile m_calendar;
    bool m_rollBlocked = false; // the base date read is only a guess...
    QDate m_guessedBaseDate;    // ...namely this one
    bool m_readOnly = false;
    bool m_folderReported = false;
    Outcome m_report;           // gathered during one public operation
    QString m_storedBaseText;   // as read; empty when the entry was missing
    QList<QDate> m_storedDates; // every reading of it
    QDate m_dailyCopyDay;       // the day whose copy was seen to
    bool m_keepsDailyCopies = false;
    QString m_dailyCopyState; // as last told
    std::function<void(const QString&)> m_dailyCopyStateShown;
    FileStamp m_ordersStamp;
    QByteArray m_nextOrdersBuffer; // the bytes of the save before last, to build the next in
    FileStamp m_settingsStamp;
    FileStamp m_orderInfoStamp;
    bool m_orderInfoWritable = true; // false: a file there that could not be read
    FileStamp m_archiveStamp;
    bool m_archiveWritable = true;  // false: a file there that could not be read
    bool m_settingsDurable = false; // the stamped bytes were read, or written and synced
};

} // namespace korvelund
