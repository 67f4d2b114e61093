/*
 * Lists what a player can press or be told about right now, and writes the list as JSON. Layers
 * are asked from the top down: an open share sheet hides the rest, then an ad's video, then its
 * card; only without these do the scene's inputs and the test banners appear. focusOverlay() goes
 * the other way, from an object name in the list back to the control it stands for.
 */
#include "backends/common/accessibility.h"

#include <fmt/compile.h>

#include "platform/accessible.h"

namespace nb::backend {

std::vector<AccessibleInput> accessibleInputs(const Engine& engine) {
    std::vector<AccessibleInput> out;
    const std::vector<GameObject*> objects = engine.sceneObjects();
    for (const Focusable& f : focusables(engine)) {
        // The focusable is the active object of that name (the one a press reaches).
        const GameObject* o = nullptr;
        // Names can repeat among objects, so inactive ones are passed over and the first active
        // match is taken.
        for (const GameObject* c : objects)
            if (c->name() == f.name && c->activeInHierarchy()) {
                o = c;
                break;
            }
        // Without a match the object's own name serves as its spoken name, so the input stays in
        // the list.
        out.push_back({f.name, o ? accessibleName(*o) : f.name, f.rect, "", true});
    }
    return out;
}

namespace {
RefRect refRect(const SimulatedAdService::Rect& r) { return {r.x, r.y, r.w, r.h}; }

// Banners in reading order: the top ones, then the bottom ones, left before right.
constexpr BannerPlacement kBannerPlacements[] = {
    BannerPlacement::TopLeft,    BannerPlacement::TopLeftLarge,    BannerPlacement::TopRight,
    BannerPlacement::TopRightLarge, BannerPlacement::BottomLeft, BannerPlacement::BottomLeftLarge,
    BannerPlacement::BottomRight, BannerPlacement::BottomRightLarge, BannerPlacement::Smart};
}  // namespace

std::vector<AccessibleInput> accessibleInputs(const Engine& engine, const ShareSheet& sheet,
                                              const SimulatedAdService& ads) {
    // The sheet is drawn over everything, an ad's video or card over the game.
    if (sheet.isOpen()) {
        // The fallback keeps `dialog` from being empty, which would mark these entries as the
        // scene's own inputs.
        const std::string title = sheet.request().chooserTitle.empty() ? "Share" : sheet.request().chooserTitle;
        return {{kShareCopy, ShareSheet::kCopyLabel, sheet.copyArea(), title},
                {kShareClose, "Close share sheet", sheet.closeArea(), title}};
    }
    if (ads.videoPlaying()) return {{kAdSkip, "Skip video, no reward", refRect(ads.controlArea()), "Test video"}};
    if (ads.interstitialShowing())
        return {{kAdClose, "Close advertisement", refRect(ads.controlArea()), "Test interstitial"}};
    // Unlike the overlays above, banners leave the scene's inputs in the list and are added after
    // them.
    std::vector<AccessibleInput> out = accessibleInputs(engine);
    if (ads.testMode())
        for (BannerPlacement b : kBannerPlacements)
            if (ads.bannerShown(b))
                out.push_back({fmt::format(FMT_COMPILE("ad-banner-{}"), placementName(b)),
                               fmt::format(FMT_COMPILE("Test ad: {} banner"), placementName(b)),
                               refRect(SimulatedAdService::bannerRect(b)), "", false});
    return out;
}

// The sheet has two controls, so the name picks one; an ad has a single control, so both ad names
// lead to it. Any other name changes nothing.
bool focusOverlay(ShareSheet& sheet, SimulatedAdService& ads, const std::string& object) {
    if (object == kShareCopy || object == kShareClose) {
        sheet.focusOn(object == kShareCopy ? ShareSheet::Control::Copy : ShareSheet::Control::Close);
        return true;
    }
    if (object == kAdSkip || object == kAdClose) {
        ads.focusControl();
        return true;
    }
    return false;
}

namespace {
std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            out += fmt::format(FMT_COMPILE("\\u{:04x}"), c);
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}
}  // namespace

std::string toJson(const std::vector<AccessibleInput>& inputs) {
    std::string s = "[";
    for (const AccessibleInput& i : inputs) {
        // Longer than the opening bracket means an entry is already there. An empty list gives
        // "[]".
        if (s.size() > 1) s += ",";
        // The doubled brace prints a single one. The object is left open here so that the optional
        // members can follow.
        s += fmt::format(FMT_COMPILE("{{\"id\":{},\"name\":{},\"x\":{},\"y\":{},\"w\":{},\"h\":{}"), jsonString(i.object),
                         jsonString(i.name), i.rect.x, i.rect.y, i.rect.w, i.rect.h);
        if (!i.dialog.empty()) s += fmt::format(FMT_COMPILE(",\"dialog\":{}"), jsonString(i.dialog));
        if (!i.pressable) s += ",\"picture\":true";
        s += "}";
    }
    return s + "]";
}

}  // namespace nb::backend
