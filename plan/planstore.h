#pragma once

#include "datetext.h"
#include "ordersfile.h"
#include "plantable.h"
#include "timeline.h"

#include <QDate>
#include <QString>

namespace korvelund {

class UserMessages;

// The plan and everything that outlives a run: the table of orders, the base
// date (the date of day column 0), the day column width, and the two files in
// the configuration folder that keep them.
class PlanStore {
public:
    static constexpr int DefaultCellWidth = 8;

    PlanStore(QString configFolder, UserMessages& messages, const QLocale& locale = QLocale());

    PlanTable& table() { return m_table; }
    const PlanTable& table() const { return m_table; }
    UserMessages& messages() { return m_messages; }
    const DateText& dates() const { return m_dates; }

    // The base date and today live in the timeline.
    Timeline& timeline() { return m_timeline; }
    const Timeline& timeline() const { return m_timeline; }
    QDate baseDate() const { return m_timeline.baseDate(); }
    void setBaseDate(QDate date) {
        m_timeline.setBaseDate(date);
        m_baseDateUnreadable = false;
    }
    QString baseDateText() const { return m_dates.toText(baseDate()); }
    int cellWidth() const { return m_cellWidth; }
    void setCellWidth(int width) { m_cellWidth = width; }

    QString ordersFilePath() const;
    QString settingsFilePath() const;

    // Reads the base date and the cell width; missing entries keep the current
    // values. A file that cannot be read, or a base date that no known form
    // reads, is reported and the defaults stay.
    void readSettings();
    // Store one setting at once; throw FileError when the file cannot be written.
    void storeBaseDate(QDate date);
    void storeCellWidth(int width);

    bool ordersFileExists() const;
    LoadResult loadOrders();
    // Writes the table to the orders file; a failure is reported, not thrown.
    void saveOrders();

    // Nothing rolls after the stored base date could not be read: the day
    // cells' real dates are unknown then.
    // Moves the base date towards today while the first day columns are free,
    // shifting the day cells with it; both files are written once. When either
    // file cannot be written nothing moves (a stored base date is put back), so
    // the files stay aligned; the failure is reported. Returns the days rolled.
    int rollStartDate(QDate today);

private:
    QString m_configFolder;
    UserMessages& m_messages;
    DateText m_dates;
    PlanTable m_table;
    Timeline m_timeline;
    int m_cellWidth = DefaultCellWidth;
    bool m_baseDateUnreadable = false;
};

} // namespace korvelund
