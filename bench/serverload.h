#pragma once

#include <QString>
#include <vector>

namespace korvelund::bench {

// What many clients editing one plan at once achieved.
struct ServerLoad {
    long written = 0;               // changes the server took
    long refused = 0;               // changes told of a conflict (nothing written)
    long failed = 0;                // anything else (offline, refused by the server)
    double seconds = 0;             // how long they edited
    std::vector<double> notifyMs;   // from a write's return to another client having it
    bool finalStateMatches = false; // the plan holds, for each row, its last written change
    long versionsRaised = 0;        // the plan's version at the end minus at the start
};

// `clients` clients, each in a thread with a store of its own, edit one plan
// for `seconds`, each waiting `pauseMs` between its changes (0: none): client
// i changes row i % 49 + 1 (so with more than 49 clients a few share a row),
// and takes in the others' changes between its own.
ServerLoad runServerLoad(const QString& connection, const QString& planName, int clients,
                         int seconds, int pauseMs);

double percentile(std::vector<double> values, double fraction);

} // namespace korvelund::bench
