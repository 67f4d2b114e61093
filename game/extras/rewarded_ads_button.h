#pragma once
// The fail panel's continue button: shows a rewarded video and, when one was watched to
// the end, reloads the mode named by the button's tag with the life counter cleared.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "game/state/modes.h"
#include "platform/scene_object.h"

namespace nb {

class RewardedAdsButton final : public Behaviour, public AdListener {
public:
    // Tags of the continue buttons and the scenes they continue, tested in this order.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kTagTable{{
        {"WatchAd", scene::Add},
        {"WatchAd2X", scene::DoubleIt},
        {"WatchAd3X", scene::TripleIt},
        {"WatchAdInverse", scene::InverseIt},
        {"WatchAdNextNumber", scene::NextNumber},
        {"WatchAdAvarage", scene::Average},
    }};

    std::string myPlacementId = "Continue";  // public: a scene may set another

    RewardedAdsButton();
    std::string_view className() const override { return "RewardedAdsButton"; }
    void awake() override;
    void start() override;

    void onAdReady(const std::string& placement) override;
    void onAdStarted(const std::string& placement) override;
    void onAdFinished(const std::string& placement, ShowResult result) override;
    void onAdError(const std::string& message) override;

    Button* button() const { return myButton_; }
    const std::string& gameId() const { return gameId_; }

private:
    void ShowRewardedVideo();

    std::string gameId_;  // the app's id at the ad service, from the settings
    Button* myButton_ = nullptr;
};

}  // namespace nb
