/*
 * Turns the predecessor lists of the order attributes into two hashes, one for each direction, and
 * answers questions about the link graph from them. The constructor fills both; the const queries
 * only read them. Rows are not stored but asked of the table at each call, and the table is held
 * by reference, so it must outlive this object. The walks follow the successor hash; downstreamOf
 * also counts predecessors to find a sequence, and hasCircle relies on what that sequence leaves
 * out.
 */
#include "orderlinks.h"

#include <QSet>

#include <algorithm>

namespace korvelund {

OrderLinks::OrderLinks(const PlanTable& table, const QMap<OrderId, OrderAttributes>& attributes)
    : m_table(table) {
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if (it->predecessors.isEmpty() || table.rowOfOrder(it.key()) < 1)
            continue;
        for (const OrderLink& link : it->predecessors) {
            if (link.predecessor == it.key() || table.rowOfOrder(link.predecessor) < 1)
                continue;
            // Both hashes are written together, so a link is known from both ends. A predecessor
            // given twice is entered twice on each side, which keeps downstreamOf in balance: it
            // starts at 2 and is counted down twice.
            m_predecessors[it.key()].append(link);
            m_successors[link.predecessor].append(it.key());
        }
    }
    for (QList<OrderId>& successors : m_successors)
        std::sort(successors.begin(), successors.end());
}

QList<OrderLink> OrderLinks::predecessorsOf(OrderId successor) const {
    return m_predecessors.value(successor);
}

QList<OrderId> OrderLinks::successorsOf(OrderId predecessor) const {
    return m_successors.value(predecessor);
}

bool OrderLinks::wouldMakeCycle(OrderId predecessor, OrderId successor) const {
    if (predecessor == successor)
        return true;
    // Does `predecessor` lie downstream of `successor` already?
    QList<OrderId> open{successor};
    // Without this set the walk would not end when the links already hold a circle.
    QSet<OrderId> seen{successor};
    while (!open.isEmpty()) {
        const OrderId order = open.takeLast();
        for (OrderId next : m_successors.value(order)) {
            if (next == predecessor)
                return true;
            if (!seen.contains(next)) {
                seen.insert(next);
                open.append(next);
            }
        }
    }
    return false;
}

QList<OrderId> OrderLinks::downstreamOf(const QList<OrderId>& orders) const {
    // Every order reachable from `orders`...
    QSet<OrderId> reached;
    QList<OrderId> open;
    for (OrderId order : orders) {
        if (order != 0 && !reached.contains(order)) {
            reached.insert(order);
            open.append(order);
        }
    }
    while (!open.isEmpty()) {
        const OrderId order = open.takeLast();
        for (OrderId next : m_successors.value(order)) {
            if (!reached.contains(next)) {
                reached.insert(next);
                open.append(next);
            }
        }
    }
    // ... each once its predecessors among them are placed (Kahn's order;
    // what stays on a circle never gets there). Ties go top down by row.
    QHash<OrderId, int> waiting;
    for (OrderId order : std::as_const(reached)) {
        int count = 0;
        // Only predecessors inside the reached set count. One outside is never placed, so it would
        // hold its successors back for good.
        for (const OrderLink& link : m_predecessors.value(order))
            count += reached.contains(link.predecessor) ? 1 : 0;
        waiting.insert(order, count);
    }
    // Rows 5, 2 and 9 are sorted to 9, 5, 2, and takeLast gives row 2. The sort is repeated each
    // round because an order that has just become ready may lie further up.
    const auto byRow = [this](OrderId a, OrderId b) {
        return m_table.rowOfOrder(a) > m_table.rowOfOrder(b); // taken from the back
    };
    QList<OrderId> ready;
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it.value() == 0)
            ready.append(it.key());
    }
    QList<OrderId> sorted;
    while (!ready.isEmpty()) {
        std::sort(ready.begin(), ready.end(), byRow);
        const OrderId order = ready.takeLast();
        sorted.append(order);
        for (OrderId next : m_successors.value(order)) {
            // The reached set is closed under successors, so `next` has an entry here and
            // operator[] never inserts a new one.
            if (--waiting[next] == 0)
                ready.append(next);
        }
    }
    return sorted;
}

bool OrderLinks::hasCircle() const {
    QList<OrderId> all = m_predecessors.keys();
    for (auto it = m_successors.begin(); it != m_successors.end(); ++it)
        all.append(it.key());
    std::sort(all.begin(), all.end());
    // An order in the middle of a chain is a key of both hashes. Counted twice, it would make the
    // list longer than the result of downstreamOf and look like a circle.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return downstreamOf(all).size() < all.size();
}

QList<RowLink> OrderLinks::rowLinks() const {
    QList<RowLink> links;
    for (auto it = m_predecessors.begin(); it != m_predecessors.end(); ++it) {
        const int successorRow = m_table.rowOfOrder(it.key());
        for (const OrderLink& link : it.value())
            links.append({m_table.rowOfOrder(link.predecessor), successorRow});
    }
    // The hash has no fixed order; sorting makes the result repeatable.
    std::sort(links.begin(), links.end(), [](const RowLink& a, const RowLink& b) {
        return std::pair(a.successorRow, a.predecessorRow) <
               std::pair(b.successorRow, b.predecessorRow);
    });
    return links;
}

} // namespace korvelund
