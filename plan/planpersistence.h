#pragma once

#include <QDate>
#include <QString>

namespace korvelund {

class PlanStore;
class PlanTable;

// Where the plan outlives a run when it is not the two files: the store
// routes loading, saving, the two settings and the roll here once one is set
// (a shared plan on a server). The table on screen stays the store's.
class PlanPersistence {
public:
    virtual ~PlanPersistence() = default;

    // The base date and the day width into the store.
    virtual void readSettings(PlanStore& store) = 0;
    // False for a plan that has never been written: the start-up seeds it.
    virtual bool hasOrders() const = 0;
    // The orders into the store's table.
    virtual void loadOrders(PlanStore& store) = 0;
    // The table after a command; a refusal is reported by the persistence.
    virtual void saveOrders(const PlanTable& table) = 0;
    virtual bool storeBaseDate(QDate date) = 0;
    virtual bool storeCellWidth(int width) = 0;
    // Whether an undo may move the base date back; when not, an earlier
    // state is shifted onto the current base date instead.
    virtual bool keepsBaseDate() const = 0;
    // The daily roll; the store's table and base date follow it.
    virtual int rollStartDate(PlanStore& store, QDate today) = 0;
    // The plan's name, as exports name it (the server plan's name).
    virtual QString planName() const = 0;
};

} // namespace korvelund
