/*
 * Sets up a timeline on its base date, without a clock.
 */
#include "timeline.h"

namespace korvelund {

Timeline::Timeline(QDate baseDate)
    : m_baseDate(baseDate) {}

} // namespace korvelund
