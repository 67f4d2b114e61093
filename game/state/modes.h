#pragma once
// The mode table: one PlayMode row per question scene, holding everything in which the modes
// differ (keys, tiers, points and delays, the controller's and the timers' departures, the
// generator's rule, the menu entry and the continue tag), and every stored key and scene
// name. Constant data; the classes of a mode read their own row, and the menu, the continue
// button and the scenes derive their tables from it. A new mode is a new row (and its look
// in scenes/).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/generator/generator_row.h"
#include "platform/fault.h"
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
// The additions' scenes, beside the game's own.
inline constexpr std::string_view Practice = "Practice";
inline constexpr std::string_view Daily = "Daily";
inline constexpr std::string_view Stats = "Stats";
}  // namespace scene

namespace key {
inline constexpr std::string_view Counter = "Counter";  // lives lost in the run, all modes
inline constexpr std::string_view Levels = "Levels";    // level of the level scene, from 1
}  // namespace key

inline constexpr int kLives = 3;

// The failure shake of the main camera, the same everywhere.
inline const ShakeParams kFailureShake{1.0f, 0.2f, 20, 90.0f, false, true};

// How the mixed tier turns a draw of 0, 1 or 2 into the number of dice of the question.
enum class MixedPick {
    ThreeThreeFour,  // 0 and 1: three dice; 2: four dice
    TwoThreeFour,    // 0: two dice; 1: three dice; 2: four dice
};

// The generator operation a question runs.
enum class Tier { TwoDice, ThreeDice, FourDice, Mixed, FourDiceHigher };

struct PathValues {
    std::int32_t points;
    float delay;  // seconds before the next question
};

// Where a mode's controller class departs from the sum mode's; a row names only those.
struct ControllerRow {
    std::string_view className;
    int scoreLabels = 3;              // 3: scoreText2, scoreText1, scoreText; 2: the last two
    bool tutorialStep = true;         // the frame handler holds the game until it is dismissed
    bool locksTapTargets = true;      // a tapped answer disables both tap targets
    bool failPanelHoldsTime = false;  // opening the fail panel sets the time scale to 0
    bool logsSpreadLength = false;    // scene start opens with "Length is  " and L
    bool hasTutorialOkButton = true;
    bool hasIntertial = true;
    bool labelObjects = false;  // RightText and Wrongtext are objects holding the labels
};

// One question timer class: its countdown, the wait before its reload, and how a time-out
// blocks the answers.
struct TimerRow {
    std::string_view className;
    float maxTime = 5;          // default countdown, seconds
    float reloadDelay = 0.4f;   // seconds before ReloadScene
    bool buttonVariant = false; // blocks buttons and clears tags instead of tap targets
};

// Fields without a default must be named by every row (the build warns where one is not).
struct PlayMode {
    std::string_view scene;
    std::string_view question;
    ControllerRow controller;
    GeneratorRow generator;
    TimerRow timer;                       // the tap-target path's timer
    std::optional<TimerRow> buttonTimer{};  // the button path's, where the mode has its own
    std::string_view menuHandler{};         // empty: not on the menu
    std::string_view menuLabel{};           // the menu's label of the best score
    std::string_view continueTag{};         // empty: no continue button reloads this scene
    std::string_view scoreKey;
    std::string_view bestKey;
    std::string_view tutorialKey{};  // empty: no tutorial
    // Highest score of the two-dice, three-dice, four-dice and mixed tiers, bounds included.
    std::array<std::int32_t, 4> tierBounds;
    MixedPick mixedPick;
    PathValues tap;
    PathValues button;

    // The timer a scene wired for `buttonPath` carries.
    constexpr const TimerRow& timerFor(bool buttonPath) const {
        return buttonPath && buttonTimer ? *buttonTimer : timer;
    }
};

