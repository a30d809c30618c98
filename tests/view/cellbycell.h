#pragma once

#include <QImage>

namespace korvelund {
class PlanGrid;
}

namespace korvelund::test {

// The grid's day cells drawn one cell at a time, each with its background
// (the row's colour, the cursor, the tint of a free day in the row's group's
// calendar), its bar or text
// (outlined where its colour has less than 3:1 against the day's background),
// its clash mark, the orders' marks (progress, due dates) and today's
// stripe, with the links' arrows over them, from what the grid shows: the
// reference
// that the grid's painting in runs is held to, pixel for pixel. Drawn over
// `shown`, a picture of the whole grid, inside its viewport.
QImage cellByCellPicture(const PlanGrid& grid, const QImage& shown);

} // namespace korvelund::test
