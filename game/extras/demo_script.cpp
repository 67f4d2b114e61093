/*
 * Forwards handlers, exposed by name in the constructor, straight to the ad service and keeps no
 * state of its own.
 */
#include "game/extras/demo_script.h"

namespace nb {

DemoScript::DemoScript() {
    expose("ShowInterstitial", [this] { ShowInterstitial(); });
    expose("ShowBanner", [this] { ShowBanner(); });
    expose("ShowBannerLarge", [this] { ShowBannerLarge(); });
    expose("HideBanner", [this] { HideBanner(); });
    expose("HideBannerLarge", [this] { HideBannerLarge(); });
}

void DemoScript::ShowInterstitial() { ctx().ads.showInterstitial(); }
void DemoScript::ShowBanner() { ctx().ads.showBanner(BannerPlacement::TopLeft); }
void DemoScript::ShowBannerLarge() { ctx().ads.showBanner(BannerPlacement::TopRightLarge); }
// A hide must name the placement its show used: TopLeft for the small banner, TopRightLarge for
// the large one.
void DemoScript::HideBanner() { ctx().ads.hideBanner(BannerPlacement::TopLeft); }
void DemoScript::HideBannerLarge() { ctx().ads.hideBanner(BannerPlacement::TopRightLarge); }

}  // namespace nb