inline constexpr std::array<PlayMode, 7> kPlayModes{{
    {
        .scene = scene::Add,
        .question = "sum of the pips",
        .controller = {.className = "NewBehaviourScript"},
        .generator = {.right = RightRule::Sum, .extraDice = kLowFaces},
        .timer = {.className = "TimerScript"},
        .menuHandler = "onPlay",
        .menuLabel = "highScoreText",
        .continueTag = "WatchAd",
        .scoreKey = "Score",
        .bestKey = "highscore",
        .tutorialKey = "tutorial",
        .tierBounds = {10, 30, 50, 100},
        .mixedPick = MixedPick::ThreeThreeFour,
        .tap = {.points = 1, .delay = 0.3f},
        .button = {.points = 1, .delay = 1.0f},
    },
    {
        // A second scene of the sum mode: one run and one best score with "Add".
        .scene = scene::Add2,
        .question = "sum of the pips",
        .controller = {.className = "NewBehaviourScript1",
                       .scoreLabels = 2,
                       .tutorialStep = false,
                       .locksTapTargets = false,
                       .failPanelHoldsTime = true,
                       .hasTutorialOkButton = false,
                       .hasIntertial = false,
                       .labelObjects = true},
        .generator = {.right = RightRule::Sum, .extraDice = kLowFaces},
        .timer = {.className = "TimerScript1"},
        .scoreKey = "Score",
        .bestKey = "highscore",
        .tierBounds = {10, 30, 50, 100},
        .mixedPick = MixedPick::ThreeThreeFour,
        .tap = {.points = 1, .delay = 0.3f},
        .button = {.points = 1, .delay = 1.0f},
    },
    {
        .scene = scene::DoubleIt,
        .question = "double the sum",
        .controller = {.className = "NewBehaviourScript2X"},
        .generator = {.right = RightRule::Twice},
        .timer = {.className = "TimeScript2X"},
        .buttonTimer = TimerRow{.className = "TimerScript2X",
                                .reloadDelay = 0.2f,
                                .buttonVariant = true},
        .menuHandler = "onPlay2X",
        .menuLabel = "highScoreText2X",
        .continueTag = "WatchAd2X",
        .scoreKey = "Score1",
        .bestKey = "highscore1",
        .tutorialKey = "tutorial2X",
        .tierBounds = {40, 120, 200, 300},
        .mixedPick = MixedPick::TwoThreeFour,
        .tap = {.points = 4, .delay = 0.3f},
        .button = {.points = 1, .delay = 0.5f},
    },
    {
        .scene = scene::TripleIt,
        .question = "triple the sum",
        .controller = {.className = "NewBehaviourScript3X", .logsSpreadLength = true},
        .generator = {.right = RightRule::Thrice, .offset = WrongOffset::Spread, .apart = 3},
        .timer = {.className = "TimeScript3X"},
        .menuHandler = "onPlay3X",
        .menuLabel = "highScoreText3X",
        .continueTag = "WatchAd3X",
        .scoreKey = "Score2",
        .bestKey = "highscore2",
        .tutorialKey = "tutorial3X",
        .tierBounds = {40, 120, 200, 400},
        .mixedPick = MixedPick::TwoThreeFour,
        .tap = {.points = 6, .delay = 0.3f},
        .button = {.points = 6, .delay = 0.5f},
    },
    {
        .scene = scene::InverseIt,
        .question = "the sum as a negative number",
        .controller = {.className = "NewBehaviourScriptInverse"},
        .generator = {.right = RightRule::Sum, .prefix = "-"},
        .timer = {.className = "TimeScriptInverse"},
        .menuHandler = "onPlayInverse",
        .menuLabel = "highScoreTextInverse",
        .continueTag = "WatchAdInverse",
        .scoreKey = "Score3",
        .bestKey = "highscore3",
        .tutorialKey = "tutorialInverse",
        .tierBounds = {40, 120, 200, 349},
        .mixedPick = MixedPick::TwoThreeFour,
        .tap = {.points = 5, .delay = 0.3f},
        .button = {.points = 6, .delay = 0.5f},
    },
    {
        .scene = scene::NextNumber,
        .question = "the sum plus one",
        .controller = {.className = "NewBehaviourScriptNextNumber"},
        .generator = {.right = RightRule::SumPlusOne, .wrongShift = 1},
        .timer = {.className = "TimeScriptNextNumber"},
        .menuHandler = "onPlayNextNumber",
        .menuLabel = "highScoreNextNumber",
        .continueTag = "WatchAdNextNumber",
        .scoreKey = "Score4",
        .bestKey = "highscore4",
        .tutorialKey = "tutorialNext",
        .tierBounds = {40, 120, 200, 349},
        .mixedPick = MixedPick::TwoThreeFour,
        .tap = {.points = 5, .delay = 0.3f},
        .button = {.points = 6, .delay = 0.5f},
    },
    {
        .scene = scene::Average,
        .question = "the average",
        .controller = {.className = "NewBehaviourScriptAvarage"},
        .generator = {.right = RightRule::Average,
                      .extraDice = kAllFaces,
                      .averageRedraw = true,
                      .wrongShift = 1},
        .timer = {.className = "TimeScriptNextAvarage", .maxTime = 7},
        .menuHandler = "onPlayAvarage",
        .menuLabel = "highScoreAvarage",
        .continueTag = "WatchAdAvarage",
        .scoreKey = "Score5",
        .bestKey = "highscore5",
        .tutorialKey = "tutorialAverage",
        .tierBounds = {40, 120, 200, 349},
        .mixedPick = MixedPick::TwoThreeFour,
        .tap = {.points = 5, .delay = 0.3f},
        .button = {.points = 6, .delay = 0.5f},
    },
}};

