#pragma once

namespace korvelund {

// The number ("Nr.") of an order: given once, when the order is made, unique
// in its plan and never given again, so that an order can be found again
// after a sort, a move, a delete of another order, an undo, a reload or a
// trip to the server. 0 stands for no order (a free row).
using OrderId = int;

} // namespace korvelund
