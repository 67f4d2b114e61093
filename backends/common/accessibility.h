#pragma once
// The scene's inputs as a screen reader meets them: every button a player could press right
// now, in the drawn (reading) order of keyboard play, each with its name (platform/accessible.h)
// and where it is drawn. The browser mirrors them as real buttons; tests read them.
#include <string>
#include <vector>

#include "backends/common/keyboard.h"

namespace nb::backend {

struct AccessibleInput {
    std::string object;  // the scene object ("Right", "onPlay")
    std::string name;    // what it is called ("Answer 8", "Sum, best 12")
    RefRect rect;        // reference units
};

std::vector<AccessibleInput> accessibleInputs(const Engine& engine);

// The list as JSON for the page: [{"id":"Right","name":"Answer 8","x":..,"y":..,"w":..,"h":..}].
std::string toJson(const std::vector<AccessibleInput>& inputs);

}  // namespace nb::backend