// Lookups. With a constant name, modeOf, modeWithController and timerNamed are evaluated by
// the compiler: a name no row has does not build. At run time findMode answers null for a
// scene that is no question scene, and requireMode stops loudly.

constexpr const PlayMode* findMode(std::string_view scene) {
    for (const auto& m : kPlayModes)
        if (m.scene == scene) return &m;
    return nullptr;
}

inline const PlayMode& requireMode(std::string_view scene) {
    const PlayMode* m = findMode(scene);
    NB_REQUIRE(m, "mode table: no mode for the scene \"" + std::string(scene) + "\"");
    return *m;
}

// A timer class and the mode whose scene it reloads.
struct ModeTimer {
    const PlayMode* mode;
    const TimerRow* timer;
};

// Not constexpr: a constant lookup that reaches one of these does not build, and the
// compiler's message names it.
namespace unknown {
[[noreturn]] inline const PlayMode& noModeForThisScene() { buildFault("no mode for this scene"); }
[[noreturn]] inline const PlayMode& noModeHasThisControllerClass() {
    buildFault("no mode has this controller class");
}
[[noreturn]] inline ModeTimer noModeHasThisTimerClass() {
    buildFault("no mode has this timer class");
}
}  // namespace unknown

consteval const PlayMode& modeOf(std::string_view scene) {
    for (const auto& m : kPlayModes)
        if (m.scene == scene) return m;
    return unknown::noModeForThisScene();
}

consteval const PlayMode& modeWithController(std::string_view className) {
    for (const auto& m : kPlayModes)
        if (m.controller.className == className) return m;
    return unknown::noModeHasThisControllerClass();
}

consteval ModeTimer timerNamed(std::string_view className) {
    for (const auto& m : kPlayModes) {
        if (m.timer.className == className) return {&m, &m.timer};
        if (m.buttonTimer && m.buttonTimer->className == className) return {&m, &*m.buttonTimer};
    }
    return unknown::noModeHasThisTimerClass();
}

// A key that holds a mode's best score. Where two copies of the game share progress, the
// higher of two such values wins (the stores' `keepsHigher`).
constexpr bool isBestKey(std::string_view key) {
    for (const auto& m : kPlayModes)
        if (m.bestKey == key) return true;
    return false;
}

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
    if (rule == MixedPick::ThreeThreeFour) return draw == 2 ? Tier::FourDice : Tier::ThreeDice;
    return draw == 0 ? Tier::TwoDice : draw == 1 ? Tier::ThreeDice : Tier::FourDice;
}

}  // namespace nb
