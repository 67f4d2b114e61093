// Answers on both paths in every scene: points and waits of the row, the wrong-answer outcome
// by the stored life count, what blocks the answers, and the timer each answer stops.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/question/mode_harness.h"

namespace nb {
namespace {

using testing::kModeScenes;
using testing::ModeGame;


// The button path clicks a button and the tap path taps a target. The frame afterwards belongs to
// the answer, so the waits measured by the tests start one frame after it.
void answer(ModeGame& g, Wiring path, const char* target) {
    if (path == Wiring::Button)
        g.h.engine().click(target);
    else
        g.h.engine().tap(target);
    g.h.frame();
}

std::string pathName(Wiring w) { return w == Wiring::Tap ? "Tap" : "Button"; }

using Param = std::tuple<std::string_view, Wiring>;

// Each test runs once for every pair of scene and path; the pairs come from the Combine at the
// instantiation below.
class Answers : public ::testing::TestWithParam<Param> {};

TEST_P(Answers, ARightAnswerStoresTheRowsPointsAndBringsTheNextQuestionAfterItsDelay) {
    const auto [sceneName, path] = GetParam();
    const PlayMode& row = requireMode(sceneName);
    // A mode's row holds separate points and waits for the two paths, so the expected numbers
    // depend on the path as well as on the scene.
    const PathValues v = path == Wiring::Tap ? row.tap : row.button;
    ModeGame g(path);
    g.dismissTutorials();
    // A score that is not zero shows that the points are added to it and do not replace it.
    g.h.store().setInt(row.scoreKey, 3);
    g.start(sceneName);
    g.markScene();
    // What the scene's start played and logged is thrown away, so the exact lists below hold the
    // answer's own entries only.
    g.h.events().take();
    g.takeLog();

    answer(g, path, "Right");
    EXPECT_EQ(g.h.store().getInt(row.scoreKey), 3 + v.points);
    EXPECT_EQ(g.h.find("Manager")->get<QuestionTimer>(), nullptr) << "the answer stops the timer";
    EXPECT_EQ(g.h.events().take(), std::vector<std::string>{"sound ButtonTapSound"});
    std::vector<std::string> log{"Right clicked"};
    // The button path logs the selection's tag first and then the answer, so its log has one line
    // more.
    if (path == Wiring::Button) log.insert(log.begin(), "Right");
    EXPECT_EQ(g.takeLog(), log);
    if (path == Wiring::Button) {
        EXPECT_FALSE(g.h.object("Right").get<Button>()->interactable);
        EXPECT_FALSE(g.h.object("Wrong").get<Button>()->interactable);
    } else {
        // Whether a tap locks the cards is a matter of the mode's row, and both cards follow it
        // alike. Buttons lock in every mode.
        for (const char* t : {"Right", "Wrong"})
            EXPECT_EQ(g.h.object(t).get<TapTarget>()->enabled, !row.controller.locksTapTargets) << t;
    }
    // The score labels show the new score only with the next question.
    EXPECT_EQ(g.h.text("scoreText"), "3");
    // The reload is pinned between two moments: not yet there 0.04 s before the row's delay, and
    // done 0.02 s after it.
    g.h.run(v.delay - 0.04);
    EXPECT_FALSE(g.reloaded());
    g.h.run(0.06);
    EXPECT_TRUE(g.reloaded());
    g.h.frame();
    EXPECT_EQ(g.h.text("scoreText"), std::to_string(3 + v.points));
    EXPECT_EQ(g.h.store().getInt(row.scoreKey), 3 + v.points);
}

TEST_P(Answers, OnlyTheScenesPathAnswers) {
    const auto [sceneName, path] = GetParam();
    const PlayMode& m = requireMode(sceneName);
    ModeGame g(path);
    g.dismissTutorials();
    g.start(sceneName);
    // The paths are swapped on purpose: a scene wired for taps gets clicks, and the other way
    // round.
    answer(g, path == Wiring::Tap ? Wiring::Button : Wiring::Tap, "Right");
    answer(g, path == Wiring::Tap ? Wiring::Button : Wiring::Tap, "Wrong");
    // Neither key was set beforehand, so their absence shows that no answer was taken at all, and
    // the timer below still runs.
    EXPECT_FALSE(g.h.store().hasKey(m.scoreKey));
    EXPECT_FALSE(g.h.store().hasKey(key::Counter));
    EXPECT_NE(g.timer(), nullptr);
}

// The outcome of a wrong answer by "Counter" before it (-1: the key is missing).
struct WrongCase {
    // The lives already lost when the question starts.
    int before;
    // Whether the tap path ends the run. A tap raises the count first, so a count of 2 becomes 3
    // and opens the panel.
    bool failPanelOnTap;  // on the button path the count is not raised
};

TEST_P(Answers, EveryRowOfTheWrongAnswerTable) {
    const auto [sceneName, path] = GetParam();
    const PlayMode& row = requireMode(sceneName);
    // The values lie on both sides of the limit: 2 is the first count that ends a run by tap, and
    // 3 the first that does so by button. 5 shows that a count beyond the limit acts like 3.
    for (WrongCase c : {WrongCase{-1, false}, WrongCase{0, false}, WrongCase{1, false},
                        WrongCase{2, true}, WrongCase{3, true}, WrongCase{5, true}}) {
        SCOPED_TRACE(::testing::Message() << "Counter before " << c.before);
        ModeGame g(path);
        g.dismissTutorials();
        // The key is left out for -1, since a missing count is a case of its own beside a stored
        // 0.
        if (c.before >= 0) g.h.store().setInt(key::Counter, c.before);
        g.h.store().setInt(row.scoreKey, 4);
        g.start(sceneName);
        g.markScene();
        g.h.events().take();
        g.takeLog();

        answer(g, path, "Wrong");
        // A missing count is taken as no life lost, so the first wrong tap stores 1.
        const int was = std::max(c.before, 0);
        std::vector<std::string> events, log;
        if (path == Wiring::Tap) {
            // The fallback of -1 tells a key that was never written from a stored zero.
            EXPECT_EQ(g.h.store().getInt(key::Counter, -1), was + 1);
            events = {"shake", "sound failedSound", "shake"};  // Counter shakes, then the answer
            log = {std::to_string(was + 1), "Wrong clicked"};
        } else {
            // The button path must not create the key either, so its presence is compared with how
            // the case began.
            EXPECT_EQ(g.h.store().hasKey(key::Counter), c.before >= 0) << "no life is lost";
            EXPECT_EQ(g.h.store().getInt(key::Counter, -1), c.before);
            events = {"sound failedSound", "shake"};
            log = {"Wrong", "Wrong clicked"};
        }
        EXPECT_EQ(g.h.events().take(), events);
        EXPECT_EQ(g.takeLog(), log);
        EXPECT_EQ(g.h.find("Manager")->get<QuestionTimer>(), nullptr);
        EXPECT_EQ(g.h.store().getInt(row.scoreKey), 4) << "a wrong answer keeps the score";

        // A button click leaves the count as it was, so the limit of 3 must already be reached
        // before the answer. With 2 lost lives a tap opens the panel, while a click brings the
        // next question.
        const bool failPanel = path == Wiring::Tap ? c.failPanelOnTap : c.before >= 3;
        // The outcome comes a moment after the answer: at 0.25 s the question still stands with
        // its slider, and 0.1 s later either the panel is up or the scene has reloaded.
        g.h.run(0.25);
        EXPECT_FALSE(g.reloaded());
        EXPECT_FALSE(g.h.object("Failedpanel").activeSelf());
        EXPECT_TRUE(g.h.object("slider").activeSelf());
        g.h.run(0.1);
        if (failPanel) {
            EXPECT_FALSE(g.reloaded());
            EXPECT_TRUE(g.h.object("Failedpanel").activeSelf());
            EXPECT_FALSE(g.h.object("Fadepanel").activeSelf());
            EXPECT_FALSE(g.h.object("slider").activeSelf());
            // Only some modes stop the game's time under the panel, as their row says; in the
            // others it runs on at normal speed.
            EXPECT_EQ(g.h.engine().timeScale(), row.controller.failPanelHoldsTime ? 0.0f : 1.0f);
            // Two more seconds go far beyond the wait for the next question, so a reload still
            // scheduled would show here.
            g.h.run(2);
            EXPECT_FALSE(g.reloaded()) << "no reload follows the fail panel";
        } else {
            EXPECT_TRUE(g.reloaded());
        }
    }
}

TEST_P(Answers, ARightAnswerAtThreeLostLivesStoresItsPointsThenEndsTheRun) {
    const auto [sceneName, path] = GetParam();
    const PlayMode& m = requireMode(sceneName);
    ModeGame g(path);
    g.dismissTutorials();
    g.h.store().setInt(key::Counter, 3);
    g.h.store().setInt(m.scoreKey, 2);
    // A best below the current score, so that the run has to raise it: it ends at 2 plus the row's
    // points.
    g.h.store().setInt(m.bestKey, 1);
    g.start(sceneName);
    g.h.run(0.1);
    // With three lives lost, all three markers are off before the answer is given.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.h.object("chance" + std::to_string(i)).activeSelf());
    answer(g, path, "Right");
    const PathValues v = path == Wiring::Tap ? m.tap : m.button;
    EXPECT_EQ(g.h.store().getInt(m.scoreKey), 2 + v.points);
    g.h.run(v.delay + 0.05);
    // The points are stored at the answer, and the run's score and count are erased only after the
    // delay. The best score has taken the new total by then and stays.
    EXPECT_FALSE(g.h.store().hasKey(m.scoreKey));
    EXPECT_FALSE(g.h.store().hasKey(key::Counter));
    EXPECT_EQ(g.h.store().getInt(m.bestKey), 2 + v.points) << "the best score stays";
}

TEST_P(Answers, AnAnswerStopsTheTimerJustBeforeItsTimeOut) {
    const auto [sceneName, path] = GetParam();
    ModeGame g(path);
    g.dismissTutorials();
    g.start(sceneName, 0.1);
    g.h.run(4.7, 0.1);
    // The timer must still be there with time left, otherwise the answer below would come after
    // the time-out and prove nothing.
    ASSERT_NE(g.timer(), nullptr);
    EXPECT_TRUE(g.timer()->isOverBar());
    answer(g, path, "Right");
    g.h.run(0.25, 0.05);
    // The count was missing from the start and a time-out would have stored 1, so a missing key
    // means none came.
    EXPECT_FALSE(g.h.store().hasKey(key::Counter)) << "no time-out after an answer";
    EXPECT_EQ(g.events("sound failedSound"), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Answers,
                         ::testing::Combine(::testing::ValuesIn(kModeScenes),
                                            ::testing::Values(Wiring::Tap, Wiring::Button)),
                         testing::sceneAndPathTestName);

// Wired for buttons, every mode's time-out locks both buttons, whichever timer the mode has:
// a click after the time-out has cost a life neither scores nor costs another.
class ButtonTimeOut : public ::testing::TestWithParam<std::string_view> {};

// After a time-out the question stays on screen for a moment, and a click in that time must change
// neither the score nor the lives.
TEST_P(ButtonTimeOut, AClickAfterTheTimeOutNeitherScoresNorCostsALife) {
    const std::string_view sceneName = GetParam();
    const PlayMode& m = requireMode(sceneName);
    ModeGame g(Wiring::Button);
    g.dismissTutorials();
    g.start(sceneName, 0.1);
    // The mode's own time and one more step of 0.1 s, so modes with different clocks all just run
    // out.
    g.h.run(m.timer.maxTime + 0.1, 0.1);
    // Unlike an answer, which removes the timer, a time-out leaves it in place with its bar run
    // down. The pointer is checked first because the next line uses it.
    ASSERT_NE(g.timer(), nullptr);
    ASSERT_FALSE(g.timer()->isOverBar()) << "timed out";
    EXPECT_EQ(g.h.store().getInt(key::Counter), 1);
    EXPECT_FALSE(g.h.object("Right").get<Button>()->interactable);
    EXPECT_FALSE(g.h.object("Wrong").get<Button>()->interactable);
    // Counted after the time-out's own shake, so any further shake could only come from the
    // clicks.
    const int shakes = g.events("shake");
    for (const char* target : {"Right", "Wrong"}) {
        g.h.engine().click(target);
        g.h.frame();
    }
    EXPECT_FALSE(g.h.store().hasKey(m.scoreKey)) << "no points after the time-out";
    EXPECT_EQ(g.h.store().getInt(key::Counter), 1) << "one life for one time-out";
    EXPECT_EQ(g.events("shake"), shakes);
}

INSTANTIATE_TEST_SUITE_P(Modes, ButtonTimeOut, ::testing::ValuesIn(kModeScenes),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in a parameter's test name, so a scene
                             // such as "New Scene 4" is written NewScene4.
                             std::string n(info.param);
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

// The button path tells the answers apart by the selection's tag.
TEST(TaskOnClick, NoSelectionDoesNothingAndAnotherTagIsOnlyLogged) {
    ModeGame g(Wiring::Button);
    g.dismissTutorials();
    g.start(scene::DoubleIt);
    g.takeLog();
    // The number of waiting calls is compared at the end: an answer would have added one for the
    // next question.
    const auto pending = g.h.engine().scheduler().pending();
    // Setting the selection and calling the handler directly leaves out the click itself, so the
    // tests reach cases that no click on an answer button produces.
    g.h.engine().setSelected(nullptr);
    g.controller().call("TaskOnClick");
    EXPECT_TRUE(g.takeLog().empty());
    g.h.engine().setSelected(&g.h.object("Manager"));
    g.controller().call("TaskOnClick");
    EXPECT_EQ(g.takeLog(), std::vector<std::string>{"Untagged"});
    EXPECT_EQ(g.h.engine().scheduler().pending(), pending);
    // The timer and the unlocked button show that the question is still open for a real answer.
    EXPECT_NE(g.timer(), nullptr);
    EXPECT_TRUE(g.h.object("Right").get<Button>()->interactable);
}

// A time-out on the button path clears the tags, so a later click is only logged.
TEST(TaskOnClick, AfterTheButtonTimersTimeOutAClickOnlyLogs) {
    ModeGame g(Wiring::Button);
    g.dismissTutorials();
    g.start(scene::DoubleIt, 0.1);
    g.h.run(5.05, 0.1);
    ASSERT_FALSE(g.timer()->isOverBar());
    // The tag is what the handler tells the answers apart by, so once it is cleared the former
    // right answer counts as any other object.
    EXPECT_EQ(g.h.object("Right").tag(), "Untagged");
    EXPECT_FALSE(g.h.object("Right").get<Button>()->interactable);
    EXPECT_EQ(g.h.store().getInt(key::Counter), 1);
    g.takeLog();
    // The locked button would refuse a click, so the handler is called directly to show that the
    // cleared tag stops the answer by itself.
    g.h.engine().setSelected(&g.h.object("Right"));
    g.controller().call("TaskOnClick");
    EXPECT_EQ(g.takeLog(), std::vector<std::string>{"Untagged"});
    EXPECT_FALSE(g.h.store().hasKey(requireMode(scene::DoubleIt).scoreKey));
}

}  // namespace
}  // namespace nb

namespace nb {
namespace {

// A player's finger, through the engine's hit test: the answer cards take taps once the
// tutorial card is gone, on either path; the tutorial and the fail panel keep them off.
TEST(PlayerTaps, TheCardsAnswerAndThePanelsShieldThem) {
    for (Wiring path : {Wiring::Tap, Wiring::Button}) {
        SCOPED_TRACE(pathName(path));
        ModeGame g(path);
        // The tutorials are not dismissed here, unlike in the other tests, because the card has to
        // lie over the answers at first.
        g.start(scene::DoubleIt);
        // The tap goes to a point and not to a name, so whatever lies on top there receives it.
        // That is what lets a panel shield the cards beneath it.
        auto at = [&](const char* name) {
            const Vec3 p = g.h.object(name).position();
            return Vec2{p.x, p.y};
        };
        g.h.engine().pointerTap(at("Right"));
        g.h.frame();
        EXPECT_FALSE(g.h.store().hasKey("Score1")) << "the tutorial card covers the answers";

        g.h.engine().pointerTap(at("tutorialOkButton"));
        g.h.frame();
        // The button stores that the card has been seen; the answers become reachable once it has
        // faded.
        EXPECT_EQ(g.h.store().getInt("tutorial2X"), 1);
        g.h.run(1.4);  // past the fade
        g.h.engine().pointerTap(at("Right"));
        g.h.frame();
        const PlayMode& m = modeOf(scene::DoubleIt);
        const int points = path == Wiring::Tap ? m.tap.points : m.button.points;
        EXPECT_EQ(g.h.store().getInt("Score1"), points);

        // Time for the next question to come up, since the one just answered takes no second
        // answer.
        g.h.run(0.6);
        // Three lost lives before the answer open the fail panel on both paths; with two, the
        // button path would go on to another question.
        g.h.store().setInt(key::Counter, 3);
        g.h.engine().pointerTap(at("Wrong"));
        g.h.run(0.35);
        ASSERT_TRUE(g.h.object("Failedpanel").activeSelf());
        // Read here and not written as a number, because it differs by path: the wrong tap has
        // raised it to 4, while the button path leaves it at 3.
        const auto counter = g.h.store().getInt(key::Counter);
        g.h.engine().pointerTap(at("Wrong"));
        g.h.frame();
        EXPECT_EQ(g.h.store().getInt(key::Counter), counter) << "the fail panel covers the answers";
        // The panel's own button does get the tap, and the retry erases the count for the new run.
        g.h.engine().pointerTap(at("onretry"));
        g.h.frame();
        EXPECT_FALSE(g.h.store().hasKey(key::Counter));
    }
}

}  // namespace
}  // namespace nb
