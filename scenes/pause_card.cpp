/*
 * Builds a scene's pause control around one shared PauseMenu. The button and card builders take
 * that menu by reference, so pauseMenu has to run before both. Presses reach the menu by handler
 * name, except for OPTIONS, which goes to a link object living on the card. Building the card also
 * gives the menu its pointers to the sound caption and to the panel.
 */
#include "scenes/pause_card.h"

#include "game/extras/options_menu.h"
#include "platform/accessible.h"
#include "platform/required.h"
#include "scenes/style.h"

namespace nb {

namespace {
constexpr float kCardY = 610;
constexpr Vec2 kCard{600, 745};
constexpr Vec2 kWideButton{480, 100};
constexpr float kButtonStep = 125;
}  // namespace

PauseMenu& pauseMenu(SceneBuilder& b, Behaviour& home, std::string homeHandler) {
    auto& menu = b.object("PauseMenu").add<PauseMenu>();
    menu.home = &home;
    menu.homeHandler = std::move(homeHandler);
    return menu;
}

GameObject& pauseButton(SceneBuilder& b, PauseMenu& menu, Vec2 centre, float size) {
    GameObject& button = style::button(b, "pauseButton", nullptr, centre, {size, size},
                                       Color::rgb(0x0b1024, 0.45f), "");
    Image& icon = style::decoration(b, "pauseIcon", &button, centre, {size * 0.6f, size * 0.6f},
                                    style::kPaper, Shape::Rect);
    icon.sprite = "pause";
    // The button shows an icon and no words, so a screen reader needs this name to have something
    // to say.
    button.add<AccessibleName>().name = "Pause";
    Button& press = requireComponent<Button>(button);
    press.focusOrder = style::kCornerFocusOrder;
    bindClick(press, menu, "Pause");
    return button;
}

void pausePanel(SceneBuilder& b, PauseMenu& menu, std::string_view from) {
    GameObject& panel = style::shade(b, "pausePanel");
    panel.setActive(false);
    // Everything on the card is placed from its top edge, 610 - 745 / 2 = 237.5. The four buttons
    // are centred at 507.5, 632.5, 757.5 and 882.5, which leaves 50 below the last on a card that
    // ends at 982.5.
    const float top = kCardY - kCard.y / 2;
    style::panel(b, "pauseCard", &panel, {360, kCardY}, kCard, style::kCard, 40);
    style::label(b, "pauseTitle", &panel, {360, top + 80}, {540, 56}, "PAUSED", style::kHeading,
                 style::kAmber, true);
    style::label(b, "pauseLine", &panel, {360, top + (style::largeText(b) ? 168 : 150)}, {540, 36},
                 "The clock waits until you are back.", style::kBody, style::kPaper);
    float y = top + 270;
    GameObject& resume = style::button(b, "resumeButton", &panel, {360, y}, kWideButton,
                                       style::kAmber, "RESUME", style::kHeading);
    Button& resumePress = requireComponent<Button>(resume);
    resumePress.primary = true;  // Enter goes back to the question
    bindClick(resumePress, menu, "Resume");
    y += kButtonStep;
    GameObject& sound = style::button(b, "pauseSound", &panel, {360, y}, kWideButton,
                                      style::kMint, "SOUND: ON", style::kHeading);
    bindClick(*sound.get<Button>(), menu, "ToggleSound");
    // Takes the button's first child to be its caption, so nothing may be put into the button
    // ahead of that label.
    menu.soundCaption = sound.children().front()->get<Text>();
    y += kButtonStep;
    GameObject& options = style::button(b, "pauseOptions", &panel, {360, y}, kWideButton,
                                        style::kPaper, "OPTIONS", style::kHeading);
    auto& link = b.object("OptionsLink", &panel).add<OptionsLink>();
    // Copied into a string, because a string_view does not own its characters and the link stays
    // in the scene after this call.
    link.from = std::string(from);
    bindClick(*options.get<Button>(), link, "onOptions");
    y += kButtonStep;
    GameObject& home = style::button(b, "pauseHome", &panel, {360, y}, kWideButton, style::kSky,
                                     "HOME", style::kHeading);
    bindClick(*home.get<Button>(), menu, "Home");
    menu.pausePanel = &panel;
}

}  // namespace nb
