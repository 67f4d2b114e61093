#pragma once
// The main menu: the best score of every mode, one play handler per mode, and the double
// back-press that quits on Android.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/state/modes.h"
#include "platform/scene_object.h"

namespace nb {

class UIManager final : public Behaviour {
public:
    // Public fields, wired by the scene; each shows one mode's best score.
    Text* highScoreText = nullptr;
    Text* highScoreText2X = nullptr;
    Text* highScoreText3X = nullptr;
    Text* highScoreTextInverse = nullptr;
    Text* highScoreNextNumber = nullptr;
    Text* highScoreAvarage = nullptr;

    // Seconds a back press keeps its count standing.
    static constexpr float kClickWindow = 0.5f;

    UIManager();
    std::string_view className() const override { return "UIManager"; }
    void start() override;
    void update() override;

    void onPlay();
    void onPlay2X();
    void onPlay3X();
    void onPlayInverse();
    void onPlayNextNumber();
    void onPlayAvarage();

    std::int32_t clicks() const { return click; }

private:
    void ClickTime();
    void play(std::string_view sceneName);

    std::int32_t click = 0;
};

// The menu's labels in field order, with the scene whose best score each one shows.
struct MenuLabelRow {
    Text* UIManager::*field;
    std::string_view scene;
};
inline constexpr std::array<MenuLabelRow, 6> kMenuLabels{{
    {&UIManager::highScoreText, scene::Add},
    {&UIManager::highScoreText2X, scene::DoubleIt},
    {&UIManager::highScoreText3X, scene::TripleIt},
    {&UIManager::highScoreTextInverse, scene::InverseIt},
    {&UIManager::highScoreNextNumber, scene::NextNumber},
    {&UIManager::highScoreAvarage, scene::Average},
}};

}  // namespace nb
