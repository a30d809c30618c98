#pragma once

#include "calendarsettings.h"
#include "datetext.h"
#include "orderattributes.h"
#include "plansnapshot.h"
#include "plantable.h"
#include "timeline.h"

#include <QMap>
#include <QObject>

#include <functional>
#include <vector>

namespace korvelund {

// The parts of a plan that a change touched, so that a save writes what
// changed and nothing else.
struct PlanChanges {
    bool orders = false;    // the cells (ORDERS.TXT)
    bool orderInfo = false; // order numbers and what the plan knows of orders
    bool baseDate = false;  // the date of day column 0
    bool dayWidth = false;  // the width of a day column
    bool calendar = false;  // the workshop's calendar
    bool archive = false;   // the archived orders
    int daysRolled = 0;     // the base date moved this far by a roll

    bool any() const { return orders || orderInfo || baseDate || dayWidth || calendar || archive; }
    PlanChanges& operator|=(const PlanChanges& other);
    bool operator==(const PlanChanges& other) const = default;
};

// The plan: its orders (the grid's rows of cells, each with its order
// number), the base date they stand on, the width of a day column, what the
// plan knows of each order, and the workshop's calendar. It is the one owner
// of all of these: every change, from a command, an undo, a file read or
// another PC, is one of its operations, and each tells exactly what it
// changed, before and after (like an item model), so a view keeps its cursor
// and scroll position. It keeps which parts changed since they were saved;
// where the plan is kept (PlanStore and its persistence) takes them.
//
// Plan rows are the table's rows 1..rowCount()-1; row 0 is the date row.
// Every row holding a label has an order number; a free row has none.
class PlanDocument : public QObject {
    Q_OBJECT
public:
    using TableChange = std::function<void(PlanTable&)>;

    // `locale` writes and reads the dates in the orders' labels.
    explicit PlanDocument(const QLocale& locale = QLocale(), QObject* parent = nullptr);

    const PlanTable& table() const { return m_table; }
    // The date text of the labels (the short date of the plan's locale).
    const DateText& dates() const { return m_dates; }
    const Timeline& timeline() const { return m_timeline; }
    QDate baseDate() const { return m_timeline.baseDate(); }
    QDate today() const { return m_timeline.today(); }
    // Where today comes from (tests set a fixed day; empty: the system's).
    void setClock(Timeline::Clock clock) { m_timeline.setClock(std::move(clock)); }
    int dayWidth() const { return m_dayWidth; }
    const CalendarSettings& calendar() const { return m_calendar; }

    // Order numbers: the order in `row` (0 for a free row), the row of an
    // order (-1 when it is not in the plan), the number the next order gets.
    OrderId orderId(int row) const { return m_table.orderId(row); }
    int rowOf(OrderId id) const { return m_table.rowOfOrder(id); }
    OrderId nextOrderId() const { return m_nextOrderId; }
    // What the plan knows of an order (empty attributes when nothing).
    OrderAttributes attributes(OrderId id) const { return m_attributes.value(id); }
    const QMap<OrderId, OrderAttributes>& allAttributes() const { return m_attributes; }
    // The orders taken off the plan once done, in the order archived.
    const OrderArchive& archive() const { return m_archive; }

    // The whole plan as it stands, sharing its rows.
    PlanSnapshot snapshot() const;

    // --- Changes of rows (commands) ---

    // `change` rewrites plan row `row` (an add or an apply); that row is
    // told, also when `change` throws. A row that gets a label gets a new
    // order number, a row that loses it loses its number.
    void changeRow(int row, const TableChange& change);
    // Plan row `row` takes `cells` (a row put back as it was earlier). It
    // keeps its order number when its label keeps group and name; otherwise
    // it holds another order, which gets a number of its own.
    void setRowCells(int row, std::vector<QByteArray> cells);
    // Deletes plan row `row`: the rows below move up and a free row is
    // appended, so the plan keeps its number of rows. A plan with no order
    // row besides row 1 has row 1 emptied. What the plan knew of the order
    // goes, and so do the links of its successors to it.
    void removeOrderRow(int row);
    // Moves plan row `from` to position `to`, the rows between shifting by one.
    void moveRow(int from, int to);
    // Puts plan rows `order` at rows 1, 2, ... and frees the rows after them
    // (a sort, PlanTable::packRows).
    void rearrangeRows(const std::vector<int>& order);
    // What the plan knows of order `id` (in the plan) becomes `attributes`.
    void setAttributes(OrderId id, const OrderAttributes& attributes);
    // Takes the order in plan row `row` into the archive (archived on
    // `archivedOn`) and frees its row in place; the other rows stay. Its
    // number stays taken; the links of other orders to it go.
    void archiveOrder(int row, QDate archivedOn);
    // Brings archived order `id` back into the free plan row `row`, under
    // its number, with its days, progress and due date; false (nothing
    // changes) when it is not archived or the row is not free.
    bool restoreArchived(OrderId id, int row);

