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
// nationwide calendar's file in its copy. When it cannot be made
// (SICHERUNGEN a file or a link, a full disk), the plan's files as they
// stand are kept beside them by a second name (NAME.sicherung-yyyy-MM-dd:
// no copy, no space) until a copy takes them. The day's folder also notes
// each restore made that day (WIEDERHERGESTELLT.TXT), so that the history
// can name it.
class DailyCopies {
public:
    static constexpr int KeptDays = 30;

    explicit DailyCopies(QString configFolder);

    QString folder() const;
    // Before a save on `today`: copies the plan's files unless today has its
    // copy, and removes the copies older than 30 days (only the files this
    // class writes, in folders named as it names them). The day's first
    // state kept beside the plan is what is copied, and it then goes (so do
    // those of earlier days: into their days' folders). Returns an empty
    // text, or the German reason, with the system's where it has one, why
    // not all was copied. Only plain files are copied; a SICHERUNGEN that is
    // a link is not written into; a copy that fails leaves nothing behind.
    QString keep(QDate today);
    // Whether `day` has its copy.
    bool hasCopy(QDate day) const;
    // When today's copy could not be made: keeps the plan's files as they
    // stand beside them (a second name of each; a copy where a file system
    // has none) unless that was done today already. Returns where the
    // orders are kept, or an empty text with the system's reason in `error`.
    QString keepDayStart(QDate today, QString* error);
    // Where the orders of `day`'s first state are kept beside the plan.
    QString dayStartPath(QDate day) const;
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
    // The days' first states kept beside the plan go: today's (copied just
    // now), those of days with a copy or too old; one of a day without a
    // copy becomes that day's copy.
    void takeDayStarts(QDate today);

    QString m_configFolder;
};

} // namespace korvelund
