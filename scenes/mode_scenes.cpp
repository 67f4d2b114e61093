// The question scenes: "Add", "New Scene 4", "DoubleIT", "TrippleIT", "InverseIT",
// "NextNumber" and "Avarage". One builder over the mode's row (which names the controller and
// the timers) and its look (names, texts, accent; scenes/mode_looks.h).
//
// Portrait layout (scenes/question_layout.h), top to bottom: the HUD card (lives, score, best,
// pause), the dice table, the time bar, the mode's prompt, the two answer cards, and the band
// from style::kBannerTop down left free for the banner. The tutorial card and the fail panel
// lie over everything, and the pause card over them.
#include <array>
#include <numeric>
#include <string>

#include "game/extras/clock_warning.h"
#include "game/extras/continue_look.h"
#include "game/extras/new_best.h"
#include "game/extras/narration.h"
#include "game/extras/rewarded_ads_button.h"
#include "game/play/run_recorder.h"
#include "game/question/question_controller.h"
#include "game/state/modes.h"
#include "game/timer/question_timer.h"
#include "game/timer/timeout_button_lock.h"
#include "scenes/answer_marks.h"
#include "scenes/mode_looks.h"
#include "scenes/mode_scenes.h"
#include "platform/accessible.h"
#include "platform/required.h"
#include "scenes/pause_card.h"
#include "scenes/question_layout.h"
#include "scenes/style.h"

