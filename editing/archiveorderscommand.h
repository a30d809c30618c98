#pragma once

#include "orderarchive.h"
#include "plancommand.h"

#include <QDate>
#include <QList>

namespace korvelund {

// "Auftrag archivieren" (the order under the cursor) and "Fertige Aufträge
// archivieren" (every order at 100 %): each order leaves its row, which is
// free afterwards, and goes into the plan's archive on `today`; the other
// rows stay where they are. Only finished orders are archived: one that is
// not done is refused, and so is an archive that would take none.
class ArchiveOrdersCommand : public PlanCommand {
public:
    // The order `id`.
    ArchiveOrdersCommand(OrderId id, QDate today);
    // Every finished order of the plan.
    explicit ArchiveOrdersCommand(QDate today);

    static QString oneCaption() { return QStringLiteral("Auftrag archivieren"); }
    static QString allCaption() { return QStringLiteral("Fertige Aufträge archivieren"); }
    QString name() const override { return m_all ? allCaption() : oneCaption(); }
    Outcome perform(PlanDocument& plan) override;

    // The orders archived, as the archive keeps them.
    const QList<ArchivedOrder>& archived() const { return m_archived; }

private:
    OrderId m_id = 0;
    bool m_all = false;
    QDate m_today;
    QList<ArchivedOrder> m_archived;
};

// "Aus dem Archiv zurückholen": the archived order `id` back into the
// topmost free row, under its number, with its days, progress and due date.
class RestoreArchivedCommand : public PlanCommand {
public:
    explicit RestoreArchivedCommand(OrderId id);

    static QString caption() { return QStringLiteral("Aus dem Archiv zurückholen"); }
    QString name() const override { return caption(); }
    Outcome perform(PlanDocument& plan) override;

    // The row it came back into; 0 when it did not.
    int row() const { return m_row; }

private:
    OrderId m_id;
    int m_row = 0;
};

} // namespace korvelund
