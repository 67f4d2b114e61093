#include "tests/soak/soak_bot.h"

#include <fmt/format.h>

#include "game/state/modes.h"
#include "game/timer/question_timer.h"
#include "scenes/registry.h"

namespace nb {

namespace {
constexpr double kDt = 1.0 / 20.0;
SceneRegistry gameScenes() {
    SceneRegistry r;
    registerGameScenes(r);
    return r;
}
HarnessOptions options() {
    HarnessOptions o;
    o.android = true;  // the back key does something only there
    return o;
}
constexpr const char* kPlayButtons[] = {"onPlay",          "onPlay2X",         "onPlay3X",
                                        "onPlayInverse",   "onPlayNextNumber", "onPlayAvarage",
                                        "OpenScene",       "OpenScene2"};
}  // namespace

SoakBot::SoakBot(std::uint32_t seed)
    : scenes_(gameScenes()), h_(scenes_, options()), choices_(seed) {
    h_.random().seed(seed);
    h_.engine().setDrawListEnabled(false);
    h_.load(scene::MainMenu);
    h_.frame(kDt);
}

void SoakBot::violation(std::string what) {
    if (violations_.size() < 20)
        violations_.push_back(fmt::format("question {} in \"{}\": {}", stats_.questions,
                                          h_.engine().sceneName(), what));
}

void SoakBot::trace(const std::string& line) {
    for (unsigned char c : line) trace_ = (trace_ ^ c) * 1099511628211ull;  // FNV-1a prime
    trace_ = (trace_ ^ '\n') * 1099511628211ull;
    lastLine_ = line;
    if (traceOut) *traceOut << line << '\n';
}

std::string SoakBot::shown() {
    std::string dice;
    for (const char* t : {"objects0", "objects1", "objects2", "objects3"})
        if (h_.engine().copies(t) > 0) dice += h_.object(t).get<SpriteRenderer>()->sprite + " ";
    return fmt::format("{} {}| {} at {} | {} at {}", buttonWiring_ ? "button" : "tap", dice,
                       h_.text("RightText"), int(h_.object("RightText").position().x),
                       h_.text("Wrongtext"), int(h_.object("Wrongtext").position().x));
}

std::string SoakBot::afterward() {
    std::string line = h_.engine().sceneName() + ":";
    for (const auto& [k, v] : h_.store().values()) line += fmt::format(" {}={}", k, v);
    return line;
}

void SoakBot::runUntilLoadOr(double seconds, bool stopAtFailPanel) {
    const auto loads = h_.engine().sceneLoads();
    for (double t = 0; t < seconds && h_.engine().sceneLoads() == loads; t += kDt) {
        if (stopAtFailPanel && failPanelOpen()) return;
        h_.frame(kDt);
    }
}

bool SoakBot::failPanelOpen() {
    GameObject* p = h_.find("Failedpanel");
    return p && p->activeInHierarchy();
}

void SoakBot::answer(const char* name) {
    if (buttonWiring_) {
        h_.engine().click(name);
    } else {
        h_.engine().tap(name);
    }
}

void SoakBot::play(std::uint64_t questions) {
    while (stats_.questions < questions && violations_.size() < 20) {
        // What the game logged is not kept: a long run must not grow.
        h_.log().take();
        h_.events().take();
        // Every scene load gets its first frame (its start handlers) before the bot looks.
        if (h_.engine().sceneLoads() != startedLoad_) {
            startedLoad_ = h_.engine().sceneLoads();
            h_.frame(kDt);
            continue;
        }
        const std::string scene = h_.engine().sceneName();
        if (scene == scene::MainMenu) {
            menu();
        } else if (scene == scene::GamePlay) {
            level();
        } else if (findMode(scene)) {
            question();
        } else {
            violation("the game reached a scene the bot does not know");
            return;
        }
    }
}

void SoakBot::menu() {
    // Now and then the other answer path, as the runner's `wiring button` builds it.
    buttonWiring_ = pick(10) == 0;
    h_.engine().sceneOptions().wiring = buttonWiring_ ? Wiring::Button : Wiring::Tap;
    const char* choice = kPlayButtons[pick(std::size(kPlayButtons))];
    if (std::string_view(choice) == "OpenScene" && !h_.engine().sceneExists(scene::GamePlay))
        choice = "onPlay";  // a build without the level scene
    h_.engine().click(choice);
    runUntilLoadOr(2, false);
    if (h_.engine().sceneName() == scene::MainMenu) violation("a play button loaded nothing");
}

void SoakBot::question() {
    const PlayMode& m = requireMode(h_.engine().sceneName());
    PrefStore& s = h_.store();
    ++stats_.questions;
    if (failPanelOpen()) {  // the run had ended when the game was closed or paused
        endOfRun();
        return;
    }

    // Exactly one question per load: one generator operation, one copy per die.
    int copies = 0;
    for (const char* t : {"objects0", "objects1", "objects2", "objects3"}) copies += h_.engine().copies(t);
    if (h_.engine().copies("objects0") != 1 || copies < 2 || copies > 4)
        violation(fmt::format("{} dice copies, {} of the first die", copies, h_.engine().copies("objects0")));
    if (h_.text("RightText") == h_.text("Wrongtext"))
        violation("both answers read " + h_.text("RightText"));
    // The scene's first frame ran fixed steps: the best score has caught up with the score.
    if (s.getInt(m.bestKey) < s.getInt(m.scoreKey))
        violation(fmt::format("best {} below score {}", s.getInt(m.bestKey), s.getInt(m.scoreKey)));

    if (GameObject* tutorial = h_.find("tutorialPanel"); tutorial && tutorial->activeInHierarchy()) {
        h_.engine().click("tutorialOkButton");
        h_.frame(kDt);
    }
    const std::int32_t score = s.getInt(m.scoreKey), counter = s.getInt(key::Counter);
    const bool scoreKept = s.hasKey(m.scoreKey);
    const std::string question = std::string(m.scene) + " " + shown();

    const int action = pick(20);
    switch (action) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8:
            ++stats_.rights;
            answer("Right");
            break;
        case 9: case 10: case 11: case 12:
            ++stats_.wrongs;
            answer("Wrong");
            break;
        case 13:
            ++stats_.silent;  // no answer: the timer runs out
            break;
        case 14: {
            ++stats_.late;  // an answer after the time-out changes nothing
            const auto loads = h_.engine().sceneLoads();
            auto* timer = h_.object("Manager").get<QuestionTimer>();
            for (int i = 0; i < 400 && timer->isOverBar(); ++i) h_.frame(kDt);
            if (h_.engine().sceneLoads() != loads) break;
            answer("Right");
            h_.frame(kDt);
            // The tap timers block tap targets; only the doubling scene has a button timer.
            const bool blocked = !buttonWiring_ || m.scene == scene::DoubleIt;
            if (blocked && s.getInt(m.scoreKey) != score) violation("an answer after the time-out scored");
            break;
        }
        case 15: case 16:
            ++stats_.pauses;
            h_.engine().setPaused(true);
            h_.engine().setPaused(false);
            break;
        case 17:
            ++stats_.backs;
            h_.engine().pressBack();
            break;
        default:
            ++stats_.timeOuts;
            break;
    }
    runUntilLoadOr(10, true);
    trace(fmt::format("{} | move {} | {}", question, action, afterward()));

