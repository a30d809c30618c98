#pragma once

#include "outcome.h"
#include "plandocument.h"
#include "plansnapshot.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace korvelund {

class CalendarStore;

// What reading the plan's settings found; a missing entry keeps the plan's value.
struct SettingsRead {
    std::optional<QDate> baseDate;
    std::optional<int> dayWidth;
    Outcome outcome;
};

// What loading the orders found.
struct OrdersRead {
    PlanSnapshot plan;    // table, base date, order numbers and what is known of orders
    bool complete = true; // every line of the file landed in the table
    bool readable = true; // false: nothing of it was taken (unreadable, no plan)
    QString backupPath;   // where the untouched original was copied when not complete
    QByteArray content;   // the bytes read
    // Order numbers were given anew (ORDERS.TXT was changed elsewhere): they
    // are to be kept at once, so that this is told only once.
    bool numbersGivenAnew = false;
    Outcome outcome; // what the user must be told
};

// What the daily roll did.
struct RollDone {
    int days = 0;                     // the days rolled (the day cells moved left)
    std::optional<PlanSnapshot> plan; // the plan as rolled, when it came from elsewhere
    Outcome outcome;
};

// Where a plan outlives a run: the files in a folder on this PC, or a plan
// on a server. The plan store (PlanStore) reads through it into the plan
// document and saves what a step changed, once; the callers never ask which
// one it is. Nothing here shows a message: what the user must be told comes
// back as an Outcome.
class PlanPersistence {
public:
    virtual ~PlanPersistence() = default;

    // The base date and the day width. Also readies the place for writing
    // (an interrupted roll finished, stale temporaries removed).
    virtual SettingsRead readSettings() = 0;
    // False for a plan never written: the start-up fills in the samples.
    virtual bool hasOrders() const = 0;
    // The orders, with the base date they stand on. `shape` is the plan as
    // it stands (its size is what a read table starts from).
    virtual OrdersRead loadOrders(const PlanTable& shape) = 0;
    // Writes the parts of `plan` that `changes` names.
    virtual Outcome save(const PlanDocument& plan, const PlanChanges& changes) = 0;
    // The daily roll of `plan` towards `today`, written where the plan is kept.
    virtual RollDone roll(const PlanDocument& plan, QDate today) = 0;

    // A place that takes no writes (another window has the plan open, or a
    // file that must not be replaced was found).
    virtual bool isReadOnly() const = 0;
    // True when the base date stays where this place has it: an undo then
    // shifts an earlier state onto today's base date instead of moving the
    // base date back (a server rolls for everybody).
    virtual bool keepsBaseDate() const = 0;
    // The plan's name, as exports name it.
    virtual QString planName() const = 0;
    // Whether the place keeps the plan's archive of finished orders: then
    // loadOrders() reads it into the plan (OrdersRead::plan.archive) and
    // save() writes it when `changes.archive` says so. A place that does not
    // keep it takes no order into the archive (the window says so).
    virtual bool keepsArchive() const { return false; }
    // Where the workshop's calendar is kept with the plan; never null.
    virtual CalendarStore& calendarStore() = 0;
};

} // namespace korvelund
