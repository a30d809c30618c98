#pragma once

#include "plantable.h"

#include <QDate>
#include <QString>

namespace korvelund {

class CalendarStore;
class PlanStore;

// Where the plan outlives a run when it is not the two files: the store
// routes loading, saving, the two settings and the roll here once one is set
// (a shared plan on a server). The table on screen stays the store's: what
// the persistence reads, the store takes over.
class PlanPersistence {
public:
    virtual ~PlanPersistence() = default;

    struct Settings {
        QDate baseDate;
        int cellWidth = 0;
    };
    struct Orders {
        PlanTable table = PlanTable();
        QDate baseDate;
    };
    struct Roll {
        int days = 0; // when above 0, `plan` is the plan as rolled
        Orders plan;
    };

    // The base date and the day width.
    virtual Settings readSettings() = 0;
    // False for a plan that has never been written: the start-up seeds it.
    virtual bool hasOrders() const = 0;
    // The orders with the base date they stand on.
    virtual Orders loadOrders() = 0;
    // The table after a command; a refusal is reported by the persistence.
    virtual void saveOrders(const PlanTable& table) = 0;
    virtual bool storeBaseDate(QDate date) = 0;
    virtual bool storeCellWidth(int width) = 0;
    // Whether an undo may move the base date back; when not, an earlier
    // state is shifted onto the current base date instead.
    virtual bool keepsBaseDate() const = 0;
    // The daily roll of the plan `store` holds.
    virtual Roll rollStartDate(const PlanStore& store, QDate today) = 0;
    // The plan's name, as exports name it (the server plan's name).
    virtual QString planName() const = 0;
    // Where the workshop's calendar is kept with the plan; null: in the
    // configuration folder beside the plan's files.
    virtual CalendarStore* calendarStore() { return nullptr; }
};

} // namespace korvelund
