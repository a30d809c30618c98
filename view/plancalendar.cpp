/*
 * Keeps one work calendar in step with three sources: the settings from the store, the plan's base
 * date and its column count. Settings come in through take(), by loading, by a saved change or by
 * the store's callback; a change of the plan comes in through rebuild(), which keeps the settings.
 * Both replace m_workCalendar and then emit changed().
 */
#include "plancalendar.h"

#include "calendarstore.h"
#include "planmodel.h"
#include "plantable.h"
#include "timeline.h"

namespace korvelund {

PlanCalendar::PlanCalendar(PlanModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model) {
    // A new base date or a loaded plan (other columns) moves the days.
    connect(&model, &PlanModel::baseDateChanged, this, &PlanCalendar::rebuild);
    connect(&model, &PlanModel::modelReset, this, &PlanCalendar::rebuild);
    rebuild();
}

// The store is not owned and its callback captures this object, so the callback must be removed
// before the object goes.
PlanCalendar::~PlanCalendar() {
    if (m_store)
        m_store->setChangedElsewhere({});
}

void PlanCalendar::setStore(CalendarStore* store) {
    if (m_store)
        m_store->setChangedElsewhere({});
    m_store = store;
    if (m_store) {
        m_store->setChangedElsewhere([this] {
            // Another PC's calendar: taken as it is, nothing to save.
            take(m_store->load().settings);
        });
    }
}

Outcome PlanCalendar::load() {
    if (!m_store)
        return {};
    const CalendarLoad loaded = m_store->load();
    take(loaded.settings);
    Outcome outcome;
    // An incomplete load still takes the settings it got; the problem only goes into the outcome.
    if (!loaded.complete())
        outcome.addError(loaded.problem);
    return outcome;
}

Outcome PlanCalendar::change(const CalendarSettings& settings) {
    if (settings == this->settings())
        return {};
    if (!m_store)
        return Outcome::failure(QStringLiteral("Der Kalender kann hier nicht gespeichert werden."));
    // Saved before taken: a failed save returns here with the old calendar still in use.
    const CalendarSave saved = m_store->save(settings);
    Outcome outcome;
    if (!saved.saved())
        return Outcome::failure(saved.error);
    if (!saved.notice.isEmpty())
        outcome.addNotice(saved.notice);
    take(settings);
    return outcome;
}

void PlanCalendar::take(const CalendarSettings& settings) {
    // Equal settings are skipped only once a calendar with valid days exists.
    if (settings == this->settings() && m_workCalendar.first().isValid())
        return;
    m_workCalendar =
        WorkCalendar::forPlan(settings, m_model.timeline().baseDate(), m_model.table().colCount());
    Q_EMIT changed();
}

void PlanCalendar::rebuild() {
    const QDate base = m_model.timeline().baseDate();
    const int columns = m_model.table().colCount();
    // Skips the work when the days are the same: 31 columns from 1 March must end on 31 March,
    // since column 0 is the base date itself.
    if (m_workCalendar.first() == base && m_workCalendar.first().isValid() &&
        m_workCalendar.last() == base.addDays(columns - 1))
        return;
    m_workCalendar = WorkCalendar::forPlan(m_workCalendar.settings(), base, columns);
    Q_EMIT changed();
}

} // namespace korvelund
