#pragma once

#include "orderarchive.h"
#include "planchange.h"

#include <QString>
#include <map>
#include <optional>

namespace korvelund {

// The plan's archive as the server's statements carry it: a JSON array for
// a write (korvelund.archived_orders' columns, one object per order, with
// the version the write expects), and the JSON object the server gives back
// for an entry (korvelund.archive_entry: NULL for an order not in the
// archive). Group, name and colour travel as hex: they are the plan's bytes.
struct ArchiveEntryWrite {
    ArchiveWrite entry;
    qint64 expectedVersion = 0; // 0: the server has no entry for the order yet
};
QString archiveJson(const std::map<OrderId, ArchiveEntryWrite>& writes);

// The entry of order `id` read back; nothing for a null or unreadable entry.
std::optional<ArchivedOrder> archivedFromJson(OrderId id, const QString& json);

} // namespace korvelund
