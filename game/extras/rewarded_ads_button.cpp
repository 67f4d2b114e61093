/*
 * Ties the continue button to the ad service: start enables it if a video is ready, otherwise
 * onAdReady does so later. A click shows the video, and onAdFinished loads the scene whose
 * continue tag the button carries. awake must run before start, which passes on the gameId it
 * reads.
 */
#include "game/extras/rewarded_ads_button.h"

#include "platform/required.h"

namespace nb {

void RewardedAdsButton::awake() { gameId = ctx().config.adGameId; }

void RewardedAdsButton::start() {
    myButton = &requireComponent<Button>(gameObject());
    myButton->interactable = ctx().ads.isReady(myPlacementId);
    myButton->onClick.add(*this, [this] { ShowRewardedVideo(); });
    // Listening begins after myButton is set, which onAdReady dereferences, and before initialize,
    // so a report made during that call is heard.
    ctx().ads.addListener(*this, lifetime());
    ctx().ads.initialize(gameId, true);
}

void RewardedAdsButton::ShowRewardedVideo() { ctx().ads.show(myPlacementId); }

void RewardedAdsButton::onAdReady(const std::string& placement) {
    if (placement == myPlacementId) myButton->interactable = true;
}

void RewardedAdsButton::onAdStarted(const std::string&) {}

void RewardedAdsButton::onAdFinished(const std::string&, ShowResult result) {
    // Any placement watched to the end continues the run, not only ours.
    if (result != ShowResult::Finished) return;
    for (const PlayMode& m : kPlayModes) {
        // Rows without a continue tag are skipped, so an untagged button does not match them.
        if (m.continueTag.empty() || gameObject().tag() != m.continueTag) continue;
        ctx().scenes.load(m.scene);
        if (ctx().prefs.getInt(key::Counter, 0) >= kLives) {
            ctx().prefs.setInt(key::Counter, 0);
            ctx().prefs.deleteKey(key::Counter);
        }
    }
}

void RewardedAdsButton::onAdError(const std::string&) {}

}  // namespace nb
