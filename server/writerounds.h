#pragma once

namespace korvelund {

// How a write that the server takes only onto what it was made from (a
// row's, the plan's or the calendar's version) ended.
enum class WriteRounds {
    Written, // an attempt went through
    Refused, // somebody else had written first, and the change cannot go onto that
    TooBusy, // every round met yet another write
};

// The optimistic write of the server's plan and of its calendar: `attempt`
// tries the write (true: written); when somebody else wrote first,
// `catchUp` reads what they wrote and makes the change again on it (false:
// it cannot be made again), and the next round tries once more.
template <typename Attempt, typename CatchUp>
WriteRounds writeInRounds(int maxRounds, Attempt attempt, CatchUp catchUp) {
    for (int round = 0; round < maxRounds; ++round) {
        if (attempt())
            return WriteRounds::Written;
        if (!catchUp())
            return WriteRounds::Refused;
    }
    return WriteRounds::TooBusy;
}

} // namespace korvelund
