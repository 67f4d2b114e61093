// "MainMenu": the first scene the application opens. The title beside the speaker's corner,
// the tagline, a row of three ways to play beside the modes (practice, the daily challenge,
// the stats); then a card for every mode with a menu entry in the mode table, in table order,
// each with its name, a line on what it asks and its best score (the looks:
// scenes/mode_looks.h), and one for the second sum scene; below them the level mode, the share
// button and the options. The band from style::kBannerTop down stays free for the banner.
// Every input takes a press of at least 100 units each way (44 CSS pixels on a 320 x 568 phone).
#include <array>
#include <string>
#include <tuple>

#include "game/extras/narration.h"
#include "game/extras/options_menu.h"
#include "game/extras/scene_link.h"
#include "game/extras/socioshare.h"
#include "game/menu/ui_manager.h"
#include "game/play/play_menu.h"
#include "game/state/modes.h"
#include "platform/accessible.h"
#include "platform/required.h"
#include "scenes/mode_looks.h"
#include "scenes/style.h"

namespace nb {

namespace {

namespace layout {
// Title block: the title in the corner's band, left of the speaker.
constexpr Vec2 kTitle{272, style::kCornerY};
constexpr float kTitleWidth = 2 * (style::kCornerLeft - kTitle.x);
constexpr float kTaglineY = 152;
// The ways to play beside the modes, in the links' columns.
constexpr float kPlayY = 228;
constexpr Vec2 kPlaySize{200, 100};
constexpr float kCardsTop = 326;
constexpr float kCardWidth = 656;
constexpr float kCardHeight = 100;  // seven cards between the heading and the links
constexpr float kCardStep = 106;
constexpr float kCardLeft = 360 - kCardWidth / 2;
constexpr float kBadgeX = kCardLeft + 62;
constexpr float kBadgeSize = 72;
constexpr float kTextLeft = kCardLeft + 126;
constexpr float kTextWidth = 400;
constexpr float kBestX = kCardLeft + kCardWidth - 70;
constexpr float kLinksY = 1124;
constexpr float kLinkWidth = 200;
constexpr float kLinkHeight = 100;  // 44 CSS px on a 320 x 568 phone
constexpr float kLinkX[3] = {128, 360, 592};
}  // namespace layout

Text& leftLabel(SceneBuilder& b, std::string name, GameObject* parent, float top, float height,
                std::string text, float size, Color color, bool bold) {
    return style::label(b, std::move(name), parent,
                        {layout::kTextLeft + layout::kTextWidth / 2, top + height / 2},
                        {layout::kTextWidth, height}, std::move(text), size, color, bold,
                        Align::Left);
}

// One mode card: the whole card is its button; `id` names it. Returns the card.
GameObject& cardOf(SceneBuilder& b, const ModeLook& c, const std::string& id, int index) {
    const float y = layout::kCardsTop + layout::kCardHeight / 2 + index * layout::kCardStep;
    GameObject& o = style::panel(b, id, nullptr, {360, y}, {layout::kCardWidth, layout::kCardHeight},
                                 style::kCard, 24);
    o.add<Button>();

    style::decoration(b, id + "Stripe", &o, {layout::kCardLeft + 4, y}, {8, layout::kCardHeight - 36},
               c.accent, Shape::Rect);
    style::decoration(b, id + "Badge", &o, {layout::kBadgeX, y}, {layout::kBadgeSize, layout::kBadgeSize},
               c.accent, Shape::Circle);
    style::fitted(style::label(b, id + "BadgeText", &o, {layout::kBadgeX, y},
                               {layout::kBadgeSize - 8, layout::kBadgeSize - 8}, c.badge, 36, style::kInk, true));

    const float top = y - layout::kCardHeight / 2;
    const bool big = style::largeText(b);
    if (big) {
        // Large text: the name alone, on one line; the line about the mode is in its name for
        // a screen reader and in the tutorial.
        style::fitted(leftLabel(b, id + "Name", &o, top + 16, 68, c.name, 38, style::kPaper, true));
    } else {
        leftLabel(b, id + "Name", &o, top + 10, 46, c.name, 38, style::kPaper, true);
        style::fitted(leftLabel(b, id + "Line", &o, top + 58, 30, c.menuLine, style::kSmall, style::kMuted, false));
    }
    return o;
}

// A mode of the menu's own: its card plays it and shows its best.
Text& card(SceneBuilder& b, UIManager& menu, const PlayMode& m, int index) {
    const ModeLook& c = lookOf(m);
    const std::string id(m.menuHandler);
    GameObject& o = cardOf(b, c, id, index);
    bindClick(requireComponent<Button>(o), menu, m.menuHandler);
    requireComponent<Button>(o).primary = index == 0;  // the first Enter plays the first mode
    const float top = o.position().y - layout::kCardHeight / 2;
    const bool big = style::largeText(b);
    style::label(b, id + "BestCaption", &o, {layout::kBestX, top + (big ? 20 : 24)}, {120, 28}, "BEST",
                 style::kSmall - 4, style::kMuted, true);
    Text& best = style::number(b, std::string(m.menuLabel), &o, {layout::kBestX, top + (big ? 68 : 62)},
                               {136, 52}, "0", style::kHeading, c.accent);
    auto& name = o.add<AccessibleName>();  // "Sum, best 12"
    name.name = std::string(c.name) + ", best ";
    name.value = &best;
    return best;
}

void buildMainMenu(SceneBuilder& b) {
    style::backdrop(b, "Backdrop", style::kBackdrops[0]);
    // Two soft rings behind everything, for depth.
    for (auto [name, center, size, color] :
         {std::tuple{"BackdropGlow", Vec2{600, 150}, 420.0f, Color::rgb(0x5cc8ff, 0.10f)},
          std::tuple{"BackdropGlow2", Vec2{80, 1040}, 360.0f, Color::rgb(0xffb627, 0.08f)}}) {
        Image& glow = style::decoration(b, name, nullptr, center, {size, size}, color, Shape::Circle);
        glow.gameObject().setLayer(Layer::Backdrop);
    }

    const bool big = style::largeText(b);
    style::fitted(style::label(b, "Title", nullptr, layout::kTitle, {layout::kTitleWidth, 90}, "NUMBLAZE",
                               style::kTitle + 12, style::kAmber, true));
    // Large text keeps the tagline to one line between the title and the row below.
    Text& tagline = style::label(b, "Tagline", nullptr, {360, layout::kTaglineY}, {640, 40},
                                 "Read the dice. Beat the clock.", style::kBody, style::kMuted);
    if (big) style::fitted(tagline);
    style::label(b, "ModesHeading", nullptr, {360, layout::kCardsTop - 22}, {640, 36},
                 "CHOOSE A MODE", style::kSmall, style::kPaper, true);

    // Practice, the daily challenge and the stats: their own behaviour, scene data.
    auto& more = b.object("PlayMenu").add<PlayMenu>();
    const struct {
        const char* handler;
        const char* caption;
        Color fill;
    } ways[] = {{"onPractice", "Practice", style::kMint},
                {"onDaily", "Daily", style::kAmber},
                {"onStats", "Stats", style::kSky}};
    for (int i = 0; i < 3; ++i) {
        GameObject& o = style::button(b, ways[i].handler, nullptr, {layout::kLinkX[i], layout::kPlayY},
                                      layout::kPlaySize, ways[i].fill, ways[i].caption, style::kBody + 4);
        bindClick(*o.get<Button>(), more, ways[i].handler);
    }

    style::speakerButton(b);

    GameObject& managerObject = b.object("UIManager");
    auto& menu = managerObject.add<UIManager>();
    int cards = 0;
    for (const PlayMode& m : kPlayModes)
        if (!m.menuHandler.empty()) menu.bestScoreLabel(m) = &card(b, menu, m, cards++);
    // The second sum scene has no entry of the menu's own: a card that opens it by its name.
    const PlayMode& second = requireMode(scene::Add2);
    GameObject& secondCard = cardOf(b, lookOf(second), "OpenScene2", cards++);
    auto& toSecond = secondCard.add<SceneLink>();
    toSecond.sceneName = std::string(scene::Add2);
    bindClick(requireComponent<Button>(secondCard), toSecond, "OpenScene");
    secondCard.add<AccessibleName>().name = std::string(lookOf(second).name) + ": " + lookOf(second).menuLine;

    // The way into the level mode is scene data.
    auto linkButton = [&](std::string name, int slot, Color fill, const char* caption) -> GameObject& {
        GameObject& o = style::button(b, std::move(name), nullptr, {layout::kLinkX[slot], layout::kLinksY},
                                      {layout::kLinkWidth, layout::kLinkHeight}, fill, caption);
        if (Text* caption = o.getInChildren<Text>()) style::fitted(*caption);
        return o;
    };
    auto link = [&](std::string name, int slot, Color fill, const char* caption, std::string_view target) {
        GameObject& o = linkButton(std::move(name), slot, fill, caption);
        auto& l = o.add<SceneLink>();
        l.sceneName = std::string(target);
        bindClick(*o.get<Button>(), l, "OpenScene");
    };
    link("OpenScene", 0, style::kAmber, "Levels", scene::GamePlay);

    GameObject& options = linkButton("onOptions", 2, style::kPaper, "Options");
    auto& toOptions = options.add<OptionsLink>();
    toOptions.from = std::string(scene::MainMenu);
    bindClick(*options.get<Button>(), toOptions, "onOptions");

    b.object("ScreenNarrator").add<ScreenNarrator>().sentence =
        "Numblaze. Read the dice, beat the clock. Choose a mode.";

    GameObject& shareObject = b.object("socioshare");
    auto& share = shareObject.add<socioshare>();
    GameObject& shareButton = linkButton("OnAndroidTextSharingClick", 1, style::kMint, "Share");
    bindClick(*shareButton.get<Button>(), share, "OnAndroidTextSharingClick");
}

}  // namespace

void registerMenuScenes(SceneRegistry& registry) {
    registry.add(std::string(scene::MainMenu), buildMainMenu);
}

}  // namespace nb
