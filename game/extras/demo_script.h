#pragma once
// The ad test panel: one button per placement request, for trying the ad service by hand.
#include "platform/scene_object.h"

namespace nb {

class DemoScript final : public Behaviour {
public:
    DemoScript();
    std::string_view className() const override { return "DemoScript"; }

    void ShowInterstitial();
    void ShowBanner();       // top left
    void ShowBannerLarge();  // large, top right
    void HideBanner();
    void HideBannerLarge();
};

}  // namespace nb