namespace nb {

namespace {

namespace layout {
using question::kHudY;
using question::kHudSize;
constexpr float kHudCaptionY = 50;
constexpr float kHudValueY = 100;
// Left to right: the lives, the score, the best, and the corner of speaker and pause.
constexpr float kHeartX = 64;
constexpr float kHeartStep = 54;
constexpr float kHeartSize = 48;
constexpr float kScoreX = 292;
constexpr Vec2 kScoreSize{168, 76};
constexpr float kBestX = 444;
constexpr Vec2 kBestSize{120, 52};

using question::kCardY;
constexpr Vec2 kTutorialCard{620, 640};
constexpr Vec2 kFailCard{600, 780};
constexpr float kFailTop = 158;
constexpr Vec2 kNewBestBadge{260, 48};
constexpr Vec2 kWideButton{480, 100};
constexpr float kButtonStep = 130;
// The continue button while its video is not ready: pulled toward the card behind it.
constexpr Color kWaitingFill = Color::rgb(0x4a5478);
constexpr Color kWaitingInk = Color::rgb(0x9aa3c4);

// The covering fade's colour: the backdrops' own dark, so the scene comes up out of it.
constexpr Color kFadeColour = Color::rgb(0x0b1024);
constexpr Vec2 kAnswerSize = style::kAnswerCardSize;
}  // namespace layout

using question::capitals;

std::string indexed(const char* field, int i) { return field + std::to_string(i); }

Image& sprite(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, float size,
              std::string id, Color tint) {
    Image& img = style::decoration(b, std::move(name), parent, center, {size, size}, tint, Shape::Rect);
    img.sprite = std::move(id);
    return img;
}

void hud(SceneBuilder& b, QuestionController& c, const ControllerRow& row, PauseMenu& pause) {
    using namespace layout;
    requireComponent<Image>(
        style::panel(b, "Hud", nullptr, {360, kHudY}, kHudSize, Color::rgb(0x283259, 0.92f), 30))
        .raycastTarget = false;
    for (int i = 0; i < kLives; ++i) {
        const Vec2 at{kHeartX + i * kHeartStep, kHudY};
        // An empty socket stays when the heart goes.
        sprite(b, indexed("LifeSocket", i), nullptr, at, kHeartSize, "heart",
               Color::rgb(0x0b1024, 0.45f));
        c.chance.push_back(&sprite(b, indexed("chance", i), nullptr, at, kHeartSize, "heart",
                                   style::kCoral)
                                .gameObject());
    }
    style::label(b, "ScoreCaption", nullptr, {kScoreX, kHudCaptionY}, {kScoreSize.x, 28}, "SCORE",
                 style::kSmall, style::kMuted, true);
    if (row.scoreLabels >= 3)  // a soft drop shadow under the score
        c.scoreText2 = &style::number(b, "scoreText2", nullptr, {kScoreX + 3, kHudValueY + 4}, kScoreSize,
                                      "0", style::kTitle, Color::rgb(0x0b1024, 0.55f));
    c.scoreText = &style::number(b, "scoreText", nullptr, {kScoreX, kHudValueY}, kScoreSize, "0",
                                 style::kTitle, style::kPaper);
    style::label(b, "BestCaption", nullptr, {kBestX, kHudCaptionY}, {kBestSize.x, 28}, "BEST",
                 style::kSmall, style::kMuted, true);
    c.highScoreText = &style::number(b, "highScoreText", nullptr, {kBestX, kHudValueY}, kBestSize,
                                     "0", style::kHeading, style::kAmber);
    style::speakerButton(b);
    pauseButton(b, pause, {style::kPauseX, style::kCornerY}, style::kCornerButton);
}

void tutorial(SceneBuilder& b, QuestionController& c, const ModeLook& look) {
    using namespace layout;
    GameObject& panel = style::shade(b, "tutorialPanel");
    const float top = kCardY - kTutorialCard.y / 2;
    style::panel(b, "TutorialCard", &panel, {360, kCardY}, kTutorialCard, style::kCard, 40);
    const bool big = style::largeText(b);
    style::label(b, "TutorialHeading", &panel, {360, top + (big ? 42 : 52)}, {560, 30}, "HOW TO PLAY",
                 style::kSmall, style::kMuted, true);
    style::label(b, "TutorialMode", &panel, {360, top + (big ? 98 : 104)}, {560, 54}, capitals(look.name),
                 style::kHeading, look.accent, true);
    if (big) {
        // Large text: the two lines as one paragraph, wrapped where the larger type needs.
        style::label(b, "TutorialLine0", &panel, {360, top + 232}, {590, 40},
                     std::string(look.howTo[0]) + " " + look.howTo[1], style::kBody, style::kPaper);
    } else {
        for (int i = 0; i < 2; ++i)
            style::label(b, indexed("TutorialLine", i), &panel, {360, top + 176 + 44.0f * i}, {580, 40},
                         look.howTo[i], style::kBody, style::kPaper);
    }
    const float exampleY = top + (big ? 382 : 330);
    sprite(b, "TutorialDie0", &panel, {220, exampleY}, 100,
           "die-" + std::to_string(look.exampleFaces[0]), style::kPaper);
    sprite(b, "TutorialDie1", &panel, {340, exampleY}, 100,
           "die-" + std::to_string(look.exampleFaces[1]), style::kPaper);
    style::label(b, "TutorialExample", &panel, {490, exampleY}, {200, 90},
                 std::string("= ") + look.exampleAnswer, style::kTitle, look.accent, true)
        .gameObject()
        .add<Unspoken>();  // the worked example is drawn, the lines above say it
    style::label(b, "TutorialClock", &panel, {360, top + (big ? 478 : 440)}, {580, 34},
                 "The clock starts when you are ready.", style::kSmall, style::kMuted);
    GameObject& ok = style::button(b, "tutorialOkButton", &panel, {360, top + (big ? 572 : 548)},
                                   {360, 100}, style::kAmber, "GOT IT", style::kHeading);
    bindClick(requireComponent<Button>(ok), c, "tutorialOkButton");
    requireComponent<Button>(ok).primary = true;  // the first Enter starts the clock
    c.tutorialPanel = &panel;
}

void failPanel(SceneBuilder& b, QuestionController& c, const PlayMode& m) {
    using namespace layout;
    GameObject& panel = style::shade(b, "Failedpanel");
    panel.setActive(false);
    // A scene that no continue tag reloads gets no continue button: a video would buy nothing.
    const bool canContinue = !m.continueTag.empty();
    const Vec2 card{kFailCard.x, kFailCard.y - (canContinue ? 0 : kButtonStep)};
    // The card hangs from just under the HUD, over the whole dice table, so no die shows above it.
    const float top = kFailTop;
    style::panel(b, "FailCard", &panel, {360, top + card.y / 2}, card, style::kCard, 40);
    style::label(b, "FailTitle", &panel, {360, top + 70}, {540, 56}, "OUT OF LIVES",
                 style::kHeading, style::kCoral, true);
    // The run's moment: "New best!" when it beat the best it started from, and the best.
    // (It watches from outside the panel: it notes a run's start while the panel is hidden.)
    auto& best = b.object("NewBest").add<NewBest>();
    best.panel = &panel;
    best.scoreKey = std::string(m.scoreKey);
    best.bestKey = std::string(m.bestKey);
    GameObject& badge = style::panel(b, "newBestBadge", &panel, {360, top + 128}, kNewBestBadge, style::kAmber,
                                     kNewBestBadge.y / 2);
    requireComponent<Image>(badge).raycastTarget = false;
    badge.setActive(false);
    Image& star = style::decoration(b, "newBestMark", &badge, {360 - kNewBestBadge.x / 2 + 30, top + 128},
                                    {30, 30}, style::kInk, Shape::Rect);
    star.sprite = "check";
    style::fitted(style::label(b, "newBestText", &badge, {375, top + 128}, {kNewBestBadge.x - 70, 40},
                               "NEW BEST!", style::kBody, style::kInk, true));
    best.badge = &badge;
    style::label(b, "FailScoreCaption", &panel, {360, top + 176}, {300, 28}, "SCORE",
                 style::kSmall, style::kMuted, true);
    c.scoreText1 = &style::number(b, "scoreText1", &panel, {360, top + 228}, {400, 84}, "0",
                                  style::kTitle + 8, style::kPaper);
    best.bestText = &style::number(b, "failBest", &panel, {360, top + 290}, {400, 40}, "BEST 0", style::kBody,
                                   style::kAmber);
    float y = top + 420;
    if (canContinue) {
        // Until its video is ready the button does nothing, so it is built greyed and must
        // not look ready; the look changes when the button does.
        GameObject& cont = style::button(b, "RewardedAdsButton", &panel, {360, y}, kWideButton,
                                         kWaitingFill, "CONTINUE WITH A VIDEO", style::kBody,
                                         kWaitingInk);
        // Nothing to press before its video is ready, not even in the frame before it starts.
        requireComponent<Button>(cont).interactable = false;
        cont.setTag(std::string(m.continueTag));
        auto& spoken = cont.add<AccessibleName>();
        spoken.name = "Continue by watching a video";
        cont.add<RewardedAdsButton>();
        auto& look = b.object("ContinueLook", &panel).add<ContinueLook>();
        look.button = &requireComponent<Button>(cont);
        look.readyFill = style::kMint;
        look.readyInk = style::kInk;
        look.unavailableCaption = "CONTINUE UNAVAILABLE";
        look.unavailableLine = "No videos can play in this version.";
        look.spoken = &spoken;
        look.loading = &style::label(b, "continueLoading", &panel, {360, y - 70}, {480, 30},
                                     "The video is loading...", style::kSmall, style::kMuted)
                            .gameObject();
        y += kButtonStep;
    }
    GameObject& retry = style::button(b, "onretry", &panel, {360, y}, kWideButton, style::kAmber,
                                      "RETRY", style::kHeading);
    bindClick(requireComponent<Button>(retry), c, "onretry");
    requireComponent<Button>(retry).primary = true;
    GameObject& home = style::button(b, "onHome", &panel, {360, y + kButtonStep}, kWideButton,
                                     style::kSky, "HOME", style::kHeading);
    bindClick(requireComponent<Button>(home), c, "onHome");
    c.Failedpanel = &panel;
}

void sounds(SceneBuilder& b, QuestionController& c) {
    GameObject& failed = b.object("failedSound");
    c.failedSound = &failed.add<AudioSource>();
    c.failedSound->clip = "buzz";
    GameObject& tap = b.object("ButtonTapSound");
    c.ButtonTapSound = &tap.add<AudioSource>();
    c.ButtonTapSound->clip = "tap";
}

void build(SceneBuilder& b, const PlayMode& m) {
    const ModeLook& look = lookOf(m);
    const bool buttons = b.options().wiring == Wiring::Button;

    GameObject& controllerObject = b.object(std::string(m.controller.className));
    QuestionController& c = addQuestionController(controllerObject, m);
    if (std::vector<std::int32_t>* spread = c.spreadField()) {
        spread->resize(kTripleSpreadLength);
        std::iota(spread->begin(), spread->end(), 0);  // only the length is read
    }
    const ControllerRow& row = m.controller;

    PauseMenu& pause = pauseMenu(b, c, "onHome");
    c.BG = question::backgrounds(b);
    hud(b, c, row, pause);
    const question::DiceObjects dice = question::diceTemplates(b);
    c.dice = dice.dice;
    c.diceSprites = dice.diceSprites;
    c.objects = dice.objects;
    const question::TimeBarObjects bars = question::timeBar(b, look.accent, capitals(look.name), look.prompt);
    Image* bar = bars.timeBar;
    c.slider = bars.slider;
    // Under the cards: built before them.
    GameObject& ring = answerRing(b, layout::kAnswerSize, 40);
    const question::AnswerObjects answers = question::answerCards(b, row.labelObjects);
    c.testText = answers.testText;
    if (row.labelObjects) {
        c.RightText = answers.right.card;
        c.Wrongtext = answers.wrong.card;
    } else {
        c.RightText = answers.right.label;
        c.Wrongtext = answers.wrong.label;
    }
    const question::AnswerCard right = answers.right, wrong = answers.wrong;
    AnswerMarks& marks = answerMarks(b, {right.card, right.hit}, {wrong.card, wrong.hit}, ring,
                                     layout::kAnswerSize, nullptr, {360, question::kBarY}, buttons);
    marks.scoreKey = std::string(m.scoreKey);
    sounds(b, c);

    // The covering panel: it lies over the backdrop only, under the question, so the scene
    // reads as lighting up around the next question, whose dice and answers are there from
    // its first frame (and a player who still has to read the tutorial sees it too).
    GameObject& fade = style::panel(b, "Fadepanel", nullptr, {360, 640}, {720, 1280}, layout::kFadeColour);
    fade.setLayer(Layer::Backdrop);
    c.Fadepanel = &requireComponent<Image>(fade);
    c.Fadepanel->raycastTarget = false;

    if (row.hasTutorialOkButton) tutorial(b, c, look);
    failPanel(b, c, m);

    GameObject& manager = b.object("Manager");
    QuestionTimer& timer = addQuestionTimer(manager, m, buttons);
    timer.behaviourScript = &c;
    timer.timeBar = bar;
    c.Manager = &manager;
    marks.clock = &manager;
    auto& warning = b.object("ClockWarning").add<ClockWarning>();
    warning.bar = bar;
    warning.clock = &manager;
    warning.warningColor = style::kCoral;
    if (buttons && !m.timerFor(true).buttonVariant) {
        // This mode's timer blocks only tap targets: its time-out must lock the buttons too,
        // or a click after the time-out would still score.
        auto& lock = b.object("TimeoutButtonLock").add<TimeoutButtonLock>();
        lock.Manager = &manager;
        lock.right = &requireComponent<Button>(*right.hit);
        lock.wrong = &requireComponent<Button>(*wrong.hit);
    }
    pausePanel(b, pause, m.scene);

    // For a player who listens: the question, its result and the panels, in words.
    auto& narrator = b.object("QuestionNarrator").add<QuestionNarrator>();
    narrator.intro = look.name;
    narrator.scoreKey = std::string(m.scoreKey);
    narrator.Manager = &manager;
    narrator.tutorialPanel = c.tutorialPanel;
    auto& panels = b.object("PanelNarrator").add<PanelNarrator>();
    for (GameObject* p : {c.tutorialPanel, c.Failedpanel, &requireObject(b.services().world, "pausePanel")})
        if (p) panels.panels.push_back(p);

    if (buttons) {
        bindClick(requireComponent<Button>(*right.hit), c, "TaskOnClick");
        bindClick(requireComponent<Button>(*wrong.hit), c, "TaskOnClick");
    } else {
        bindTap(requireComponent<TapTarget>(*right.hit), c, "RightClicked");
        bindTap(requireComponent<TapTarget>(*wrong.hit), c, "WrongClicked");
    }

    // The run's history record, kept from beside the scene (after the controller hears each
    // answer, so that the score it reads is the new one).
    auto& recorder = b.object("RunRecorder").add<RunRecorder>();
    recorder.mode = &m;
    recorder.Manager = &manager;
    recorder.Failedpanel = c.Failedpanel;
    recorder.watch(*right.hit, *wrong.hit, buttons);
}

}  // namespace

void buildModeScene(SceneBuilder& b, std::string_view scene) { build(b, requireMode(scene)); }

void registerModeScenes(SceneRegistry& registry) {
    for (const PlayMode& m : kPlayModes)
        registry.add(std::string(m.scene), [&m](SceneBuilder& b) { build(b, m); });
}

}  // namespace nb
