/*
 * Carries out the changes of a plan: one table of rows, with the order numbers, attributes,
 * archive, timeline, day width and calendar beside it. A change typically edits the table, sees
 * that labelled rows have a number and free rows have none, sets flags in m_unsaved and emits
 * signals that let views follow. Edits of a single row settle its number through keepOrderNumber,
 * while replacing the table goes through numberEveryOrder, which looks at the whole plan and the
 * archive. A save collects the flags with takeChanges; a read runs inside takeAsSaved, which puts
 * the flags back as they were.
 */
#include "plandocument.h"

#include "orderlabel.h"
#include "planorders.h"
#include "roll.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace korvelund {

// The flags are joined, but rolled days add up: a roll of 3 merged with a roll of 4 gives 7,
// because the cells moved twice.
PlanChanges& PlanChanges::operator|=(const PlanChanges& other) {
    orders = orders || other.orders;
    orderInfo = orderInfo || other.orderInfo;
    baseDate = baseDate || other.baseDate;
    dayWidth = dayWidth || other.dayWidth;
    calendar = calendar || other.calendar;
    archive = archive || other.archive;
    daysRolled += other.daysRolled;
    return *this;
}

namespace {

// Only group and name decide whether two labels mean the same order, so a change elsewhere in the
// label, such as its dates, does not make it another one.
bool sameGroupAndName(const QByteArray& label, const QByteArray& other) {
    return labelGroup(label) == labelGroup(other) && labelName(label) == labelName(other);
}

} // namespace

PlanDocument::PlanDocument(const QLocale& locale, QObject* parent)
    : QObject(parent)
    , m_dates(locale) {}

PlanSnapshot PlanDocument::snapshot() const {
    PlanSnapshot plan;
    plan.table = m_table; // the rows shared, not copied
    plan.baseDate = baseDate();
    plan.dayWidth = m_dayWidth;
    plan.nextOrderId = m_nextOrderId;
    plan.attributes = m_attributes;
    plan.archive = m_archive;
    plan.calendar = m_calendar;
    return plan;
}

// Settles the number of one row after its cells changed. It does not signal the row itself; the
// caller does that afterwards. Row 0 and rows outside the table are ignored, so changeRow can pass
// its row on unchecked.
void PlanDocument::keepOrderNumber(int row) {
    if (row < 1 || row >= m_table.rowCount())
        return;
    const OrderId id = m_table.orderId(row);
    if (m_table.isFreeRow(row)) {
        if (id != 0) {
            // The number leaves the table before the links to it go, so listeners told by
            // forgetLinksTo no longer find the order in a row.
            m_table.setOrderId(row, 0);
            m_attributes.remove(id);
            forgetLinksTo(id);
            m_unsaved.orderInfo = true;
        }
    } else if (id == 0) {
        m_table.setOrderId(row, m_nextOrderId++);
        m_unsaved.orderInfo = true;
    }
}

// Works in passes: the archive and all rows first raise m_nextOrderId above every number in use,
// and only then are new numbers given. With an empty archive, a next number of 1 and rows numbered
// 4, 4 and 0, the next number becomes 5; the first row keeps 4, the others get 5 and 6, and 7 is
// next. Numbering in a single pass could give out a number that a row further down already holds.
void PlanDocument::numberEveryOrder() {
    // An archived order's number stays taken: a row holding it gets another.
    QSet<OrderId> seen;
    for (const ArchivedOrder& archived : std::as_const(m_archive)) {
        seen.insert(archived.order.id);
        m_nextOrderId = std::max(m_nextOrderId, archived.order.id + 1);
    }
    for (int row = 1; row < m_table.rowCount(); ++row) {
        const OrderId id = m_table.orderId(row);
        if (id > 0 && !m_table.isFreeRow(row))
            m_nextOrderId = std::max(m_nextOrderId, id + 1);
    }
    for (int row = 0; row < m_table.rowCount(); ++row) {
        const OrderId id = m_table.orderId(row);
        if (row == 0 || m_table.isFreeRow(row)) {
            // The date row and free rows enter 0 into the set of seen numbers. That does no harm,
            // because a labelled row with 0 is caught by the test for id <= 0.
            m_table.setOrderId(row, 0);
        } else if (id <= 0 || seen.contains(id)) {
            m_table.setOrderId(row, m_nextOrderId++);
            m_unsaved.orderInfo = true;
        }
        seen.insert(m_table.orderId(row));
    }
    // Has to come last, because it finds orders by their final numbers. Where two rows shared a
    // number, the attributes stay with the upper one.
    dropAttributesOfMissingOrders();
}

