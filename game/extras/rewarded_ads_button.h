#pragma once
// The fail panel's continue button: shows a rewarded video and, when one was watched to
// the end, reloads the mode named by the button's tag with the life counter cleared. The tags
// are the rows' continue tags, tested in table order.
#include <string>
#include <string_view>

#include "game/state/modes.h"
#include "platform/scene_object.h"

namespace nb {

class RewardedAdsButton final : public Behaviour, public AdListener {
public:
    RewardedAdsButton() = default;
    std::string_view className() const override { return "RewardedAdsButton"; }
    void awake() override;
    void start() override;

    void onAdReady(const std::string& placement) override;
    void onAdStarted(const std::string& placement) override;
    void onAdFinished(const std::string& placement, ShowResult result) override;
    void onAdError(const std::string& message) override;

    Button* button() const { return myButton; }

private:
    // Bound to the button's click by start(); deliberately not exposed by name, so a scene
    // cannot bind it a second time and ask for two videos per press.
    void ShowRewardedVideo();

    std::string gameId;  // the app's id at the ad service, from the settings
    Button* myButton = nullptr;

public:
    std::string myPlacementId = "Continue";  // a scene may set another
};

}  // namespace nb
