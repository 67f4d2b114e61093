/*
 * Checks the stored value once at start; both bounds count as inside the range.
 */
#include "game/levels/out_of_range_panels.h"

namespace nb {

void OutOfRangePanels::start() {
    const std::int32_t v = ctx().prefs.getInt(key, fallback);
    if (v > last && pastLast) pastLast->setActive(true);
    if (v < first && beforeFirst) beforeFirst->setActive(true);
}

}  // namespace nb
