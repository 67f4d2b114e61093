// "AdTestPanel": buttons that drive the ad placements by hand, for checking the ad service
// on a device. Above them a table of scattered dice (SpawnObjetcs): one pair when the scene
// opens, one more for each press of MORE DICE.
#include <string>

#include "game/extras/demo_script.h"
#include "game/extras/scene_link.h"
#include "game/generator/spawn_objetcs.h"
#include "game/state/modes.h"
#include "scenes/style.h"

namespace nb {

namespace {

namespace layout {
// The top band, down to y 100, is left to the top banners this panel shows (only the corner of
// the speaker lies in it, as in every scene); the panel starts below it.
constexpr Vec2 kBackButton{160, 76};
constexpr float kBackX = 96;  // as the level scene's menu button
constexpr float kBackY = 150;
constexpr Vec2 kTitle{500, 70};
constexpr float kTitleX = 440;
constexpr float kNoteY = 210;
constexpr float kLargeNoteHeight = 56;
// The spawner's copies land in x [-0.57, 1.26], y [-2, 2.47] world units; a die reaches 0.45
// further. The camera is moved so that this box (reference y 236 to 870 at 118.5 units a
// world unit) lies within the table, clear of the note above and the buttons below.
constexpr Vec3 kCameraAt{0.345f, -0.5f, -10};
constexpr float kTableY = 560;
constexpr Vec2 kTableSize{672, 660};
constexpr float kDieSize = 0.9f;
constexpr float kTemplateX = -30;  // off camera: only the copies are seen
constexpr float kColumnX[2] = {185, 535};
constexpr Vec2 kButton{320, 84};
constexpr float kFirstRowY = 935;
constexpr float kRowStep = 100;  // press areas of 100 apart
}  // namespace layout

void buildAdTestPanel(SceneBuilder& b) {
    using namespace layout;
    b.camera().setPosition(kCameraAt);
    style::backdrop(b, "Backdrop", style::kBackdrops[2]);
    GameObject& table = style::panel(b, "DiceTable", nullptr, {360, kTableY}, kTableSize,
                                     Color::rgb(0x0b1024, 0.28f), 44);
    table.setLayer(Layer::Backdrop);
    table.get<Image>()->raycastTarget = false;

    GameObject& back = style::button(b, "OpenScene", nullptr, {kBackX, kBackY},
                                     kBackButton, style::kSky, "MENU");
    auto& link = back.add<SceneLink>();
    link.sceneName = std::string(scene::MainMenu);
    bindClick(*back.get<Button>(), link, "OpenScene");
    Text& title = style::fitted(style::label(b, "Title", nullptr, {kTitleX, kBackY}, kTitle, "AD TEST PANEL",
                                             style::kTitle, style::kAmber, true));
    // Words short enough for one line in large type too: the band between the title and the
    // table has no room for a second.
    Text& note = style::label(b, "Note", nullptr, {360, kNoteY}, {640, 36}, "One request per button.",
                              style::kBody, style::kMuted);
    if (style::largeText(b)) {
        // The title keeps to its line (it shrinks to fit); the note's box, grown for lines it
        // will not take, is a line high again.
        title.gameObject().setSize(kTitle);
        note.gameObject().setSize({640, kLargeNoteHeight});
        note.gameObject().setPosition({360, kNoteY + 6, 0});
    }

    style::speakerButton(b);

    auto& spawner = b.object("SpawnObjetcs").add<SpawnObjetcs>();
    for (int i = 0; i < 2; ++i) {
        GameObject& die = b.object("dice" + std::to_string(i));
        die.setSpace(Space::World);
        die.setLayer(Layer::World);
        die.setSize({kDieSize, kDieSize});
        die.setPosition({kTemplateX - 2.0f * float(i), 0, 0});
        die.add<SpriteRenderer>().sprite = i == 0 ? "die-3" : "die-5";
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
        {"ShowBannerLarge", "SHOW LARGE", 1, 0, style::kSky},
        {"HideBanner", "HIDE BANNER", 0, 1, style::kAmber},
        {"HideBannerLarge", "HIDE LARGE", 1, 1, style::kSky},
        {"ShowInterstitial", "INTERSTITIAL", 0, 2, style::kCoral},
    };
    auto at = [](int column, int row) {
        return Vec2{kColumnX[column], kFirstRowY + kRowStep * float(row)};
    };
    for (const auto& e : entries) {
        GameObject& o = style::button(b, e.handler, nullptr, at(e.column, e.row), kButton, e.fill,
                                      e.caption);
        bindClick(*o.get<Button>(), demo, e.handler);
    }
    GameObject& more =
        style::button(b, "SpawnObject", nullptr, at(1, 2), kButton, style::kMint, "MORE DICE");
    bindClick(*more.get<Button>(), spawner, "SpawnObject");
}

}  // namespace

void registerAdTestPanelScenes(SceneRegistry& registry) {
    registry.add(std::string(scene::AdTestPanel), buildAdTestPanel);
}

}  // namespace nb
