#pragma once
// The Options screen ("Options") and the way into it. OptionsLink, on the menu's button and on
// the pause card, notes where the player came from and opens the screen; OptionsMenu turns
// each option as its button is pressed (at once: the game plays and looks that way from the
// next frame; the screen is laid out again for large text) and goes back where the player came
// from. Options are never progress: nothing here touches the preference store.
#include <array>
#include <string>
#include <string_view>

#include "game/state/modes.h"
#include "platform/scene_object.h"

namespace nb {

namespace scene {
inline constexpr std::string_view Options = "Options";
}  // namespace scene

// The scenes the Options screen can go back to; a session note holds the place in this list.
inline constexpr std::size_t kOptionsReturnCount = kPlayModes.size() + 2;
constexpr std::array<std::string_view, kOptionsReturnCount> optionsReturns() {
    std::array<std::string_view, kOptionsReturnCount> out{scene::MainMenu, scene::GamePlay};
    for (std::size_t i = 0; i < kPlayModes.size(); ++i) out[i + 2] = kPlayModes[i].scene;
    return out;
}
inline constexpr std::array<std::string_view, kOptionsReturnCount> kOptionsReturns = optionsReturns();
inline constexpr std::string_view kOptionsReturnNote = "options.return";

class OptionsLink final : public Behaviour {
public:
    std::string from;  // public: the scene this link is in (one of kOptionsReturns)

    OptionsLink();
    std::string_view className() const override { return "OptionsLink"; }
    void onOptions();
};

class OptionsMenu final : public Behaviour {
public:
    // Public fields, wired by the scene: the caption of each option's button.
    Text* soundCaption = nullptr;
    Text* motionCaption = nullptr;
    Text* timeCaption = nullptr;
    Text* contrastCaption = nullptr;
    Text* textCaption = nullptr;
    Text* voiceCaption = nullptr;
    Button* voiceButton = nullptr;
    GameObject* voiceMissing = nullptr;  // "no speech service" line

    OptionsMenu();
    std::string_view className() const override { return "OptionsMenu"; }
    // The captions are right from the first frame the screen is seen (or read) in.
    void awake() override;
    void start() override;

    void onSound();
    void onReducedMotion();
    void onMoreTime();
    void onHighContrast();
    void onLargeText();
    void onVoice();
    void onBack();

private:
    template <class F>
    void change(F&& f);
    void show();
};

// The captions the screen shows, for the screen and its tests.
std::string moreTimeCaption(MoreTime m);

}  // namespace nb
