#pragma once
// When a host's loop must run the game's next frame: one rule for the desktop and the browser.
// While anything moves (a tween, a time bar or any handler counting time, an ad video), at the
// display's rate; while nothing does, when something will change on its own (a scheduled call
// or wait coming due, an ad placement getting ready); otherwise only when input comes. A host
// that sleeps by this rule draws nothing it would not have drawn by running every frame.
#include <optional>

#include "ads/simulated_ad_service.h"
#include "engine/engine.h"

namespace nb::backend {

struct FrameDemand {
    // Something moves, or the frame just run changed the picture: the next display refresh.
    bool everyFrame = false;
    // Otherwise, real seconds until something changes on its own; empty: only input will.
    std::optional<double> wakeIn;
    bool operator==(const FrameDemand&) const = default;
};

// What the loop must do after a frame; `changed`: that frame changed the picture.
FrameDemand frameDemand(const Engine& engine, const SimulatedAdService& ads, bool changed);

}  // namespace nb::backend
