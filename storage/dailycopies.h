#pragma once

#include "calendarsettings.h"
#include "plantable.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace korvelund {

// One day's copy of the plan's files.
struct DailyCopy {
    QDate day;         // the day it was taken, before that day's first change
    QString folder;    // .../SICHERUNGEN/2026-12-21
    QDateTime savedAt; // when the plan it holds was saved (the file's own time)
};

// A copy read back.
struct CopiedPlan {
    PlanTable table;
    QDate baseDate;
    int cellWidth = 0;
    // The workshop's calendar; none in a copy taken before copies held it,
    // or whose calendar cannot be read whole.
    std::optional<CalendarSettings> calendar;
    QStringList problems; // what could not be read in full, in German
};

// A state of the plan put back from a copy ("Wiederherstellen"): when, the
// time the copy's plan was saved at, and the row (0: the whole plan).
struct CopyRestore {
    QDateTime at;
    QDateTime stateOf;
    int row = 0;
    bool operator==(const CopyRestore&) const = default;
};

// Keeps a copy of ORDERS.TXT, INIFILE.INI and KALENDER.INI for each day the
// plan or its calendar is changed, for the last 30 days, in SICHERUNGEN/
// beside them (one folder per day, named yyyy-MM-dd, for the plan's owner
// only). A copy is the plan as the day found it: taken before that day's
// first save, never overwritten; a plan without KALENDER.INI gets the
// nationwide calendar's file in its copy. The day's folder also notes each
// restore made that day (WIEDERHERGESTELLT.TXT), so that the history can
// name it.
class DailyCopies {
public:
    static constexpr int KeptDays = 30;

    explicit DailyCopies(QString configFolder);

    QString folder() const;
    // Before a save on `today`: copies the two files unless today has its
    // copy, and removes the copies older than 30 days (only the files this
    // class writes, in folders named as it names them). Returns an empty text,
    // or the German reason nothing was copied. Only plain files are copied;
    // a SICHERUNGEN that is a link is not written into.
    QString keep(QDate today);
    // Newest first.
    QList<DailyCopy> list() const;
    // The whole plan of a copy.
    CopiedPlan read(const DailyCopy& copy) const;
    // One row of a copy, its day cells moved onto `baseDate` (the plan has
    // rolled on since); nothing when the copy cannot be read or has no such row.
    std::optional<std::vector<QByteArray>> readRow(const DailyCopy& copy, int row,
                                                   QDate baseDate) const;

    // Notes in today's copy that `restore` was made (after that day's copy
    // was taken, by the restore's save). Returns an empty text, or the German
    // reason it could not be noted.
    QString noteRestore(QDate today, const CopyRestore& restore) const;
    // The restores made on the day of `copy`, in their order.
    QList<CopyRestore> restoresOf(const DailyCopy& copy) const;

private:
    QString m_configFolder;
};

} // namespace korvelund