void PlanDocument::dropAttributesOfMissingOrders() {
    for (auto it = m_attributes.begin(); it != m_attributes.end();) {
        // Links are filtered before the test for emptiness, so an entry that held nothing but dead
        // links goes in the same pass. Links to archived orders go too, as these have no row.
        it->predecessors.removeIf(
            [this](const OrderLink& link) { return m_table.rowOfOrder(link.predecessor) < 1; });
        if (it->isEmpty() || m_table.rowOfOrder(it.key()) < 1)
            it = m_attributes.erase(it);
        else
            ++it;
    }
}

// Attributes are stored under the successor, so finding the links to one order means going through
// all entries. Only entries that lost a link are signalled.
void PlanDocument::forgetLinksTo(OrderId id) {
    for (auto it = m_attributes.begin(); it != m_attributes.end();) {
        const OrderId successor = it.key();
        const qsizetype removed = it->predecessors.removeIf(
            [id](const OrderLink& link) { return link.predecessor == id; });
        // The iterator moves on before the signals, since the entry may be erased here. That is
        // why the successor's key was copied beforehand.
        it = it->isEmpty() ? m_attributes.erase(it) : std::next(it);
        if (removed == 0)
            continue;
        m_unsaved.orderInfo = true;
        Q_EMIT attributesChanged(successor);
        if (const int row = m_table.rowOfOrder(successor); row >= 1)
            Q_EMIT rowsChanged(row, row);
    }
}

void PlanDocument::changeRow(int row, const TableChange& change) {
    // The row's order is edited, not replaced: a change that empties the row
    // on the way (PlanTable::clearRow) keeps its number.
    const OrderId before = row >= 1 && row < m_table.rowCount() ? m_table.orderId(row) : 0;
    // A scope guard, so that numbering, flag and signal also follow when the change throws
    // halfway.
    const auto tell = qScopeGuard([&] {
        // This must precede keepOrderNumber, which would otherwise see a label without a number
        // and give a new one, cutting the order off from attributes and links kept under the old
        // number.
        if (before != 0 && row < m_table.rowCount() && m_table.orderId(row) == 0 &&
            !m_table.isFreeRow(row))
            m_table.setOrderId(row, before);
        keepOrderNumber(row);
        m_unsaved.orders = true;
        if (row >= 1 && row < m_table.rowCount())
            Q_EMIT rowsChanged(row, row);
    });
    change(m_table);
}

void PlanDocument::setRowCells(int row, std::vector<QByteArray> cells) {
    if (row < 1 || row >= m_table.rowCount())
        return;
    // Label and number are read before the cells are moved into the table, since both the old and
    // the new label are needed for the comparison.
    const QByteArray label = cells.empty() ? QByteArray() : cells.front();
    const bool sameOrder = sameGroupAndName(m_table.cell(0, row), label);
    const OrderId id = m_table.orderId(row);
    m_table.setRowCells(row, std::move(cells));
    // Another group or name is another order: it gets a number of its own.
    if (!sameOrder && id != 0) {
        m_attributes.remove(id);
        // With the number at 0, keepOrderNumber below gives a new one if the row has a label and
        // leaves 0 if it is free.
        m_table.setOrderId(row, 0);
        forgetLinksTo(id);
        m_unsaved.orderInfo = true;
    }
    keepOrderNumber(row);
    m_unsaved.orders = true;
    Q_EMIT rowsChanged(row, row);
}

