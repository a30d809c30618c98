#pragma once

#include "filepersistence.h"
#include "ordersfile.h"
#include "outcome.h"
#include "plandocument.h"

#include <QDate>
#include <QString>

namespace korvelund {

class PlanPersistence;

// The plan document and where it outlives a run. The document holds the
// plan and performs every change; the store reads it in from its
// persistence (the files in the configuration folder, or a server) and
// writes what changed, once per step (save). What it has to tell the user (a
// failed write, a file kept aside) it returns; it shows nothing itself.
class PlanStore {
public:
    static constexpr int DefaultCellWidth = PlanSnapshot::DefaultDayWidth;

    explicit PlanStore(QString configFolder, const QLocale& locale = QLocale());

    PlanDocument& document() { return m_document; }
    const PlanDocument& document() const { return m_document; }

    // What the document holds, for reading.
    const PlanTable& table() const { return m_document.table(); }
    const DateText& dates() const { return m_document.dates(); }
    const Timeline& timeline() const { return m_document.timeline(); }
    void setClock(Timeline::Clock clock) { m_document.setClock(std::move(clock)); }
    QDate baseDate() const { return m_document.baseDate(); }
    QString baseDateText() const { return dates().toText(baseDate()); }
    int cellWidth() const { return m_document.dayWidth(); }

    QString configFolder() const { return m_files.configFolder(); }
    QString ordersFilePath() const { return m_files.ordersFilePath(); }
    QString settingsFilePath() const { return m_files.settingsFilePath(); }

    // Keeps the plan somewhere else than in the files (a shared plan on a
    // server). Not owned; null: the files.
    void setPersistence(PlanPersistence* persistence);
    PlanPersistence& persistence() { return *m_persistence; }
    const PlanPersistence& persistence() const { return *m_persistence; }
    // The files in the configuration folder, whether or not they keep the plan.
    FilePersistence& files() { return m_files; }

    // A read-only store writes nothing: a second window on a plan that
    // another window edits.
    void setReadOnly(bool readOnly) { m_files.setReadOnly(readOnly); }
    bool isReadOnly() const { return m_persistence->isReadOnly(); }
    void setKeepsDailyCopies(bool keeps) { m_files.setKeepsDailyCopies(keeps); }
    // See FilePersistence::setDailyCopyStateShown.
    void setDailyCopyStateShown(std::function<void(const QString&)> shown) {
        m_files.setDailyCopyStateShown(std::move(shown));
    }
    bool keepsBaseDate() const { return m_persistence->keepsBaseDate(); }

    // Reads the base date and the day width; missing entries keep the
    // current values. A folder that cannot be used is told once.
    Outcome readSettings();
    bool ordersFileExists() const { return m_persistence->hasOrders(); }
    // Loads the orders (a reset of the document), with the base date they
    // stand on; what could not be read is told and, for a file, kept aside.
    [[nodiscard]] LoadResult loadOrders();
    // Reads the workshop's calendar into the document; what could not be
    // read is told once.
    Outcome loadCalendar();

    // Writes what the document changed since the last save: the one save of
    // a step. A calendar that cannot be saved is put back as it was.
    Outcome save();

    // Moves the base date towards today while the first day columns are
    // free, shifting the day cells with it, and writes it where the plan is
    // kept. When that fails nothing moves and the outcome fails.
    struct Roll {
        int days = 0; // the days rolled
        Outcome outcome;
    };
    [[nodiscard]] Roll rollStartDate(QDate today);

    // Reads settings, orders and calendar again (a read-only window
    // following the saves of the window that edits the plan).
    Outcome reload();

    // Takes what another PC saved to the shared plan (its orders, what is
    // known of them, its archive and day width; `rows`, when given, the only
    // rows that differ) as the plan, already saved. The calendar follows on
    // its own way.
    void followSavedPlan(const PlanSnapshot& saved, const QList<int>* rows);

private:
    LoadResult loadOrders(const PlanTable& shape);

    PlanDocument m_document;
    FilePersistence m_files;
    PlanPersistence* m_persistence = &m_files;
    CalendarSettings m_savedCalendar;
};

} // namespace korvelund
