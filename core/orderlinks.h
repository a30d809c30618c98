#pragma once

#include "orderattributes.h"
#include "plantable.h"

#include <QHash>
#include <QList>
#include <QMap>

namespace korvelund {

// A link between two rows of a plan, for what is drawn and shown.
struct RowLink {
    int predecessorRow = 0;
    int successorRow = 0;
    bool operator==(const RowLink&) const = default;
};

// The links between the orders of a plan (finish to start), as what the plan
// knows of its orders names them: who follows whom, with which lag. Only
// links between orders in the table count. A value made for one question,
// then thrown away.
class OrderLinks {
public:
    OrderLinks(const PlanTable& table, const QMap<OrderId, OrderAttributes>& attributes);

    bool isEmpty() const { return m_predecessors.isEmpty(); }
    // The links of `successor`, in the order they were given.
    QList<OrderLink> predecessorsOf(OrderId successor) const;
    // The orders that follow `predecessor`, by number.
    QList<OrderId> successorsOf(OrderId predecessor) const;

    // Whether `successor` following `predecessor` would close a circle:
    // the same order, or `predecessor` follows `successor` already, over
    // any number of links.
    bool wouldMakeCycle(OrderId predecessor, OrderId successor) const;
    // `orders` and every order that follows one of them over any number of
    // links, each once, every order after all of its predecessors among
    // them. Orders on a circle (a file edited by hand) are left out.
    QList<OrderId> downstreamOf(const QList<OrderId>& orders) const;

    // Whether the links go round in a circle anywhere (a file edited by hand,
    // links read together).
    bool hasCircle() const;

    // Every link as rows, predecessor first.
    QList<RowLink> rowLinks() const;

private:
    const PlanTable& m_table;
    QHash<OrderId, QList<OrderLink>> m_predecessors;
    QHash<OrderId, QList<OrderId>> m_successors;
};

} // namespace korvelund
