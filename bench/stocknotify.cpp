/*
 * Measures how long a notification takes from one database connection to another through the
 * server, one round trip per benchmark iteration. The sender runs NOTIFY, and the iteration ends
 * when the listener's driver has signalled it.
 */
#include "stocknotify.h"

#include "eventwait.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace korvelund::bench {

void stockNotifyRoundTrip(benchmark::State& state, const QString& connection) {
    {
        QSqlDatabase sender =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-sender"));
        QSqlDatabase listener =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-listener"));
        sender.setConnectOptions(connection);
        listener.setConnectOptions(connection);
        if (!sender.open() || !listener.open() ||
            !listener.driver()->subscribeToNotification(QStringLiteral("bench"))) {
            state.SkipWithError("no server");
        } else {
            int heard = 0;
            QObject::connect(listener.driver(), &QSqlDriver::notification, [&heard] { ++heard; });
            QSqlQuery notify(sender);
            for (auto _ : state) {
                // Read before sending, so that a notification arriving at any moment after it
                // counts for this round.
                const int before = heard;
                notify.exec(QStringLiteral("NOTIFY bench, '1'"));
                if (!waitFor(listener.driver(), &QSqlDriver::notification,
                             [&] { return heard > before; })) {
                    state.SkipWithError("the listener heard nothing");
                    // SkipWithError does not leave the loop by itself.
                    break;
                }
            }
        }
    }
    // The block above ends the life of both handles and the query first, since Qt requires that a
    // connection is no longer in use when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("bench-sender"));
    QSqlDatabase::removeDatabase(QStringLiteral("bench-listener"));
}

} // namespace korvelund::bench
