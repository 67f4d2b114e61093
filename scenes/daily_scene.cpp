// "Daily": the date's fifteen questions (DailyController), in the question layout under the
// mode scenes' names. The HUD holds the date, which question this is and a dot per question
// that takes its outcome's colour. The result card ("dailyResult", with "dailyShare") and the
// pause card lie over everything.
#include <string>

#include "game/play/daily_controller.h"
#include "game/extras/narration.h"
#include "game/state/modes.h"
#include "platform/required.h"
#include "scenes/pause_card.h"
#include "scenes/play_common.h"
#include "scenes/question_layout.h"
#include "scenes/style.h"

namespace nb {

namespace {

namespace layout {
// Centres, not top edges: the caption's box covers y 36 to 64, and the date's, 40 high, covers 80
// to 120.
constexpr float kCaptionY = 50;
constexpr float kValueY = 100;
// Left to right: the date, which question and a dot per question, and the corner of speaker
// and pause (style::kCornerLeft on).
constexpr float kLeftX = 96;
// Centre of the row of dots, which with fifteen of them runs from x 192 to 488.
constexpr float kMarksX = 340;
constexpr float kMarkStep = 20;
constexpr float kMarkSize = 16;

constexpr float kCardY = 600;
constexpr Vec2 kCard{640, 980};
// The card covers y 110 to 1090. What stands on it is placed down from this top edge, so a change
// of kCardY or of the height moves all of it.
constexpr float kCardTop = kCardY - kCard.y / 2;
constexpr Vec2 kWideButton{480, 100};
}  // namespace layout

// One centred line of the result card. The box is 1.3 times the text size high, enough for a
// single row; longer text needs a label with its own box.
Text& line(SceneBuilder& b, const std::string& name, GameObject* parent, float y, const std::string& text,
           float size, Color color, bool bold = false) {
    return style::label(b, name, parent, {360, y}, {600, size * 1.3f}, text, size, color, bold);
}

// Hands the controller pointers to the texts and dots it has to update, and gives it the colours
// for them. The pause menu must exist already, since the corner button is bound to it.
void hud(SceneBuilder& b, DailyController& c, PauseMenu& pause) {
    using namespace layout;
    play::hudCard(b);
    style::fitted(style::label(b, "DailyCaption", nullptr, {kLeftX, kCaptionY}, {150, 28}, "DAILY", style::kSmall,
                               style::kMuted, true));
    c.dateText = &style::number(b, "dateText", nullptr, {kLeftX, kValueY}, {150, 40}, "", style::kSmall + 4,
                                style::kPaper);
    // As wide as the dots below: 14 steps of 20 and one dot of 16 make 296. A longer text shrinks
    // to fit.
    c.progressText = &style::fitted(style::label(b, "progressText", nullptr, {kMarksX, kCaptionY}, {296, 28}, "",
                                                 style::kSmall, style::kMuted, true));
    for (int i = 0; i < kDailyQuestions; ++i) {
        // Centred on kMarksX whatever the number of questions. With fifteen, dot 0 lies at 340 - 7
        // * 20 = 200, dot 7 at 340 and dot 14 at 480.
        const float x = kMarksX + (float(i) - (kDailyQuestions - 1) / 2.0f) * kMarkStep;
        c.progressMarks[std::size_t(i)] = &style::decoration(b, "progressMark" + std::to_string(i), nullptr,
                                                             {x, kValueY}, {kMarkSize, kMarkSize}, style::kMuted,
                                                             Shape::Circle);
    }
    c.markRight = style::kMint;
    c.markWrong = style::kCoral;
    c.markTimeOut = style::kMuted;
    // Dark and half clear, to keep a question still to come apart from one that timed out, which
    // is kMuted.
    c.markWaiting = Color::rgb(0x0b1024, 0.55f);
    style::speakerButton(b);
    pauseButton(b, pause, {style::kPauseX, style::kCornerY}, style::kCornerButton);
}

// Everything on the card is a child of the one shade, so switching that object on or off shows or
// hides the whole result.
void resultCard(SceneBuilder& b, DailyController& c) {
    using namespace layout;
    GameObject& panel = style::shade(b, "dailyResult");
    panel.setActive(false);
    style::panel(b, "dailyResultCard", &panel, {360, kCardY}, kCard, style::kCard, 40);
    style::fitted(line(b, "dailyResultTitle", &panel, kCardTop + 64, "DAILY CHALLENGE", style::kHeading, style::kAmber,
                       true));
    c.resultDate = &line(b, "resultDate", &panel, kCardTop + 122, "", style::kBody, style::kMuted);
    c.resultScore = &style::number(b, "resultScore", &panel, {360, kCardTop + 226}, {400, 110}, "", style::kTitle + 28,
                                   style::kPaper);
    c.resultTime = &line(b, "resultTime", &panel, kCardTop + 318, "", style::kHeading - 4, style::kPaper, true);
    c.resultMarks = &style::number(b, "resultMarks", &panel, {360, kCardTop + 396}, {580, 56}, "", style::kHeading,
                                   style::kPaper);
    c.resultStreak = &line(b, "resultStreak", &panel, kCardTop + 470, "", style::kBody, style::kMint, true);
    // Not made with line(): its box is 90 high, so the note can take more than one row.
    c.resultNote = &style::label(b, "resultNote", &panel, {360, kCardTop + 548}, {560, 90}, "", style::kSmall,
                                 style::kMuted);
    // Centre of the first button. The three stand at y 770, 882 and 994, with 12 between them, and
    // the last ends at 1044, 46 above the card's lower edge. A fourth would not fit.
    float y = kCardTop + 660;
    // Object name and handler are listed apart because they can differ: "onHome2" calls the same
    // "onHome" that the pause menu is given.
    for (const auto& [name, caption, fill, handler] :
         {std::tuple{"dailyShare", "SHARE", style::kMint, "dailyShare"},
          std::tuple{"dailyReplay", "PLAY AGAIN", style::kAmber, "dailyReplay"},
          std::tuple{"onHome2", "HOME", style::kSky, "onHome"}}) {
        bindClick(requireComponent<Button>(style::button(b, name, &panel, {360, y}, kWideButton, fill, caption,
                                                         style::kHeading)),
                  c, handler);
        y += 112;
    }
    c.dailyResult = &panel;
}

// The order of the calls matters: what is built later lies over what came before, so the board
// comes first, then the result card, then the pause card.
void buildDaily(SceneBuilder& b) {
    auto& c = b.object("DailyController").add<DailyController>();
    // Only the menu's behaviour is needed this early, for the HUD's pause button; its card is
    // built near the end.
    PauseMenu& pause = pauseMenu(b, c, "onHome");
    hud(b, c, pause);
    // Fills the controller's board and returns the two objects that take the taps. Answers come
    // through tap targets here, not as button clicks.
    const play::BoardHits hits = play::questionBoard(b, c.board);
    bindTap(requireComponent<TapTarget>(*hits.right), c, "RightClicked");
    bindTap(requireComponent<TapTarget>(*hits.wrong), c, "WrongClicked");
    resultCard(b, c);
    pausePanel(b, pause, scene::Daily);
    // For a player who listens: each panel as it opens (the questions and results are said by
    // the controller).
    auto& panels = b.object("PanelNarrator").add<PanelNarrator>();
    // Looked up by name, so both panels must have been built by now, and a renamed panel has to be
    // renamed here too.
    for (const char* p : {"dailyResult", "pausePanel"}) panels.panels.push_back(&requireObject(b.services().world, p));
}

}  // namespace

void registerDailyScenes(SceneRegistry& registry) { registry.add(std::string(scene::Daily), buildDaily); }

}  // namespace nb