void PlanDocument::removeOrderRow(int row) {
    if (row < 1 || row >= m_table.rowCount())
        return;
    const OrderId removed = m_table.orderId(row);
    // The removal stands first in the condition because it must run whatever the second half says.
    if (m_attributes.remove(removed) > 0 || removed != 0)
        m_unsaved.orderInfo = true;
    m_unsaved.orders = true;
    if (m_table.rowCount() <= 2) {
        m_table.clearRow(1);
        Q_EMIT rowsChanged(1, 1);
    } else {
        Q_EMIT rowAboutToBeRemoved(row);
        // The row is moved to the end and cut off there, which shifts the rows below it up by one.
        m_table.moveRow(row, m_table.rowCount() - 1);
        m_table.setRowCount(m_table.rowCount() - 1);
        Q_EMIT rowRemoved(row);
    }
    Q_EMIT rowAboutToBeAppended();
    m_table.setRowCount(m_table.rowCount() + 1);
    Q_EMIT rowAppended();
    // Done after the rows have settled, because forgetLinksTo signals successors by their current
    // row.
    if (removed != 0)
        forgetLinksTo(removed);
}

void PlanDocument::moveRow(int from, int to) {
    if (from == to)
        return;
    Q_EMIT rowAboutToBeMoved(from, to);
    m_table.moveRow(from, to);
    m_unsaved.orders = true;
    Q_EMIT rowMoved(from, to);
}

void PlanDocument::rearrangeRows(const std::vector<int>& order) {
    Q_EMIT rowsAboutToBeRearranged();
    // The closing signal must follow the opening one even if packRows throws, or views would stay
    // in the middle of a rearrangement.
    const auto tell = qScopeGuard([&] {
        m_unsaved.orders = true;
        Q_EMIT rowsRearranged();
    });
    m_table.packRows(order);
}

void PlanDocument::setAttributes(OrderId id, const OrderAttributes& attributes) {
    const int row = m_table.rowOfOrder(id);
    // An order without an entry compares as empty attributes, so setting empty ones on it changes
    // and signals nothing. Empty attributes are never stored; they remove the entry.
    if (row < 1 || m_attributes.value(id) == attributes)
        return;
    if (attributes.isEmpty())
        m_attributes.remove(id);
    else
        m_attributes.insert(id, attributes);
    m_unsaved.orderInfo = true;
    Q_EMIT attributesChanged(id);
    Q_EMIT rowsChanged(row, row);
}

void PlanDocument::archiveOrder(int row, QDate archivedOn) {
    if (row < 1 || row >= m_table.rowCount() || m_table.isFreeRow(row))
        return;
    ArchivedOrder archived;
    archived.archivedOn = archivedOn;
    // The order is read back from its cells and attributes, so this must happen before the
    // attributes are removed and the row is cleared below.
    for (const PlanOrder& order : planOrders(*this)) {
        if (order.row == row)
            archived.order = order;
    }
    archived.order.row = 0;
    // The archive keeps no links: an order off the plan is followed by none.
    archived.order.predecessors.clear();
    m_attributes.remove(archived.order.id);
    m_archive.append(archived);
    m_table.clearRow(row);
    m_unsaved.orders = true;
    m_unsaved.orderInfo = true;
    m_unsaved.archive = true;
    Q_EMIT rowsChanged(row, row);
    forgetLinksTo(archived.order.id);
    Q_EMIT archiveChanged();
}

bool PlanDocument::restoreArchived(OrderId id, int row) {
    const qsizetype index = archiveIndexOf(m_archive, id);
    if (index < 0 || row < 1 || row >= m_table.rowCount() || !m_table.isFreeRow(row))
        return false;
    const PlanOrder order = m_archive.takeAt(index).order;
    // The cells are laid out against the present base date, which may have moved since the order
    // was archived. writeOrder sets no number; that follows next.
    writeOrder(m_table, row, order, baseDate(), m_dates);
    // Its number, unless an outside edit gave it to an order of the plan.
    m_table.setOrderId(row, m_table.rowOfOrder(id) < 1 ? id : m_nextOrderId++);
    OrderAttributes known;
    known.progress = order.progress;
    known.dueDate = order.dueDate;
    // Stored under the number the row got, which may differ from `id`.
    if (!known.isEmpty())
        m_attributes.insert(m_table.orderId(row), known);
    m_unsaved.orders = true;
    m_unsaved.orderInfo = true;
    m_unsaved.archive = true;
    Q_EMIT rowsChanged(row, row);
    Q_EMIT archiveChanged();
    return true;
}

