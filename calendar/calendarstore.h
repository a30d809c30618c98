#pragma once

#include "calendarsettings.h"

#include <QString>

#include <functional>

namespace korvelund {

// What a load of the calendar gave.
struct CalendarLoad {
    CalendarSettings settings; // what could be read; the defaults when there was nothing
    QString problem;  // one German message when it could not be read in full; empty otherwise
    QString keptCopy; // where the damaged original was kept, when it was
    bool complete() const { return problem.isEmpty(); }
};

// What a save of the calendar gave.
struct CalendarSave {
    QString error;  // one German message when nothing was written; empty when saved
    QString notice; // saved, but the user should know something (an outside edit kept aside)
    bool saved() const { return error.isEmpty(); }
};

// Where the workshop's calendar outlives a run: a file beside the plan, or
// the plan's server. No messages are shown here: the caller shows what the
// results say.
class CalendarStore {
public:
    virtual ~CalendarStore() = default;
    virtual CalendarLoad load() = 0;
    virtual CalendarSave save(const CalendarSettings& settings) = 0;

    // Called when the calendar was changed elsewhere (another PC): the owner
    // loads it again. A store that never hears of such changes never calls it.
    void setChangedElsewhere(std::function<void()> changed) {
        m_changedElsewhere = std::move(changed);
    }

protected:
    void tellChangedElsewhere() const {
        if (m_changedElsewhere)
            m_changedElsewhere();
    }

private:
    std::function<void()> m_changedElsewhere;
};

} // namespace korvelund
