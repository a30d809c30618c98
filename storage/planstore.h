#pragma once

#include "datetext.h"
#include "filestamp.h"
#include "ordersfile.h"
#include "outcome.h"
#include "plantable.h"
#include "timeline.h"

#include <QDate>
#include <QString>

namespace korvelund {

class PlanError;
class PlanPersistence;

// The plan and everything that outlives a run: the table of orders, the base
// date (the date of day column 0), the day column width, and the two files in
// the configuration folder that keep them. What it has to tell the user (a
// failed write, a file kept aside) it returns; it shows nothing itself.
//
// Its table, base date and day width are read-only to everybody: they change
// by the store's own file work (reading, the roll) and otherwise only through
// the plan's one writer on screen, the model (view/planmodel.h), which tells
// the view of every change. A plan without a view reaches the writing part
// through a subclass (the tests do).
class PlanStore {
public:
    static constexpr int DefaultCellWidth = 8;

    explicit PlanStore(QString configFolder, const QLocale& locale = QLocale());

    const PlanTable& table() const { return m_table; }
    const DateText& dates() const { return m_dates; }

    // The base date and today live in the timeline.
    const Timeline& timeline() const { return m_timeline; }
    // Where today comes from (tests set a fixed day; empty: the system's).
    void setClock(Timeline::Clock clock) { m_timeline.setClock(std::move(clock)); }
    QDate baseDate() const { return m_timeline.baseDate(); }
    QString baseDateText() const { return m_dates.toText(baseDate()); }
    int cellWidth() const { return m_cellWidth; }

    QString configFolder() const { return m_configFolder; }
    QString ordersFilePath() const;
    QString settingsFilePath() const;

    // A read-only store writes nothing: a second window on a plan that another
    // window edits. It neither finishes an interrupted roll nor cleans up.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Keeps the plan somewhere else than in the two files (a shared plan on
    // a server): reading, saving, the settings and the roll go there, the
    // files are left alone. Not owned; null: the files.
    void setPersistence(PlanPersistence* persistence) { m_persistence = persistence; }
    // Keeps a copy of both files per day, before the day's first save
    // (DailyCopies); the program's window turns it on for the local plan.
    void setKeepsDailyCopies(bool keeps) { m_keepsDailyCopies = keeps; }
    PlanPersistence* persistence() const { return m_persistence; }
    // Whether an undo may put an earlier base date back (the files) or the
    // plan stays on the base date it has (a server rolls for everybody).
    bool keepsBaseDate() const;

    // Reading the files and the roll are the store's own work on its table.
    // With the plan on screen they run through the model (PlanModel::
    // readSettings, loadOrders, reload, roll), which tells the view.

    // Reads the base date and the cell width; missing entries keep the current
    // values. A writable store first finishes a roll that a crash interrupted
    // and removes its own stale temporaries. A folder that cannot be used is
    // told once, in one message. A stored base date in any known form is
    // taken provisionally; loadOrders() checks it against the orders.
    Outcome readSettings();
    // Store one setting at once; a failure fails the outcome (a folder that
    // cannot be used is told only once). The width is stored together with
    // the base date this plan stands on.
    Outcome storeBaseDate(QDate date);
    Outcome storeCellWidth(int width);

    bool ordersFileExists() const;
    // Loads the orders, then checks the base date against them: a stored date
    // that is missing, unreadable or contradicts the orders' own dates is
    // replaced by the date the orders agree on, which is stored and told.
    [[nodiscard]] LoadResult loadOrders();
    // Writes the table to the orders file; a failure fails the outcome.
    Outcome saveOrders();

    // Moves the base date towards today while the first day columns are free,
    // shifting the day cells with it; both files are replaced as one step
    // (a crash in between is finished at the next start). When the files
    // cannot be written nothing moves and the outcome fails. Nothing rolls
    // while the base date is not known.
    struct Roll {
        int days = 0; // the days rolled
        Outcome outcome;
    };
    [[nodiscard]] Roll rollStartDate(QDate today);

    // Reads both files again into an emptied table (a read-only window
    // following the saves of the window that edits the plan).
    Outcome reload();

protected:
    // The writing part: the model, or a subclass for a plan without a view.
    friend class PlanModel;
    PlanTable& writableTable() { return m_table; }
    // A base date set anew (an undo, another PC's plan, a fresh plan) is
    // known, so the plan may roll again.
    void setBaseDate(QDate date) {
        m_timeline.setBaseDate(date);
        m_rollBlocked = false;
    }
    void setCellWidth(int width) { m_cellWidth = width; }

private:
    void prepareFolder();
    bool folderUsable(QString* reason) const;
    void reportFailure(const PlanError& error);
    // What the operation that ends now has to tell; a failure without a new
    // text (the folder was reported before) still fails.
    Outcome takeReport(bool succeeded = true);
    bool writeBaseDate(QDate date);
    // Takes the base date the orders agree on; returns what to tell about it.
    QString reconcileBaseDate();
    void showBaseDateFinding(const QString& note);
    // A file that must not be replaced: nothing is written from now on.
    void stopWriting(const QString& message);
    // Before a write: a file changed by someone else since we last read or
    // wrote it is copied aside and the user is told; when no copy can be
    // made, FileError (the write must not happen).
    void keepOutsideEdit(const QString& path, FileStamp& known);
    QByteArray settingsContent(bool withBaseDate, QDate baseDate, bool withCellWidth) const;
    void writeSettings(const QByteArray& content);
    // Before the day's first write: the day's copy of both files (DailyCopies).
    void keepDailyCopy();

    QString m_configFolder;
    DateText m_dates;
    PlanTable m_table;
    Timeline m_timeline;
    int m_cellWidth = DefaultCellWidth;
    bool m_rollBlocked = false;
    bool m_readOnly = false;
    bool m_folderReported = false;
    Outcome m_report; // gathered during one public operation
    PlanPersistence* m_persistence = nullptr;
    QString m_storedBaseText;   // as read; empty when the entry was missing
    QList<QDate> m_storedDates; // every reading of it
    QDate m_dailyCopyDay;       // the day whose copy was seen to
    bool m_keepsDailyCopies = false;
    FileStamp m_ordersStamp;
    QByteArray m_nextOrdersBuffer; // the bytes of the save before last, to build the next in
    FileStamp m_settingsStamp;
    bool m_settingsDurable = false; // the stamped bytes were read, or written and synced
};

} // namespace korvelund
