// "GamePlay": the level mode. Fifty prepared levels, each one object (its heading, its
// question, its dice and where its two answers stand) that GameManagerScript shows by the
// stored level. One pair of answer buttons, "Right" and "Wrong", and the clock are shared by
// all levels; the level's layout moves the buttons onto its answers and shows them.
//
// Portrait layout, top to bottom: the bar of pause/menu/restart/reset buttons, the level's
// heading, its question, the dice table, the time bar, the two answer cards, and the band
// from style::kBannerTop down left free for the banner. The panels lie over everything.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/extras/camera_resize.h"
#include "game/extras/clock_warning.h"
#include "game/extras/confirmation.h"
#include "game/extras/level_done.h"
#include "game/extras/narration.h"
#include "game/extras/score.h"
#include "game/extras/socioshare.h"
#include "game/levels/call_on_start.h"
#include "game/levels/game_manager_script.h"
#include "game/levels/level_layout.h"
#include "game/levels/level_timeout.h"
#include "game/levels/out_of_range_panels.h"
#include "game/play/history_eraser.h"
#include "game/play/level_recorder.h"
#include "game/state/modes.h"
#include "game/timer/question_timer.h"
#include "platform/accessible.h"
#include "platform/required.h"
#include "scenes/mode_looks.h"
#include "scenes/answer_marks.h"
#include "scenes/pause_card.h"
#include "scenes/style.h"