void PlanDocument::changeBaseDate(QDate date) {
    if (date == baseDate())
        return;
    m_timeline.setBaseDate(date);
    m_unsaved.baseDate = true;
    Q_EMIT baseDateChanged();
}

// Cells and base date move by the same amount in opposite directions: with 7 days, a cell in
// column 10 goes to column 3 while the base date becomes 7 days later, so its date stays. Zero and
// negative values are ignored; startEarlier is the way back.
void PlanDocument::roll(int days) {
    if (days <= 0)
        return;
    shiftDayCells(m_table, days);
    m_unsaved.orders = true;
    m_unsaved.daysRolled += days;
    if (m_table.rowCount() > 1)
        Q_EMIT rowsChanged(1, m_table.rowCount() - 1);
    changeBaseDate(baseDate().addDays(days));
}

void PlanDocument::startEarlier(int days) {
    if (days <= 0)
        return;
    shiftDayCellsRight(m_table, days);
    m_unsaved.orders = true;
    if (m_table.rowCount() > 1)
        Q_EMIT rowsChanged(1, m_table.rowCount() - 1);
    changeBaseDate(baseDate().addDays(-days));
}

void PlanDocument::setBaseDate(QDate date) {
    changeBaseDate(date);
}

void PlanDocument::setDayWidth(int width) {
    if (width == m_dayWidth)
        return;
    m_dayWidth = width;
    m_unsaved.dayWidth = true;
    Q_EMIT dayWidthChanged(width);
}

void PlanDocument::setCalendar(const CalendarSettings& calendar) {
    if (calendar == m_calendar)
        return;
    m_calendar = calendar;
    m_unsaved.calendar = true;
    Q_EMIT calendarChanged();
}

