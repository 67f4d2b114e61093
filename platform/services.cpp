/*
 * Turns a banner placement into its fixed name; the views point at string literals, so they stay
 * valid for the whole run.
 */
#include "platform/services.h"

namespace nb {

std::string_view placementName(BannerPlacement p) {
    switch (p) {
        case BannerPlacement::BottomLeft: return "bottom-left";
        case BannerPlacement::BottomLeftLarge: return "bottom-left-large";
        case BannerPlacement::BottomRight: return "bottom-right";
        case BannerPlacement::BottomRightLarge: return "bottom-right-large";
        case BannerPlacement::Smart: return "smart";
        case BannerPlacement::TopLeft: return "top-left";
        case BannerPlacement::TopLeftLarge: return "top-left-large";
        case BannerPlacement::TopRight: return "top-right";
        case BannerPlacement::TopRightLarge: return "top-right-large";
    }
    // Reached only by a value outside the enumerators, which run from 0 to 8, such as a cast 9.
    return "";
}

}  // namespace nb
