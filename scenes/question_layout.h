#pragma once
// The question layout the mode scenes, Practice and Daily share: the backgrounds and the dice
// table, the dice's faces and templates, the time bar with the mode's name and prompt, and the
// two answer cards with the "Right" and "Wrong" hits riding on them. Each maker builds its
// part under the names scripts know (BG0, dice3, objects1, timeBar, RightText, Wrong, ...) and
// hands back what a scene wires.
//
// Portrait, top to bottom: a HUD band down to y 146 (the scene's own), the dice table (the
// generator's copies land in x [-2, 2], y [0.137, 4] world units, which the engine's default
// camera shows between reference y 184 and 748), the time bar, the mode's name and prompt, the
// two answer cards, and the band from style::kBannerTop down left free for the banner.
#include <array>
#include <string>
#include <vector>

#include "platform/scene_builder.h"
#include "platform/types.h"

namespace nb::question {

inline constexpr float kHudY = 84;
inline constexpr Vec2 kHudSize{688, 124};
inline constexpr float kTableY = 462;
inline constexpr Vec2 kTableSize{672, 600};
inline constexpr float kBarY = 792;
inline constexpr float kModeNameY = 838;
inline constexpr float kPromptY = 876;
inline constexpr float kAnswerY = 1030;
inline constexpr float kCardY = 610;  // where the scene's cards (tutorial, panels) centre

// "BG0".."BG2", one calm variant each (hidden: a scene shows one), and the dice table.
std::vector<GameObject*> backgrounds(SceneBuilder& b);

struct DiceObjects {
    std::vector<GameObject*> dice;         // "dice0".."dice5": the faces a die has
    std::vector<GameObject*> diceSprites;  // "diceSprites0".."diceSprites5": each face's sprite
    std::vector<GameObject*> objects;      // "objects0".."objects3": templates, off camera
};
DiceObjects diceTemplates(SceneBuilder& b);

struct TimeBarObjects {
    GameObject* slider = nullptr;  // the bar's track
    Image* timeBar = nullptr;      // "timeBar", a child of "slider"
    Text* modeName = nullptr;      // "ModeName", in capitals
    Text* prompt = nullptr;        // "Prompt"
};
TimeBarObjects timeBar(SceneBuilder& b, Color accent, const std::string& modeName, const std::string& prompt);

struct AnswerCard {
    GameObject* card;  // "RightText" / "Wrongtext": what the generator writes and moves
    GameObject* hit;   // "Right" / "Wrong": tap target and button, riding on the card
    Text* label;       // the number on the card
};
struct AnswerObjects {
    std::vector<Text*> testText;  // "testText0", "testText1": the two slots
    AnswerCard right, wrong;
};
// With `labelObjects`, each number is a child label ("RightTextNumber") of its card object.
AnswerObjects answerCards(SceneBuilder& b, bool labelObjects);

// The mode's name as the question scenes show it.
std::string capitals(const char* name);

}  // namespace nb::question
