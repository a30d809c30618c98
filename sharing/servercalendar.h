#pragma once

#include "calendarstore.h"

#include <QObject>

namespace korvelund {

class ServerPlanStore;

// The workshop's calendar kept with a server plan: every PC of the plan sees
// the same one, and another PC's change is told to the window at once.
class ServerCalendar : public QObject, public CalendarStore {
    Q_OBJECT
public:
    explicit ServerCalendar(ServerPlanStore& server, QObject* parent = nullptr);

    // The calendar as the server last gave it; what cannot be read is told.
    CalendarLoad load() override;
    CalendarSave save(const CalendarSettings& settings) override;
    // While not 0, a calendar saved is recorded as the restore of that
    // calendar entry's state.
    void setSavingRestore(qint64 restoredVersion) { m_restoredVersion = restoredVersion; }

private:
    ServerPlanStore& m_server;
    qint64 m_restoredVersion = 0;
};

} // namespace korvelund
