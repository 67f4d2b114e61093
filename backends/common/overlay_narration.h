#pragma once
// What the backend's overlays say as they come, for a listener (the browser's live region, the
// voice): the share sheet with what it will copy and its two choices, the clipboard's answer,
// an ad's test video or card with its way out. The game's own words come from its scenes
// (game/extras/narration.h); these come from what only the backend draws.
#include <string>

#include "ads/simulated_ad_service.h"
#include "backends/common/share_sheet.h"
#include "platform/announcer.h"

namespace nb::backend {

std::string sheetSentence(const ShareRequest& request);
std::string videoSentence(double secondsLeft);
inline constexpr const char* kInterstitialSentence =
    "Test interstitial, no real ad: a full-screen advertisement would show here. Close advertisement to go on.";

class OverlayNarrator {
public:
    // After each frame: says what opened since the last, and the copy's answer.
    void after(const ShareSheet& sheet, const SimulatedAdService& ads, Announcer& to);

private:
    bool sheetOpen_ = false;
    ShareSheet::Status status_ = ShareSheet::Status::Idle;
    bool video_ = false, card_ = false;
};

}  // namespace nb::backend
