#pragma once

#include <QString>

namespace benchmark {
class State;
}

namespace korvelund::bench {

// The floor under a change's round trip through the server: one stock Qt SQL
// connection sends NOTIFY, another (to the same libpq `connection`) hears it.
void stockNotifyRoundTrip(benchmark::State& state, const QString& connection);

} // namespace korvelund::bench