    if (failPanelOpen()) {
        endOfRun();
        return;
    }
    // Within a run the score and the lost lives only grow; only a run's end removes them.
    if (s.getInt(m.scoreKey) < score || (scoreKept && !s.hasKey(m.scoreKey)))
        violation(fmt::format("score fell from {} to {} within a run", score, s.getInt(m.scoreKey)));
    if (s.getInt(key::Counter) < counter)
        violation(fmt::format("Counter fell from {} to {} within a run", counter, s.getInt(key::Counter)));
}

void SoakBot::endOfRun() {
    const PlayMode& m = requireMode(h_.engine().sceneName());
    PrefStore& s = h_.store();
    const std::int32_t score = s.getInt(m.scoreKey);
    if (s.getInt(key::Counter) < kLives) violation("fail panel with lives left");
    h_.frame(kDt);  // the continue button starts once its panel is shown

    const int choice = pick(m.continueTag.empty() ? 2 : 4);
    trace(fmt::format("fail panel | choice {}", choice));
    switch (choice) {
        case 0:
            ++stats_.retries;
            h_.engine().click("onretry");
            break;
        case 1:
            ++stats_.homes;
            h_.engine().click("onHome");
            break;
        case 2:
            ++stats_.refusedVideos;
            h_.ads().notifyFinished("Continue", pick(2) ? ShowResult::Skipped : ShowResult::Failed);
            h_.frame(kDt);
            if (!failPanelOpen() || h_.engine().pendingLoad())
                violation("a video that was not watched continued the run");
            h_.engine().click("onretry");
            ++stats_.retries;
            break;
        default:
            ++stats_.continues;
            h_.engine().click("RewardedAdsButton");
            h_.frame(kDt);
            h_.ads().notifyFinished("Continue", ShowResult::Finished);
            h_.frame(kDt);
            if (s.hasKey(key::Counter)) violation("a watched video left the lives lost");
            if (s.getInt(m.scoreKey) != score) violation("a continue changed the score");
            return;
    }
    runUntilLoadOr(2, false);
    if (s.hasKey(key::Counter) || s.hasKey(m.scoreKey))
        violation("a finished run left its score or lives behind");
}

