#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <optional>

namespace korvelund {

// The workshop's calendar of one plan on the server: the text of
// KALENDER.INI with a version of its own. Throws ServerError.
class CalendarQueries {
public:
    CalendarQueries(QSqlDatabase& db, int planId);

    struct Stored {
        QByteArray content; // empty: none stored yet (the nationwide days)
        qint64 version = 0; // 0: never written
        // False on a database whose owner has not yet added the calendar's
        // table (an older schema this login may not migrate).
        bool available = true;
    };
    Stored load();
    // Writes `content` when the calendar is still at `version`; the new
    // version, or nothing when another client wrote it in between. With
    // `restoredVersion` (where the database keeps the calendar's history),
    // the write is recorded as the restore of that entry's state.
    std::optional<qint64> write(qint64 version, const QByteArray& content,
                                qint64 restoredVersion = 0);

    // The payload the plan's channel carries for a calendar change; 0 when
    // `payload` is no calendar change.
    static qint64 versionOfPayload(const QString& payload);

private:
    QSqlDatabase& m_db;
    int m_planId;
};

} // namespace korvelund
