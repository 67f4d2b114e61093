// "AdTestPanel": buttons that drive the ad placements by hand, for checking the ad service
// on a device. Two columns of buttons leave the middle of the screen to a scattered pair of
// dice (SpawnObjetcs); a button scatters one more pair.
#include <string>

#include "game/extras/demo_script.h"
#include "game/extras/scene_link.h"
#include "game/generator/spawn_objetcs.h"
#include "game/state/modes.h"
#include "scenes/style.h"

namespace nb {

namespace {

namespace layout {
constexpr float kTitleY = 110;
constexpr float kNoteY = 180;
// The spawner's copies land in x [-0.57, 1.26], y [-2, 2.47] world units: with the engine's
// default camera that is reference x 292 to 509 and y 418 to 948, between the columns.
constexpr float kColumnX[2] = {142, 578};
constexpr Vec2 kButton{236, 96};
constexpr float kFirstY = 420;
constexpr float kStep = 130;
constexpr float kDieSize = 0.9f;
// The templates stand in the top corners of the view, clear of the buttons.
constexpr Vec3 kTemplateAt[2] = {{-2.3f, 4.9f, 0}, {2.3f, 4.9f, 0}};
}  // namespace layout

void buildAdTestPanel(SceneBuilder& b) {
    using namespace layout;
    style::backdrop(b, "Backdrop", style::kBackdrops[2]);
    style::label(b, "Title", nullptr, {360, kTitleY}, {640, 70}, "AD TEST PANEL", style::kTitle,
                 style::kAmber, true);
    style::label(b, "Note", nullptr, {360, kNoteY}, {640, 36}, "Each button sends one request.",
                 style::kBody, style::kMuted);

    auto& spawner = b.object("SpawnObjetcs").add<SpawnObjetcs>();
    for (int i = 0; i < 2; ++i) {
        GameObject& die = b.object("dice" + std::to_string(i));
        die.setSpace(Space::World);
        die.setLayer(Layer::World);
        die.setSize({kDieSize, kDieSize});
        die.setPosition(kTemplateAt[i]);
        die.add<SpriteRenderer>().sprite = "die-" + std::to_string(i == 0 ? 3 : 5);
        spawner.dice.push_back(&die);
    }

    auto& demo = b.object("DemoScript").add<DemoScript>();
    struct Entry {
        const char* handler;
        const char* caption;
        int column;
        int row;
        Color fill;
    };
    const Entry entries[] = {
        {"ShowBanner", "SHOW BANNER", 0, 0, style::kAmber},
        {"HideBanner", "HIDE BANNER", 0, 1, style::kAmber},
        {"ShowInterstitial", "INTERSTITIAL", 0, 2, style::kCoral},
        {"ShowBannerLarge", "SHOW LARGE", 1, 0, style::kSky},
        {"HideBannerLarge", "HIDE LARGE", 1, 1, style::kSky},
    };
    for (const auto& e : entries) {
        GameObject& o = style::button(b, e.handler, nullptr,
                                      {kColumnX[e.column], kFirstY + kStep * float(e.row)}, kButton,
                                      e.fill, e.caption, style::kSmall);
        bindClick(*o.get<Button>(), demo, e.handler);
    }
    GameObject& more = style::button(b, "SpawnObject", nullptr, {kColumnX[1], kFirstY + kStep * 2},
                                     kButton, style::kMint, "MORE DICE", style::kSmall);
    bindClick(*more.get<Button>(), spawner, "SpawnObject");

    GameObject& back = style::button(b, "OpenScene", nullptr, {360, 1080}, {320, 96},
                                     style::kPaper, "BACK TO MENU", style::kSmall);
    auto& link = back.add<SceneLink>();
    link.sceneName = std::string(scene::MainMenu);
    bindClick(*back.get<Button>(), link, "OpenScene");
}

}  // namespace

void registerAdTestPanelScenes(SceneRegistry& registry) {
    registry.add(std::string(scene::AdTestPanel), buildAdTestPanel);
}

}  // namespace nb
