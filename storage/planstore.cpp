/*
 * Carries the plan between the document in memory and the persistence in use, which is the local
 * files until setPersistence names another. What is read or followed enters the document inside
 * takeAsSaved, so it does not count as a change to be written back. In the other direction, save
 * asks the document for its changes and passes them on. The calendar travels by its own store, and
 * m_savedCalendar remembers the last one loaded or stored for save to fall back on.
 */
#include "planstore.h"

#include "calendarstore.h"
#include "planpersistence.h"

namespace korvelund {

// The document is declared before the files and so already exists when its dates() are handed
// over. The lambda asks for today at each call, so a clock set later counts too.
PlanStore::PlanStore(QString configFolder, const QLocale& locale)
    : m_document(locale)
    , m_files(std::move(configFolder), m_document.dates(), [this] { return m_document.today(); }) {}

void PlanStore::setPersistence(PlanPersistence* persistence) {
    // Detached before the switch: otherwise the persistence being left could still trigger
    // loadCalendar, which would then read from the new one.
    m_persistence->calendarStore().setChangedElsewhere({});
    m_persistence = persistence ? persistence : &m_files;
    if (m_persistence != &m_files) {
        // Another PC's calendar is taken as it is: nothing to save.
        m_persistence->calendarStore().setChangedElsewhere([this] { (void)loadCalendar(); });
    }
}

Outcome PlanStore::readSettings() {
    SettingsRead read = m_persistence->readSettings();
    m_document.takeAsSaved([&] {
        if (read.baseDate)
            m_document.setBaseDate(*read.baseDate);
        if (read.dayWidth)
            m_document.setDayWidth(*read.dayWidth);
    });
    return std::move(read.outcome);
}

LoadResult PlanStore::loadOrders() {
    return loadOrders(m_document.table());
}

LoadResult PlanStore::loadOrders(const PlanTable& shape) {
    OrdersRead read = m_persistence->loadOrders(shape);
    m_document.takeAsSaved([&] { m_document.resetOrders(read.plan); });
    // The new numbers exist only in memory so far. The save has to follow resetOrders, because it
    // writes from the document, and its outcome joins that of the read.
    if (read.numbersGivenAnew) {
        m_document.markUnsaved({.orderInfo = true});
        read.outcome += save();
    }
    LoadResult result;
    result.complete = read.complete;
    result.readable = read.readable;
    result.backupPath = read.backupPath;
    result.content = read.content;
    result.outcome = std::move(read.outcome);
    return result;
}

Outcome PlanStore::loadCalendar() {
    const CalendarLoad loaded = m_persistence->calendarStore().load();
    m_savedCalendar = loaded.settings;
    m_document.takeAsSaved([&] { m_document.setCalendar(loaded.settings); });
    Outcome outcome;
    if (!loaded.complete())
        outcome.addError(loaded.problem);
    return outcome;
}

Outcome PlanStore::save() {
    const PlanChanges changes = m_document.takeChanges();
    if (!changes.any())
        return {};
    Outcome outcome = m_persistence->save(m_document, changes);
    if (changes.calendar) {
        const CalendarSave saved = m_persistence->calendarStore().save(m_document.calendar());
        if (saved.saved()) {
            // Moves on only after a successful write, so the branch below can put back the last
            // calendar that was really kept.
            m_savedCalendar = m_document.calendar();
            if (!saved.notice.isEmpty())
                outcome.addNotice(saved.notice);
        } else {
            // A calendar that was not kept does not stay on screen either.
            m_document.takeAsSaved([&] { m_document.setCalendar(m_savedCalendar); });
            outcome += Outcome::failure(saved.error);
        }
    }
    return outcome;
}

PlanStore::Roll PlanStore::rollStartDate(QDate today) {
    // The persistence rolls first and the document follows its answer: a returned plan replaces
    // the contents, otherwise the document shifts by the days reported, e.g. by 3 for days = 3.
    RollDone done = m_persistence->roll(m_document, today);
    m_document.takeAsSaved([&] {
        if (done.plan)
            m_document.restore(*done.plan);
        else
            m_document.roll(done.days);
    });
    return {done.days, std::move(done.outcome)};
}

Outcome PlanStore::reload() {
    const PlanTable& table = m_document.table();
    // Keeps the row count and the width, but never fewer than DefaultColCount columns.
    const PlanTable empty(std::max(table.colCount(), PlanTable::DefaultColCount), table.rowCount());
    // Settings come first: without an orders file, the cleared plan below takes the base date just
    // read.
    Outcome outcome = readSettings();
    if (ordersFileExists()) {
        outcome += loadOrders(empty).outcome;
    } else {
        m_document.takeAsSaved([&] {
            PlanSnapshot cleared;
            cleared.table = empty;
            cleared.baseDate = m_document.baseDate();
            m_document.resetOrders(cleared);
        });
    }
    outcome += loadCalendar();
    return outcome;
}

void PlanStore::followSavedPlan(const PlanSnapshot& saved, const QList<int>* rows) {
    PlanSnapshot followed = saved;
    // restore takes a whole snapshot, so the current calendar is put into it to survive.
    followed.calendar = m_document.calendar();
    // What another PC saved is where the plan is kept already.
    m_document.takeAsSaved([&] {
        m_document.restore(followed, rows);
        m_document.setDayWidth(saved.dayWidth);
    });
}

} // namespace korvelund
