#pragma once

#include "serverplanstore.h"

#include <memory>

namespace korvelund::test {

// A client of `plan` over `connection`, with intervals short enough that a
// server lost or healed is noticed within a test's patience.
inline ServerOptions quickServerOptions(const QString& connection, const QString& plan) {
    ServerOptions options;
    options.connection = connection;
    options.planName = plan;
    options.aliveCheckIntervalMs = 100;
    options.reconnectIntervalMs = 200;
    return options;
}

// A store opened with `options` and `password`; a failed open is warned of
// (the test's own checks tell what it means).
inline std::unique_ptr<ServerPlanStore> openedServerStore(const ServerOptions& options,
                                                          const QString& password) {
    auto store = std::make_unique<ServerPlanStore>(options);
    store->setPassword(password);
    if (!store->open())
        qWarning("open: %s", qPrintable(store->lastError()));
    return store;
}

} // namespace korvelund::test