namespace nb {

namespace {

namespace layout {
constexpr float kTopBarY = style::kCornerY;
// The top row: menu, restart and reset from the left, then the corner of speaker and pause.
// Each as wide as its longest word needs, all three ending before the corner (x 504).
constexpr float kTopButtonHeight = 76;
constexpr float kTopButtonW[3] = {126, 174, 156};
constexpr float kTopButtonX[3] = {79, 241, 418};

constexpr float kHeadingY = 182;
constexpr float kOfY = 240;
constexpr float kPromptY = 330;

constexpr float kTableY = 540;
constexpr Vec2 kTableSize{672, 280};
constexpr float kDieSize = 128;
constexpr float kDieStep = 150;

constexpr float kBarY = 760;
constexpr Vec2 kBarSize = style::kTimeBarSize;

constexpr float kAnswerY = 960;
constexpr Vec2 kAnswerSize = style::kAnswerCardSize;
constexpr const float (&kSlotX)[2] = style::kAnswerSlotX;

constexpr float kCardY = 610;
constexpr float kCardWidth = 600;
constexpr float kCardTextHeight = 280;  // title and two lines
constexpr float kCardButtonStep = 125;
constexpr Vec2 kWideButton{480, 100};
constexpr Vec2 kDoneCard{520, 320};
}  // namespace layout

// What a level asks about its dice: the question of one of the six modes (its formula and its
// accent), with a shorter prompt.
struct Ask {
    const PlayMode* mode;
    const char* prompt;
};
constexpr Ask kSum{&modeOf(scene::Add), "Sum?"};
constexpr Ask kDouble{&modeOf(scene::DoubleIt), "Double the sum?"};
constexpr Ask kTriple{&modeOf(scene::TripleIt), "Triple the sum?"};
constexpr Ask kNegative{&modeOf(scene::InverseIt), "Negative sum?"};
constexpr Ask kNext{&modeOf(scene::NextNumber), "Sum plus one?"};
constexpr Ask kAverage{&modeOf(scene::Average), "Average?"};

// The difficulty curve: from the first level of each stage on, what is asked, with how many
// dice, and how far the wrong answer lies from the right one. Each new question comes in
// with fewer dice and a wider gap, and both tighten before the next one comes; the last six
// levels ask every question once with four dice and the nearest wrong answer.
struct Stage {
    int from;
    const Ask* ask;
    int dice;
    int gap;
};
constexpr std::array<Stage, 21> kStages{{
    {1, &kSum, 2, 4},      {5, &kSum, 2, 3},      {9, &kSum, 3, 3},
    {12, &kSum, 3, 2},     {15, &kDouble, 2, 4},  {18, &kDouble, 3, 2},
    {21, &kNext, 3, 2},    {24, &kNext, 3, 1},    {27, &kNegative, 3, 2},
    {30, &kNegative, 4, 1}, {33, &kTriple, 3, 6}, {36, &kTriple, 3, 3},
    {39, &kAverage, 2, 2}, {41, &kAverage, 3, 1}, {43, &kAverage, 4, 1},
    {45, &kSum, 4, 1},     {46, &kDouble, 4, 2},  {47, &kNext, 4, 1},
    {48, &kNegative, 4, 1}, {49, &kTriple, 4, 3}, {50, &kAverage, 4, 1},
}};

struct Level {
    int number;  // from 1
    const Ask* ask;
    std::vector<int> faces;  // 1 to 6
    int right;
    int wrong;
    int rightSlot;  // 0: left, 1: right
};

// The face of die j of level n: a fixed integer hash (a 32-bit finaliser), with the offset
// picked so that no two neighbouring levels show the same dice.
int face(int n, int j) {
    std::uint32_t h = std::uint32_t(n) * 0x9E3779B1u + std::uint32_t(j + 1) * 0x7F4A7C15u + 38u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return 1 + int(h % 6);
}

// Level n, worked out from the stage table alone: no randomness, so every build and every
// player gets the same fifty levels.
Level makeLevel(int n) {
    const Stage* st = &kStages[0];
    for (const auto& s : kStages)
        if (s.from <= n) st = &s;
    Level l{n, st->ask, {}, 0, 0, ((n * 37) % 11) % 2};
    for (int j = 0; j < st->dice; ++j) l.faces.push_back(face(n, j));
    int sum = 0;
    for (int f : l.faces) sum += f;
    if (st->ask->mode->generator.averageRedraw) {
        // The last die makes the average a whole number.
        const int rest = sum - l.faces.back();
        int f = l.faces.back();
        while ((rest + f) % st->dice != 0) f = f % 6 + 1;
        l.faces.back() = f;
        sum = rest + f;
    }
    l.right = answerValue(st->ask->mode->generator, sum, st->dice);
    // The wrong answer lies the stage's gap away, below or above by the level's number, and
    // never at zero or under it where the right answer is positive.
    const int magnitude = l.right < 0 ? -l.right : l.right;
    int wrongMagnitude = n % 3 == 1 ? magnitude - st->gap : magnitude + st->gap;
    if (wrongMagnitude < 1) wrongMagnitude = magnitude + st->gap;
    l.wrong = l.right < 0 ? -wrongMagnitude : wrongMagnitude;
    return l;
}

std::string indexed(const char* field, int i) { return field + std::to_string(i); }

GameObject& levelObject(SceneBuilder& b, const Level& l, GameObject& question) {
    using namespace layout;
    const std::string id = indexed("Levels", l.number - 1);
    const Color accent = lookOf(*l.ask->mode).accent;
    GameObject& o = b.object(id);
    o.setActive(false);

    style::label(b, id + "Heading", &o, {360, kHeadingY}, {600, 80},
                 "LEVEL " + std::to_string(l.number), style::kTitle, accent, true);
    style::label(b, id + "Of", &o, {360, kOfY}, {600, 30},
                 "OF " + std::to_string(GameManagerScript::kLevelCount), style::kSmall,
                 style::kMuted, true);
    style::label(b, id + "Prompt", &o, {360, kPromptY}, {640, 60}, l.ask->prompt, style::kHeading,
                 style::kPaper, true);
    style::decoration(b, id + "Table", &o, {360, kTableY}, kTableSize, Color::rgb(0x0b1024, 0.28f),
               Shape::Rounded, 44)
        .gameObject()
        .setLayer(Layer::Backdrop);
    const float firstX = 360 - kDieStep * float(l.faces.size() - 1) / 2;
    for (std::size_t j = 0; j < l.faces.size(); ++j) {
        Image& die = style::decoration(b, id + "Die" + std::to_string(j), &o,
                                {firstX + kDieStep * float(j), kTableY}, {kDieSize, kDieSize},
                                style::kPaper, Shape::Rect);
        die.sprite = "die-" + std::to_string(l.faces[j]);
    }

    auto& layout = o.add<LevelLayout>();
    layout.question = &question;
    for (int slot = 0; slot < 2; ++slot) {
        const bool right = slot == l.rightSlot;
        GameObject& s = b.object(right ? "rightSlot" : "wrongSlot", &o);
        s.setPosition({kSlotX[slot], kAnswerY, 0});
        (right ? layout.rightSlot : layout.wrongSlot) = &s;
    }
    layout.rightAnswer = l.right;
    layout.wrongAnswer = l.wrong;
    return o;
}

// One answer button; both look the same, only the tag tells them apart.
Button& answer(SceneBuilder& b, const char* name, GameObject& question, int slot) {
    using namespace layout;
    const Vec2 at{kSlotX[slot], kAnswerY};
    GameObject& o = style::button(b, name, &question, at, kAnswerSize, style::kPaper, "");
    o.setTag(name);
    // The clock blocks answers through a tap target on a time-out; here answers come as
    // button clicks, so it starts disabled and nothing (a key, a tap) is routed to it.
    o.add<TapTarget>().enabled = false;
    auto& spoken = o.add<AccessibleName>();
    spoken.name = "Answer ";
    spoken.value = &style::number(b, std::string(name) + "Number", &o, at, kAnswerSize, "", style::kAnswer,
                                  style::kInk);
    return *o.get<Button>();
}

struct PanelText {
    const char* title;
    Color accent;
    const char* line1;
    const char* line2;
};

// A panel card with its title, two lines and room for `buttons` wide buttons; returns the
// y of the first button.
float card(SceneBuilder& b, GameObject& panel, const std::string& id, const PanelText& t,
           int buttons) {
    using namespace layout;
    // Large text: the lines may take two rows each, so the card is taller.
    const bool big = style::largeText(b);
    const float textHeight = big ? kCardTextHeight + 90 : kCardTextHeight;
    const float height = textHeight + kCardButtonStep * float(buttons);
    const float top = kCardY - height / 2;
    style::panel(b, id + "Card", &panel, {360, kCardY}, {kCardWidth, height}, style::kCard, 40);
    style::fitted(style::label(b, id + "Title", &panel, {360, top + (big ? 64 : 80)}, {560, big ? 80.0f : 56.0f}, t.title,
                               style::kHeading, t.accent, true));
    style::label(b, id + "Line", &panel, {360, top + (big ? 162 : 160)}, {560, 36}, t.line1, style::kBody,
                 style::kPaper);
    style::label(b, id + "Line2", &panel, {360, top + (big ? 262 : 204)}, {560, 36}, t.line2, style::kBody,
                 style::kPaper);
    return top + textHeight + kWideButton.y / 2 - 20;
}

GameObject& wideButton(SceneBuilder& b, std::string name, GameObject& panel, float y, Color fill,
                       const char* caption) {
    return style::button(b, std::move(name), &panel, {360, y}, layout::kWideButton, fill, caption,
                         style::kHeading);
}

// "Start again": back to level 1 and straight into it.
void bindRestart(GameObject& button, GameManagerScript& gm) {
    bindClick(*button.get<Button>(), gm, "Prefs");
    bindClick(*button.get<Button>(), gm, "Onretry");
}

// The top bar's button in `slot` that asks first: it opens the card `id`, built later over
// everything.
Confirmation& askButton(SceneBuilder& b, const std::string& name, int slot, Color fill,
                        const char* caption, const std::string& id) {
    using namespace layout;
    GameObject& ask = style::button(b, name, nullptr, {kTopButtonX[slot], kTopBarY},
                                    {kTopButtonW[slot], kTopButtonHeight}, fill, caption);
    auto& question = b.object(id + "Question").add<Confirmation>();
    bindClick(*ask.get<Button>(), question, "Ask");
    return question;
}

// A second way to confirm, under the first (the reset's "erase the history too").
struct OtherConfirm {
    std::string name;
    const char* caption = nullptr;
    GameObject* made = nullptr;  // filled in by confirmCard
};

// The card of an asking button: what will happen, the confirming button (named by the action
// it is bound to), another one if given, and Cancel. Returns the confirming button.
GameObject& confirmCard(SceneBuilder& b, Confirmation& question, const std::string& id,
                        const PanelText& text, const std::string& confirmName,
                        const char* confirmCaption, const std::string& cancelName,
                        OtherConfirm* other = nullptr) {
    GameObject& panel = style::shade(b, id);
    panel.setActive(false);
    question.card = &panel;
    float y = card(b, panel, id, text, other ? 3 : 2);
    GameObject& confirm = wideButton(b, confirmName, panel, y, text.accent, confirmCaption);
    if (other) {
        y += layout::kCardButtonStep;
        // The lesser way, in smaller words, so it reads as an option beside the first.
        other->made = &style::button(b, other->name, &panel, {360, y}, layout::kWideButton, style::kPaper,
                                     other->caption, style::kBody);
    }
    // Enter on the card takes the safe way: Cancel.
    Button& cancel =
        requireComponent<Button>(wideButton(b, cancelName, panel, y + layout::kCardButtonStep, style::kSky, "CANCEL"));
    cancel.primary = true;
    bindClick(cancel, question, "Cancel");
    return confirm;
}

// "Level N done": a card over the next level for a moment; a tap anywhere goes on at once.
void levelDone(SceneBuilder& b, Button& right) {
    using namespace layout;
    auto& done = b.object("LevelDone").add<LevelDone>();
    done.rightButton = &right;
    GameObject& shade = style::shade(b, "doneCard");
    shade.setActive(false);
    Button& dismiss = shade.add<Button>();
    dismiss.primary = true;  // Enter goes on to the level at once
    bindClick(dismiss, done, "Dismiss");
    const float top = kCardY - kDoneCard.y / 2;
    style::panel(b, "doneCardFace", &shade, {360, kCardY}, kDoneCard, style::kCard, 40);
    Image& badge = style::decoration(b, "doneBadge", &shade, {360, top + 90}, {96, 96}, style::kMint, Shape::Circle);
    Image& mark = style::decoration(b, "doneMark", &badge.gameObject(), {360, top + 90}, {64, 64}, style::kInk,
                                    Shape::Rect);
    mark.sprite = "check";
    done.doneBadge = &badge.gameObject();
    done.doneTitle = &style::fitted(style::label(b, "doneTitle", &shade, {360, top + 190}, {520, 60}, "",
                                                 style::kHeading, style::kMint, true));
    done.doneNext = &style::label(b, "doneNext", &shade, {360, top + 250}, {520, 40}, "", style::kBody,
                                  style::kPaper);
    done.doneCard = &shade;
}

void buildLevelScene(SceneBuilder& b) {
    using namespace layout;
    style::backdrop(b, "Backdrop", style::kBackdrops[1]);
    style::decoration(b, "BackdropGlow", nullptr, {610, 260}, {460, 460}, Color::rgb(0x6fe3b5, 0.09f),
               Shape::Circle)
        .gameObject()
        .setLayer(Layer::Backdrop);

    // The width probe and the empty behaviour ride along; neither changes anything.
    b.object("CameraResize").add<CameraResize>();
    b.object("Score").add<Score>();

    auto& gm = b.object("GameManagerScript").add<GameManagerScript>();
    gm.gameObject().setSpace(Space::World);  // the level-1 move is in world units
    gm.gameObject().setLayer(Layer::World);

    // Shows the stored level at every load.
    auto& show = b.object("CallOnStart").add<CallOnStart>();
    show.target = &gm;
    show.handler = "LevelValues";

    // Outside 1 to 50 no level shows; a panel says why and how to start again.
    auto& beyond = b.object("OutOfRangePanels").add<OutOfRangePanels>();
    beyond.key = std::string(key::Levels);
    beyond.fallback = 1;
    beyond.first = 1;
    beyond.last = GameManagerScript::kLevelCount;

    // Top bar. Restarting and erasing cannot be undone, so each asks first.
    PauseMenu& pause = pauseMenu(b, gm, "onHome");
    style::speakerButton(b);
    pauseButton(b, pause, {style::kPauseX, style::kCornerY}, style::kCornerButton);
    GameObject& home = style::button(b, "onHome", nullptr, {kTopButtonX[0], kTopBarY},
                                     {kTopButtonW[0], kTopButtonHeight},
                                     style::kSky, "MENU");
    bindClick(*home.get<Button>(), gm, "onHome");
    Confirmation& restart =
        askButton(b, "restartAsk", 1, style::kAmber, "RESTART AT 1", "restartConfirm");
    Confirmation& reset =
        askButton(b, "resetAsk", 2, style::kCoral, "RESET ALL", "resetConfirm");

    // What every level shares, hidden until a level's layout shows it: the clock and the
    // two answers.
    GameObject& ring = answerRing(b, kAnswerSize, std::min(kAnswerSize.x, kAnswerSize.y) * 0.35f);
    GameObject& question = b.object("question");
    question.setActive(false);
    GameObject& slider = style::panel(b, "slider", &question, {360, kBarY}, kBarSize,
                                      Color::rgb(0x0b1024, 0.55f), kBarSize.y / 2);
    slider.get<Image>()->raycastTarget = false;
    Image& timeBar = style::decoration(b, "timeBar", &slider, {360, kBarY}, kBarSize, style::kAmber,
                                Shape::Rounded, kBarSize.y / 2);
    timeBar.filled = true;
    Button& right = answer(b, "Right", question, 0);
    Button& wrong = answer(b, "Wrong", question, 1);
    // The clock rides on its bar: when a wrong answer hides the bar the clock stops with it,
    // so no time-out (and no failure sound) comes later behind the panel.
    auto& timer = b.object("timerScript", &timeBar.gameObject()).add<TimerScript>();
    timer.timeBar = &timeBar;
    timer.maxTime = 8;  // levels ask harder questions than a mode's first ones
    gm.timerScript = &timer;
    // What the player sees of an answer and of the clock's last seconds.
    answerMarks(b, {&right.gameObject(), &right.gameObject()}, {&wrong.gameObject(), &wrong.gameObject()}, ring,
                kAnswerSize, &timer.gameObject(), {360, kBarY}, true);
    auto& warning = b.object("ClockWarning").add<ClockWarning>();
    warning.bar = &timeBar;
    warning.clock = &timer.gameObject();
    warning.warningColor = style::kCoral;

    for (int n = 1; n <= GameManagerScript::kLevelCount; ++n)
        gm.Levels.push_back(&levelObject(b, makeLevel(n), question));

    GameObject& sound = b.object("failedSound");
    auto& buzz = sound.add<AudioSource>();
    buzz.clip = "buzz";

    // After a wrong answer or a time-out.
    GameObject& complete = style::shade(b, "completePanel");
    complete.setActive(false);
    float y = card(b, complete, "complete",
                   {"LEVEL FAILED", style::kCoral, "Not this time.", "Try again, or back to the menu."}, 2);
    Button& tryAgain = requireComponent<Button>(wideButton(b, "Onretry", complete, y, style::kAmber, "TRY AGAIN"));
    tryAgain.primary = true;
    bindClick(tryAgain, gm, "Onretry");
    bindClick(*wideButton(b, "onHome2", complete, y + kCardButtonStep, style::kSky, "MENU").get<Button>(), gm,
              "onHome");
    gm.completePanel = &complete;

    // The time-out ends the level as a wrong answer does (see LevelTimeout): through the
    // "Wrong" button, with no life counted and no other mode's scene loaded.
    auto& timeout = b.object("behaviourScript").add<LevelTimeout>();
    timeout.wrongButton = &wrong;
    timeout.timer = &timer;
    timeout.failedSound = &buzz;
    timeout.Failedpanel = &complete;
    timer.behaviourScript = &timeout;

    // The level run's history record, kept from beside the scene.
    auto& recorder = b.object("LevelRecorder").add<LevelRecorder>();
    recorder.right = &right;
    recorder.wrong = &wrong;
    recorder.timeout = &timeout;

    // Past the last level: all solved, and the way back to level 1.
    GameObject& solved = style::shade(b, "pastLast");
    solved.setActive(false);
    y = card(b, solved, "pastLast",
             {"WELL PLAYED!", style::kMint, "You solved all 50 levels.",
              "Start again from level 1."},
             3);
    GameObject& again = wideButton(b, "Prefs2", solved, y, style::kAmber, "START AGAIN");
    requireComponent<Button>(again).primary = true;
    bindRestart(again, gm);
    auto& share = b.object("socioshare").add<socioshare>();
    bindClick(*wideButton(b, "OnAndroidTextSharingClick", solved, y + kCardButtonStep,
                          style::kMint,
                          "SHARE THE GAME")
                   .get<Button>(),
              share, "OnAndroidTextSharingClick");
    bindClick(*wideButton(b, "onHome3", solved, y + 2 * kCardButtonStep, style::kSky, "MENU").get<Button>(), gm,
              "onHome");
    beyond.pastLast = &solved;

    // A stored level below 1 (only a damaged store holds one): no level to show either.
    GameObject& none = style::shade(b, "beforeFirst");
    none.setActive(false);
    y = card(b, none, "beforeFirst",
             {"NO LEVEL HERE", style::kAmber, "The saved level is below 1.",
              "Start again from level 1."},
             2);
    GameObject& fromOne = wideButton(b, "Prefs3", none, y, style::kAmber, "START AGAIN");
    requireComponent<Button>(fromOne).primary = true;
    bindRestart(fromOne, gm);
    bindClick(*wideButton(b, "onHome4", none, y + kCardButtonStep, style::kSky, "MENU").get<Button>(), gm,
              "onHome");
    beyond.beforeFirst = &none;

    // The asking cards and the pause card lie over everything.
    bindRestart(confirmCard(b, restart, "restartConfirm",
                            {"BACK TO LEVEL 1?", style::kAmber, "Your level goes back to 1;",
                             "best scores and runs stay."},
                            "Prefs", "RESTART AT 1", "restartCancel"),
                gm);
    // The play history stays unless the player asks for it to go too.
    OtherConfirm withHistory{"resetWithHistory", "ALSO ERASE PLAY HISTORY"};
    bindClick(*confirmCard(b, reset, "resetConfirm",
                           {"ERASE EVERYTHING?", style::kCoral, "Every best score, every run",
                            "and your level go for good."},
                           "Resetallvalues", "ERASE", "resetCancel", &withHistory)
                   .get<Button>(),
              gm, "Resetallvalues");
    auto& eraser = b.object("HistoryEraser").add<HistoryEraser>();
    Button& eraseBoth = requireComponent<Button>(*withHistory.made);
    bindClick(eraseBoth, eraser, "EraseHistory");
    bindClick(eraseBoth, gm, "Resetallvalues");
    levelDone(b, right);
    pausePanel(b, pause, scene::GamePlay);

    // For a player who listens: the level's question, its result and the panels, in words.
    auto& narrator = b.object("LevelNarrator").add<LevelNarrator>();
    narrator.Levels = gm.Levels;
    narrator.timer = &timer.gameObject();
    auto& panels = b.object("PanelNarrator").add<PanelNarrator>();
    for (const char* p : {"completePanel", "pastLast", "beforeFirst", "restartConfirm", "resetConfirm", "pausePanel"})
        panels.panels.push_back(&requireObject(b.services().world, p));
}

}  // namespace

void registerLevelScenes(SceneRegistry& registry) {
    registry.add(std::string(scene::GamePlay), buildLevelScene);
}

}  // namespace nb
