/*
 * Asks the engine and the ad service when each will next change by itself, and merges the two
 * answers into one for the loop.
 */
#include "backends/common/frame_demand.h"

#include <algorithm>

namespace nb::backend {

FrameDemand frameDemand(const Engine& engine, const SimulatedAdService& ads, bool changed) {
    const std::optional<double> game = engine.changesIn();
    const std::optional<double> outside = ads.wakeIn();
    if (changed || ads.needsRedraw() || game == 0.0 || outside == 0.0)
        return {.everyFrame = true, .wakeIn = std::nullopt};
    if (game && outside) return {.everyFrame = false, .wakeIn = std::min(*game, *outside)};
    // At most one time is set here: 0.5 from the ads alone gives 0.5, and with neither the result
    // is empty.
    return {.everyFrame = false, .wakeIn = game ? game : outside};
}

}  // namespace nb::backend
