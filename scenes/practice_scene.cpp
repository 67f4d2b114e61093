// "Practice": any mode's question at any size, no lives, no score race (PracticeController).
// The question layout and its names are the mode scenes' (scenes/question_layout.h); the HUD
// says what is practised and how far the round of ten is, and opens the card that chooses.
// A miss lays the worked answer over the answers, under the dice, until a tap anywhere; after
// each round a summary card. The pause card lies over everything.
#include <string>

#include "game/play/practice_controller.h"
#include "game/extras/narration.h"
#include "game/state/modes.h"
#include "platform/required.h"
#include "scenes/mode_looks.h"
#include "scenes/pause_card.h"
#include "scenes/play_common.h"
#include "scenes/question_layout.h"
#include "scenes/style.h"

namespace nb {

namespace {

namespace layout {
constexpr float kHudY = question::kHudY;
constexpr float kCaptionY = 50;
constexpr float kValueY = 100;
// Left to right: what this is and how far the round is, what is practised, and the corner of
// speaker and pause (style::kCornerLeft on).
constexpr float kLeftX = 96;
// Around kSetupX the button spans x 179 to 495. The texts at kLeftX are 150 wide and end at 171,
// so there are 8 between the two.
constexpr Vec2 kSetupSize{316, 92};
constexpr float kSetupX = 337;

// Over the prompt and the answers, under the mode's name and the dice.
constexpr float kWorkedY = 1018;
constexpr Vec2 kWorkedCard{680, 300};

constexpr float kCardY = 600;
constexpr Vec2 kCard{640, 1000};
constexpr float kCardTop = kCardY - kCard.y / 2;
constexpr Vec2 kWideButton{480, 96};
constexpr Vec2 kChip{196, 84};
// With chips 196 wide the columns span 52 to 248, 262 to 458 and 472 to 668. That is 14 between
// chips and 12 to the card's edges at 40 and 680.
constexpr float kChipX[3] = {150, 360, 570};
constexpr int kMissedLines = PracticeController::kBlock;
}  // namespace layout

// A line centred on the card. Its box is 1.3 times the font size high, and 600 wide, which keeps
// 20 free on either side of a 640 card.
Text& line(SceneBuilder& b, const std::string& name, GameObject* parent, float y, const std::string& text,
           float size, Color color, bool bold = false) {
    return style::label(b, name, parent, {360, y}, {600, size * 1.3f}, text, size, color, bold);
}

void hud(SceneBuilder& b, PracticeController& c, PauseMenu& pause) {
    using namespace layout;
    play::hudCard(b);
    style::fitted(style::label(b, "PracticeCaption", nullptr, {kLeftX, kCaptionY}, {150, 28}, "PRACTICE",
                               style::kSmall, style::kMuted, true));
    c.progressText = &style::number(b, "progressText", nullptr, {kLeftX, kValueY}, {150, 52}, "1 of 10",
                                    style::kHeading - 8, style::kPaper);
    GameObject& setup = style::button(b, "openSetup", nullptr, {kSetupX, kHudY}, kSetupSize,
                                      Color::rgb(0x0b1024, 0.45f), "", style::kSmall, style::kPaper);
    bindClick(requireComponent<Button>(setup), c, "openSetup");
    // The text is a child of the button, so it moves and hides with it, and is 28 narrower to keep
    // 14 free at both ends.
    c.setupText = &style::fitted(style::label(b, "setupText", &setup, {kSetupX, kHudY}, {kSetupSize.x - 28, 40},
                                              "", style::kSmall, style::kPaper, true));
    style::speakerButton(b);
    pauseButton(b, pause, {style::kPauseX, style::kCornerY}, style::kCornerButton);
}

void workedCard(SceneBuilder& b, PracticeController& c) {
    using namespace layout;
    // A bare object holds the shade, the card and its texts, so one setActive on it shows or hides
    // them together. It starts hidden, and the controller gets the pointer to open it.
    GameObject& panel = b.object("workedPanel");
    panel.setActive(false);
    // A tap anywhere goes on; the card lets it through. A light shade keeps the dice in view.
    GameObject& goOn = style::panel(b, "goOn", &panel, {360, 640}, {720, 1280}, Color::rgb(0x0b1024, 0.25f));
    // The full 720 by 1280 area is one button. It is built after the answer cards and so lies over
    // them: a tap to go on does not also answer a question.
    bindClick(goOn.add<Button>(), c, "goOn");
    // The card's top edge is 1018 - 150 = 868, which puts the heading at 918, the answer at 1008
    // and the hint at 1108.
    const float top = kWorkedY - kWorkedCard.y / 2;
    style::decoration(b, "workedCard", &panel, {360, kWorkedY}, kWorkedCard, style::kCard, Shape::Rounded, 40);
    c.workedHeading = &line(b, "workedHeading", &panel, top + 50, "NOT QUITE", style::kBody, style::kCoral, true);
    c.workedAnswer = &style::number(b, "workedAnswer", &panel, {360, top + 140}, {620, 70}, "", style::kTitle - 8,
                                    style::kPaper);
    line(b, "workedHint", &panel, top + 240, "Tap anywhere to go on", style::kSmall, style::kMuted);
    c.workedPanel = &panel;
}

void summaryCard(SceneBuilder& b, PracticeController& c) {
    using namespace layout;
    GameObject& panel = style::shade(b, "summaryPanel");
    panel.setActive(false);
    style::panel(b, "summaryCard", &panel, {360, kCardY}, kCard, style::kCard, 40);
    style::fitted(line(b, "summaryTitle", &panel, kCardTop + 64, "ROUND DONE", style::kHeading, style::kAmber, true));
    c.summaryScore = &line(b, "summaryScore", &panel, kCardTop + 140, "", style::kHeading - 6, style::kPaper, true);
    c.summaryTime = &line(b, "summaryTime", &panel, kCardTop + 200, "", style::kBody, style::kPaper);
    c.summaryMissedHeading = &line(b, "summaryMissedHeading", &panel, kCardTop + 262, "", style::kSmall,
                                   style::kMuted, true);
    // One empty line is made for each question a round can miss. With ten, the centres run from
    // 406 to 748, and the button below starts at 772. An eleventh would be centred on 786, under
    // that button, so a longer round needs a new layout here.
    for (int i = 0; i < kMissedLines; ++i)
        c.summaryMissed.push_back(&style::fitted(line(b, "summaryMissed" + std::to_string(i), &panel,
                                                      kCardTop + 306 + 38.0f * i, "", style::kBody - 2,
                                                      style::kPaper)));
    // The three buttons are centred at 820, 932 and 1044. The last ends at 1092, just 8 above the
    // card's lower edge at 1100, so there is no room for a fourth.
    const float y = kCardTop + 720;
    GameObject& retry = style::button(b, "retryMissed", &panel, {360, y}, kWideButton, style::kCoral,
                                      "TRY THE MISSED AGAIN", style::kBody);
    bindClick(requireComponent<Button>(retry), c, "retryMissed");
    c.retryMissedButton = &retry;
    bindClick(requireComponent<Button>(style::button(b, "keepGoing", &panel, {360, y + 112}, kWideButton,
                                                     style::kMint, "KEEP GOING", style::kBody)),
              c, "keepGoing");
    // The object's name differs from its handler here. The handler is the same onHome that
    // buildPractice gives the pause menu, so both HOME buttons leave by one path.
    bindClick(requireComponent<Button>(style::button(b, "onHome2", &panel, {360, y + 224}, kWideButton,
                                                     style::kSky, "HOME", style::kBody)),
              c, "onHome");
    c.summaryPanel = &panel;
}

void setupCard(SceneBuilder& b, PracticeController& c) {
    using namespace layout;
    GameObject& panel = style::shade(b, "setupPanel");
    panel.setActive(false);
    style::panel(b, "setupCard", &panel, {360, kCardY}, kCard, style::kCard, 40);
    style::fitted(line(b, "setupTitle", &panel, kCardTop + 64, "WHAT TO PRACTISE", style::kHeading, style::kAmber, true));
    line(b, "setupQuestion", &panel, kCardTop + 140, "QUESTION", style::kSmall, style::kMuted, true);
    const std::vector<const PlayMode*> modes = menuModes();
    for (std::size_t i = 0; i < modes.size(); ++i) {
        // The scene's name is part of the handler: "Add" gives "pickAdd". The controller has to
        // answer to that exact string for any mode on the menu, so a new or renamed mode needs its
        // handler changed too.
        const std::string handler = "pick" + std::string(modes[i]->scene);
        // Three to a row: mode 4 gets column 4 % 3 = 1 and row 4 / 3 = 1, so x 360 and y 400. Two
        // rows end at 442, above the DICE heading at 500; a third would cover it, so six modes
        // fit.
        const Vec2 at{kChipX[i % 3], kCardTop + 200 + 100.0f * float(i / 3)};
        // Pushed in menuModes() order, so a chip's index is also its mode's index in that list.
        c.modeChips.push_back(&play::chip(b, handler, &panel, at, kChip, lookOf(*modes[i]).name, c, handler));
    }
    line(b, "setupDice", &panel, kCardTop + 400, "DICE", style::kSmall, style::kMuted, true);
    const char* sizes[3][2] = {{"pickTwoDice", "Two"}, {"pickThreeDice", "Three"}, {"pickFourDice", "Four"}};
    // The position in the array carries the meaning: 0 is two dice, 1 is three, 2 is four. The
    // clock chips below follow the same pattern with none, relaxed and the mode's own.
    for (int i = 0; i < 3; ++i)
        c.sizeChips[std::size_t(i)] =
            &play::chip(b, sizes[i][0], &panel, {kChipX[i], kCardTop + 460}, kChip, sizes[i][1], c, sizes[i][0]);
    line(b, "setupClock", &panel, kCardTop + 560, "CLOCK", style::kSmall, style::kMuted, true);
    // The seconds in these captions and in the hint below are plain text, so they do not follow if
    // the clocks themselves are changed.
    const char* paces[3][2] = {{"paceUntimed", "None"}, {"paceRelaxed", "Relaxed 8 s"}, {"paceModeClock", "The mode's"}};
    for (int i = 0; i < 3; ++i)
        c.paceChips[std::size_t(i)] =
            &play::chip(b, paces[i][0], &panel, {kChipX[i], kCardTop + 620}, kChip, paces[i][1], c, paces[i][0]);
    line(b, "setupHint", &panel, kCardTop + 700, "The mode's own clock is 5 s (7 s for the average).",
         style::kSmall, style::kMuted);
    bindClick(requireComponent<Button>(style::button(b, "practiceStart", &panel, {360, kCardTop + 880},
                                                     kWideButton, style::kAmber, "START", style::kHeading)),
              c, "practiceStart");
    // play::chip fills all chips with kChipOff, so none looks chosen until the controller
    // recolours one. It is given the same pair of colours so that a chip it turns off matches
    // those never touched.
    c.chipOn = play::kChipOn;
    c.chipOff = play::kChipOff;
    c.setupPanel = &panel;
}

// The order matters. The controller comes first because the other builders store pointers in it or
// bind to it, and the question board comes before the cards because what is built later lies on
// top. The pause card therefore goes last of the panels.
void buildPractice(SceneBuilder& b) {
    auto& c = b.object("PracticeController").add<PracticeController>();
    PauseMenu& pause = pauseMenu(b, c, "onHome");
    hud(b, c, pause);
    // The board is a member of the controller and is filled in place, so the controller has its
    // dice, bar and texts as soon as this returns.
    const play::BoardHits hits = play::questionBoard(b, c.board);
    bindTap(requireComponent<TapTarget>(*hits.right), c, "RightClicked");
    bindTap(requireComponent<TapTarget>(*hits.wrong), c, "WrongClicked");
    c.rightInk = style::kMint;
    workedCard(b, c);
    summaryCard(b, c);
    setupCard(b, c);
    pausePanel(b, pause, scene::Practice);
    // For a player who listens: each panel as it opens (the questions and results are said by
    // the controller).
    auto& panels = b.object("PanelNarrator").add<PanelNarrator>();
    // The panels are found by name in the world, so this has to come after the four functions that
    // build them, and renaming a panel there means renaming it here. All four are still hidden at
    // this point.
    for (const char* p : {"workedPanel", "summaryPanel", "setupPanel", "pausePanel"}) panels.panels.push_back(&requireObject(b.services().world, p));
}

}  // namespace

void registerPracticeScenes(SceneRegistry& registry) {
    registry.add(std::string(scene::Practice), buildPractice);
}

}  // namespace nb
