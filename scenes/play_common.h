#pragma once
// Pieces the additions' scenes (Practice, Daily, Stats) share: the modes' captions for a
// question board, chips that show a choice, and a HUD card in the question layout's band.
#include <string>
#include <vector>

#include "game/play/question_board.h"
#include "platform/scene_builder.h"

namespace nb::play {

// The caption (name in capitals, prompt, accent) of every mode on the menu, from its look.
std::vector<ModeCaption> menuCaptions();

// The question layout's pieces wired into `board`: backgrounds (the first shown), the dice,
// the time bar and the answer cards, under the mode scenes' names. The answer hits are left
// for the scene to bind.
struct BoardHits {
    GameObject* right;
    GameObject* wrong;
};
BoardHits questionBoard(SceneBuilder& b, QuestionBoard& board);

// The HUD card the question scenes have at the top ("Hud").
void hudCard(SceneBuilder& b);

// A chip: a small rounded button whose fill shows whether it is the one chosen.
inline constexpr Color kChipOn = Color::rgb(0xffb627);
inline constexpr Color kChipOff = Color::rgb(0xb9c2e0);
Image& chip(SceneBuilder& b, const std::string& name, GameObject* parent, Vec2 centre, Vec2 size,
            const std::string& caption, Behaviour& target, const std::string& handler);

}  // namespace nb::play
