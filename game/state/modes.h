#pragma once
// The mode table: one PlayMode row per question scene, every stored key and every scene name.
// Constant data; the classes of a mode read their own row.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/services.h"

namespace nb {

namespace scene {
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view Add = "Add";
inline constexpr std::string_view Add2 = "New Scene 4";
inline constexpr std::string_view DoubleIt = "DoubleIT";
inline constexpr std::string_view TripleIt = "TrippleIT";
inline constexpr std::string_view InverseIt = "InverseIT";
inline constexpr std::string_view NextNumber = "NextNumber";
inline constexpr std::string_view Average = "Avarage";
inline constexpr std::string_view GamePlay = "GamePlay";
inline constexpr std::string_view AdTestPanel = "AdTestPanel";
}  // namespace scene

namespace key {
inline constexpr std::string_view Counter = "Counter";  // lives lost in the run, all modes
inline constexpr std::string_view Levels = "Levels";    // level of the level scene, from 1
}  // namespace key

inline constexpr int kLives = 3;

// The failure shake of the main camera, the same everywhere.
inline const ShakeParams kFailureShake{1.0f, 0.2f, 20, 90.0f, false, true};

// How the mixed tier turns a draw from [0, 3) into a question size.
enum class MixedPick {
    A,  // 0, 1: three dice; 2: four dice
    B,  // 0: two dice; 1: three dice; 2: four dice
};

// The generator operation a question runs.
enum class Tier { TwoDice, ThreeDice, FourDice, Mixed, FourDiceHigher };

struct PathValues {
    std::int32_t points;
    float delay;  // seconds before the next question
};

struct PlayMode {
    std::string_view scene;
    std::string_view question;
    std::string_view controllerClass;
    std::string_view timerClass;        // tap-target variant
    std::string_view buttonTimerClass;  // button variant, where the mode has its own
    std::string_view menuHandler;       // empty: not on the menu
    std::string_view menuLabel;
    std::string_view continueTag;  // empty: no continue button reloads this scene
    std::string_view scoreKey;
    std::string_view bestKey;
    std::string_view tutorialKey;  // empty: no tutorial
    // Highest score of the two-dice, three-dice, four-dice and mixed tiers, bounds included.
    std::array<std::int32_t, 4> tierBounds;
    MixedPick mixedPick;
    PathValues tap;
    PathValues button;
};

inline constexpr std::array<PlayMode, 7> kPlayModes{{
    {scene::Add, "sum of the pips", "NewBehaviourScript", "TimerScript", "", "onPlay",
     "highScoreText", "WatchAd", "Score", "highscore", "tutorial", {10, 30, 50, 100},
     MixedPick::A, {1, 0.3f}, {1, 1.0f}},
    {scene::Add2, "sum of the pips", "NewBehaviourScript1", "TimerScript1", "", "", "", "",
     "Score", "highscore", "", {10, 30, 50, 100}, MixedPick::A, {1, 0.3f}, {1, 1.0f}},
    {scene::DoubleIt, "double the sum", "NewBehaviourScript2X", "TimeScript2X", "TimerScript2X",
     "onPlay2X", "highScoreText2X", "WatchAd2X", "Score1", "highscore1", "tutorial2X",
     {40, 120, 200, 300}, MixedPick::B, {4, 0.3f}, {1, 0.5f}},
    {scene::TripleIt, "triple the sum", "NewBehaviourScript3X", "TimeScript3X", "", "onPlay3X",
     "highScoreText3X", "WatchAd3X", "Score2", "highscore2", "tutorial3X", {40, 120, 200, 400},
     MixedPick::B, {6, 0.3f}, {6, 0.5f}},
    {scene::InverseIt, "the sum as a negative number", "NewBehaviourScriptInverse",
     "TimeScriptInverse", "", "onPlayInverse", "highScoreTextInverse", "WatchAdInverse", "Score3",
     "highscore3", "tutorialInverse", {40, 120, 200, 349}, MixedPick::B, {5, 0.3f}, {6, 0.5f}},
    {scene::NextNumber, "the sum plus one", "NewBehaviourScriptNextNumber", "TimeScriptNextNumber",
     "", "onPlayNextNumber", "highScoreNextNumber", "WatchAdNextNumber", "Score4", "highscore4",
     "tutorialNext", {40, 120, 200, 349}, MixedPick::B, {5, 0.3f}, {6, 0.5f}},
    {scene::Average, "the average", "NewBehaviourScriptAvarage", "TimeScriptNextAvarage", "",
     "onPlayAvarage", "highScoreAvarage", "WatchAdAvarage", "Score5", "highscore5",
     "tutorialAverage", {40, 120, 200, 349}, MixedPick::B, {5, 0.3f}, {6, 0.5f}},
}};

// The row of a question scene, or null.
constexpr const PlayMode* findMode(std::string_view scene) {
    for (const auto& m : kPlayModes)
        if (m.scene == scene) return &m;
    return nullptr;
}
constexpr const PlayMode& mode(std::string_view scene) { return *findMode(scene); }

// The tier a score falls in; a score below 0 is in the two-dice tier.
constexpr Tier tierFor(const PlayMode& m, std::int32_t score) {
    if (score <= m.tierBounds[0]) return Tier::TwoDice;
    if (score <= m.tierBounds[1]) return Tier::ThreeDice;
    if (score <= m.tierBounds[2]) return Tier::FourDice;
    if (score <= m.tierBounds[3]) return Tier::Mixed;
    return Tier::FourDiceHigher;
}

// The question size a mixed-tier draw from [0, 3) picks.
constexpr Tier mixedTier(MixedPick rule, std::int32_t draw) {
    if (rule == MixedPick::A) return draw == 2 ? Tier::FourDice : Tier::ThreeDice;
    return draw == 0 ? Tier::TwoDice : draw == 1 ? Tier::ThreeDice : Tier::FourDice;
}

}  // namespace nb
