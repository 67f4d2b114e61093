// "Options": how the game plays and looks for this player. One wide button an option, each
// showing its state in its caption, then the way back. Reached from the menu and from the
// pause card; nothing on it is progress.
#include <string>

#include "game/extras/narration.h"
#include "game/extras/options_menu.h"
#include "platform/required.h"
#include "scenes/style.h"

namespace nb {

namespace {

namespace layout {
constexpr float kTitleY = 96;
constexpr float kLineY = 160;
constexpr float kFirstY = 270;
// Six options share this step: their centres run 270, 398, 526, 654, 782, 910, and with a button
// height of 108 there are 20 between neighbours. A seventh would land on 1038 and run into BACK,
// whose top edge is at 1036.
constexpr float kStep = 128;
constexpr Vec2 kOption{640, 108};
constexpr float kBackY = 1090;
}  // namespace layout

// The handler string serves twice, as the object's name and as the method bound on `menu`. It has
// to match what OptionsMenu answers to, and being a string it is not checked by the compiler.
GameObject& option(SceneBuilder& b, OptionsMenu& menu, const char* handler, float y, Color fill) {
    GameObject& o = style::button(b, handler, nullptr, {360, y}, layout::kOption, fill, " ",
                                  style::kBody, style::kInk);
    bindClick(requireComponent<Button>(o), menu, handler);
    return o;
}

Text* caption(GameObject& button) { return button.getInChildren<Text>(); }

void buildOptions(SceneBuilder& b) {
    using namespace layout;
    style::backdrop(b, "Backdrop", style::kBackdrops[0]);
    style::speakerButton(b);
    // Left of the speaker's corner.
    style::label(b, "OptionsTitle", nullptr, {290, style::largeText(b) ? kTitleY - 16 : kTitleY}, {420, 90}, "OPTIONS",
                 style::kTitle, style::kAmber, true);
    style::label(b, "OptionsLine", nullptr, {360, style::largeText(b) ? kLineY + 16 : kLineY}, {660, 50},
                 "Each choice works at once and is kept.", style::kSmall,
                 style::kPaper);

    b.object("ScreenNarrator").add<ScreenNarrator>().sentence = "Options. Each choice works at once and is kept.";
    auto& menu = b.object("OptionsMenu").add<OptionsMenu>();
    const bool big = style::largeText(b);
    // Large text starts the column 34 lower, to clear the line above, and takes 6 off the step.
    // The last option therefore moves down by just 4: 304 + 5 x 122 = 914 against 270 + 5 x 128 =
    // 910.
    float y = big ? kFirstY + 34 : kFirstY;
    const float step = big ? kStep - 6 : kStep;
    menu.soundCaption = caption(option(b, menu, "onSound", y, style::kMint));
    // `y += step` moves down and passes the new centre in one go, so the order of these statements
    // is the order on screen, and y ends at the voice button for the note below it.
    menu.motionCaption = caption(option(b, menu, "onReducedMotion", y += step, style::kSky));
    menu.timeCaption = caption(option(b, menu, "onMoreTime", y += step, style::kAmber));
    menu.contrastCaption = caption(option(b, menu, "onHighContrast", y += step, style::kSky));
    menu.textCaption = caption(option(b, menu, "onLargeText", y += step, style::kMint));
    GameObject& voice = option(b, menu, "onVoice", y += step, style::kAmber);
    menu.voiceCaption = caption(voice);
    menu.voiceButton = &requireComponent<Button>(voice);
    // Centred 84 below the voice button: with that at 910 the note spans 969 to 1019, between the
    // button's lower edge at 964 and BACK's upper edge at 1036.
    menu.voiceMissing = &style::label(b, "voiceMissing", nullptr, {360, y + 84}, {660, 50},
                                      "No speech service on this device.",
                                      style::kSmall, style::kPaper)
                             .gameObject();
    GameObject& back = style::button(b, "onBack", nullptr, {360, kBackY}, {480, 108}, style::kPaper,
                                     "BACK", style::kHeading, style::kInk);
    bindClick(requireComponent<Button>(back), menu, "onBack");
}

}  // namespace

void registerOptionsScenes(SceneRegistry& registry) {
    registry.add(std::string(scene::Options), buildOptions);
}

}  // namespace nb