// Takes over table, base date, numbers, attributes and archive. The snapshot's day width and
// calendar are not applied here.
void PlanDocument::restore(const PlanSnapshot& plan, const QList<int>* rows) {
    // An order number once given is never given again, not even after an
    // undo took its order away.
    const OrderId next = std::max(plan.nextOrderId, m_nextOrderId);
    const bool archiveDiffers = plan.archive != m_archive;
    if (archiveDiffers) {
        m_archive = plan.archive;
        m_unsaved.archive = true;
        m_unsaved.orderInfo = true;
    }
    // The orders whose attributes change: told, and their rows with them
    // (what a picture shows of them changes).
    QList<OrderId> changedAttributes;
    if (next != m_nextOrderId || plan.attributes != m_attributes) {
        m_nextOrderId = next;
        const QMap<OrderId, OrderAttributes> before = std::exchange(m_attributes, plan.attributes);
        m_unsaved.orderInfo = true;
        // Two passes find the differences: this one the new and altered entries, the next one
        // those that `plan` no longer has.
        for (auto it = plan.attributes.begin(); it != plan.attributes.end(); ++it) {
            if (before.value(it.key()) != *it)
                changedAttributes.append(it.key());
        }
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (!plan.attributes.contains(it.key()))
                changedAttributes.append(it.key());
        }
    }
    const QDate baseBefore = baseDate();
    if (plan.table.rowCount() != m_table.rowCount() ||
        plan.table.colCount() != m_table.colCount()) {
        Q_EMIT aboutToReset();
        m_table = plan.table;
        m_timeline.setBaseDate(plan.baseDate);
        numberEveryOrder();
        m_unsaved.orders = true;
        m_unsaved.orderInfo = true;
        Q_EMIT wasReset();
    } else {
        int first = 0;
        int last = -1;
        const auto follow = [&](int row) {
            if (row < 0 || row >= plan.table.rowCount() || m_table.sameRow(row, plan.table, row))
                return;
            // A row without a number (from a place that keeps none) holds
            // the same order as long as its group and name stay.
            const OrderId kept = m_table.orderId(row);
            const bool unnumbered = plan.table.orderId(row) == 0;
            // A missing number alone is no difference, so the row and its present number stay
            // untouched.
            if (unnumbered && m_table.sameCells(row, plan.table, row))
                return;
            const bool sameOrder =
                unnumbered && sameGroupAndName(m_table.cell(0, row), plan.table.cell(0, row));
            // Sharing the row brings its number along, which is 0 for an unnumbered row; the kept
            // number is therefore set again afterwards.
            m_table.shareRow(row, plan.table, row);
            if (sameOrder)
                m_table.setOrderId(row, kept);
            if (m_table.orderId(row) != kept)
                m_unsaved.orderInfo = true;
            m_unsaved.orders = true;
            // A `first` of 0 means no plan row yet, so a change of date row 0 does not widen the
            // span. Changes in rows 0, 5 and 3 give 3..5, and the unchanged row 4 is told with
            // them; a change in row 0 alone tells no row.
            first = first == 0 ? row : std::min(first, row);
            last = std::max(last, row);
        };
        if (rows) {
            for (int row : *rows)
                follow(row);
        } else {
            for (int row = 0; row < plan.table.rowCount(); ++row)
                follow(row);
        }
        // Set directly rather than through changeBaseDate, which would signal before the rows are
        // numbered and told. The signal follows further down.
        m_timeline.setBaseDate(plan.baseDate);
        // A plan from elsewhere may hold orders without numbers.
        numberEveryOrder();
        for (OrderId id : std::as_const(changedAttributes)) {
            if (const int row = m_table.rowOfOrder(id); row >= 1) {
                first = first == 0 ? row : std::min(first, row);
                last = std::max(last, row);
            }
        }
        if (std::max(first, 1) <= last)
            Q_EMIT rowsChanged(std::max(first, 1), last);
    }
    // Told only once table, numbers and base date are in place, so a listener that asks back gets
    // the new state.
    for (OrderId id : std::as_const(changedAttributes))
        Q_EMIT attributesChanged(id);
    if (baseDate() != baseBefore) {
        m_unsaved.baseDate = true;
        Q_EMIT baseDateChanged();
    }
    if (archiveDiffers)
        Q_EMIT archiveChanged();
}

void PlanDocument::resetOrders(const PlanSnapshot& plan) {
    const QDate baseBefore = baseDate();
    Q_EMIT aboutToReset();
    // Closes the reset even if something below throws. The flags are set here as well; a caller
    // whose plan comes from its saved place wraps the call in takeAsSaved.
    const auto tell = qScopeGuard([&] {
        m_unsaved.orders = true;
        m_unsaved.orderInfo = true;
        Q_EMIT wasReset();
        if (baseDate() != baseBefore) {
            m_unsaved.baseDate = true;
            Q_EMIT baseDateChanged();
        }
        Q_EMIT archiveChanged();
    });
    m_table = plan.table;
    m_timeline.setBaseDate(plan.baseDate);
    // Unlike restore, this takes the plan's own next number even when it is lower than the present
    // one. It is at least 1, because 0 means no number.
    m_nextOrderId = std::max<OrderId>(plan.nextOrderId, 1);
    m_attributes = plan.attributes;
    m_archive = plan.archive;
    numberEveryOrder();
}

PlanChanges PlanDocument::takeChanges() {
    // The flags are gone once taken, so a caller whose save fails has to hand them back through
    // markUnsaved.
    return std::exchange(m_unsaved, PlanChanges());
}

void PlanDocument::takeAsSaved(const std::function<void()>& read) {
    // Changes unsaved before the read stay unsaved, also when it throws. Anything marked during
    // the read is dropped, including parts passed to markUnsaved.
    const PlanChanges before = m_unsaved;
    const auto keep = qScopeGuard([&] { m_unsaved = before; });
    read();
}

} // namespace korvelund