// The level scene's restart and reset ask first: the top-bar button opens a card whose
// confirming button does it.
void SoakBot::askAndConfirm(const char* ask, const char* confirm) {
    h_.engine().click(ask);
    h_.frame(kDt);
    GameObject* button = h_.find(confirm);
    if (!button || !button->activeInHierarchy()) violation(std::string(ask) + " opened no card with " + confirm);
    h_.engine().click(confirm);
}

void SoakBot::level() {
    PrefStore& s = h_.store();
    // "Level N done" covers the next level for a moment; a player taps it away (or waits).
    if (GameObject* done = h_.find("doneCard"); done && done->activeInHierarchy()) {
        h_.engine().click("doneCard");
        h_.frame(kDt);
    }
    GameObject* panel = h_.find("completePanel");
    if (panel && panel->activeInHierarchy()) {
        // After a wrong answer: replay, go home, or start everything again.
        switch (pick(4)) {
            case 0: ++stats_.resets; askAndConfirm("resetAsk", "Resetallvalues"); break;
            case 1: ++stats_.homes; h_.engine().click("onHome"); break;
            default: ++stats_.retries; h_.engine().click("Onretry"); break;
        }
        runUntilLoadOr(1, false);
        if (h_.engine().sceneLoads() == startedLoad_) violation("the level's panel buttons did nothing");
        return;
    }
    ++stats_.questions;
    ++stats_.levels;
    const std::int32_t levelBefore = s.getInt(key::Levels, 1);
    const bool playable = levelBefore >= 1 && levelBefore <= 50;
    const int action = playable ? pick(10) : 9;
    if (action < 6) {
        h_.engine().click("Right");
    } else if (action < 9) {
        h_.engine().click("Wrong");
    }
    runUntilLoadOr(action == 9 ? 10 : 1, false);
    trace(fmt::format("level {} | move {} | {}", levelBefore, action, afterward()));
    if (action < 6 && s.getInt(key::Levels, 1) != levelBefore + 1)
        violation(fmt::format("a right answer moved level {} to {}", levelBefore, s.getInt(key::Levels, 1)));
    if (action >= 6 && action < 9 && s.getInt(key::Levels, 1) != levelBefore)
        violation("a wrong answer changed the level");
    // Leave the level scene now and then, so the modes get played too; after the last
    // level, start again.
    if (h_.engine().sceneName() == scene::GamePlay && (!playable || pick(3) == 0)) {
        if (!playable || pick(8) == 0) {
            ++stats_.resets;
            if (pick(2)) askAndConfirm("resetAsk", "Resetallvalues");
            else askAndConfirm("restartAsk", "Prefs");
            if (h_.engine().sceneLoads() == startedLoad_) h_.engine().click("onHome");
        } else {
            ++stats_.homes;
            h_.engine().click("onHome");
        }
        runUntilLoadOr(1, false);
    }
}

}  // namespace nb
