#pragma once
// The banner reset every mode scene and the menu do when they start: every placement
// hidden in this order, then the smart banner shown, so it is the only banner left.
#include <array>

#include "platform/services.h"

namespace nb {

inline constexpr std::array<BannerPlacement, 9> kBannerResetOrder{{
    BannerPlacement::BottomLeft,
    BannerPlacement::BottomLeftLarge,
    BannerPlacement::BottomRight,
    BannerPlacement::BottomRightLarge,
    BannerPlacement::Smart,
    BannerPlacement::TopLeft,
    BannerPlacement::TopLeftLarge,
    BannerPlacement::TopRight,
    BannerPlacement::TopRightLarge,
}};

inline void resetBanners(AdService& ads) {
    for (BannerPlacement p : kBannerResetOrder) ads.hideBanner(p);
    ads.showBanner(BannerPlacement::Smart);
}

}  // namespace nb