    // --- The whole plan ---

    // Every day cell moves `days` columns to the left and the base date
    // `days` later: every order keeps its dates.
    void roll(int days);
    // The plan starts `days` earlier: every day cell moves `days` columns to
    // the right and the base date `days` earlier, so every order keeps its
    // dates (an order that started before the plan's first day gets room).
    // The cells pushed past the last column are dropped: the caller makes
    // sure that none of them is occupied.
    void startEarlier(int days);
    // The plan starts at `date` from now on; no cell moves.
    void setBaseDate(QDate date);
    void setDayWidth(int width);
    void setCalendar(const CalendarSettings& calendar);
    // Puts back the orders of `plan` (table, base date, order numbers and
    // what is known of them; an undo, a redo, another PC's plan). Only the
    // rows that differ change; a plan of another size is a reset. With
    // `rows`, only those plan rows are compared: no other can differ. The
    // next order number never goes back.
    void restore(const PlanSnapshot& plan, const QList<int>* rows = nullptr);
    // A plan read from where it is kept: its orders replace the plan's, told
    // as a reset. Rows with a label but no number get new numbers.
    void resetOrders(const PlanSnapshot& plan);

    // --- Saving ---

    // The parts changed since the last call; afterwards nothing is unsaved.
    PlanChanges takeChanges();
    const PlanChanges& unsavedChanges() const { return m_unsaved; }
    // Runs `read` (a file or a server read into the plan) so that what it
    // changes counts as saved: it is where the plan is kept already.
    void takeAsSaved(const std::function<void()>& read);
    // These parts are to be written at the next save although they did not
    // change (the place they are kept lacks them).
    void markUnsaved(const PlanChanges& parts) { m_unsaved |= parts; }

Q_SIGNALS:
    // Plan rows first..last changed in place.
    void rowsChanged(int first, int last);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // A free row is about to be added at the end, and was.
    void rowAboutToBeAppended();
    void rowAppended();
    void rowAboutToBeMoved(int from, int to);
    void rowMoved(int from, int to);
    // Every row may stand elsewhere afterwards (a sort).
    void rowsAboutToBeRearranged();
    void rowsRearranged();
    // Anything may differ afterwards, the number of rows and columns too.
    void aboutToReset();
    void wasReset();
    // The base date moved: every day column stands for another date.
    void baseDateChanged();
    void dayWidthChanged(int width);
    void calendarChanged();
    // What the plan knows of order `id` changed.
    void attributesChanged(OrderId id);
    // An order went into the archive or came back from it.
    void archiveChanged();

private:
    // A row with a label and no number gets one; a free row keeps none.
    void keepOrderNumber(int row);
    // Every labelled row numbered, no number twice, the next one above all.
    void numberEveryOrder();
    // What the plan knew of orders no longer in it goes, and so do the
    // links to them.
    void dropAttributesOfMissingOrders();
    // The links of other orders to order `id` (which is gone) go.
    void forgetLinksTo(OrderId id);
    void changeBaseDate(QDate date);

    DateText m_dates;
    PlanTable m_table;
    Timeline m_timeline; // the base date and today
    int m_dayWidth = PlanSnapshot::DefaultDayWidth;
    OrderId m_nextOrderId = 1;
    QMap<OrderId, OrderAttributes> m_attributes;
    OrderArchive m_archive;
    CalendarSettings m_calendar;
    PlanChanges m_unsaved;
};

} // namespace korvelund
