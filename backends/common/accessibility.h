#pragma once
// The scene's inputs as a screen reader meets them: every button a player could press right
// now, in the drawn (reading) order of keyboard play, each with its name (platform/accessible.h)
// and where it is drawn; and the backend's overlays over it (the share sheet, an ad's video or
// card, test banners). The browser mirrors them as real buttons; tests read them.
#include <string>
#include <vector>

#include "ads/simulated_ad_service.h"
#include "backends/common/keyboard.h"
#include "backends/common/share_sheet.h"

namespace nb::backend {

struct AccessibleInput {
    std::string object;  // the scene object ("Right", "onPlay")
    std::string name;    // what it is called ("Answer 8", "Sum, best 12")
    RefRect rect;        // reference units
    // The overlay it belongs to, by the name a screen reader gives that dialog ("Share Via",
    // "Test video"); empty for the scene's own inputs.
    std::string dialog;
    // False for what only shows and takes no press (a test banner): a named picture, no button.
    bool pressable = true;
};

std::vector<AccessibleInput> accessibleInputs(const Engine& engine);

// The overlays' controls, by these objects.
inline constexpr const char* kShareCopy = "share-copy";
inline constexpr const char* kShareClose = "share-close";
inline constexpr const char* kAdSkip = "ad-skip";
inline constexpr const char* kAdClose = "ad-close";

// With the overlays: while the share sheet or an ad's video or card is up, only its controls
// (the game behind it takes nothing); otherwise the scene's inputs, then the test banners.
std::vector<AccessibleInput> accessibleInputs(const Engine& engine, const ShareSheet& sheet,
                                              const SimulatedAdService& ads);
// The focus went to an overlay control's mirror: its ring shows. False when `object` is none.
bool focusOverlay(ShareSheet& sheet, SimulatedAdService& ads, const std::string& object);

// The list as JSON for the page: [{"id":"Right","name":"Answer 8","x":..,"y":..,"w":..,"h":..}],
// with "dialog":"Share Via" on an overlay's controls and "picture":true on what takes no press.
std::string toJson(const std::vector<AccessibleInput>& inputs);

}  // namespace nb::backend
