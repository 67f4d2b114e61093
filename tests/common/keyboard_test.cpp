// Keyboard play on the real scenes: the answer keys answer with the number on that side, the
// focus ring walks the buttons a player could press, and pressing goes the way a click goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "backends/common/keyboard.h"
#include "harness/harness.h"
#include "tests/game_scenes.h"
#include "tests/print.h"

namespace nb::backend {
namespace {

const SceneRegistry& scenes() { return testing::gameScenes(); }

// Reduces the focusable buttons to their names but keeps their order, so one comparison checks
// both which buttons can take the focus and the order Tab visits them.
std::vector<std::string> names(const std::vector<Focusable>& f) {
    std::vector<std::string> out;
    for (auto& x : f) out.push_back(x.name);
    return out;
}

// GoogleTest builds this fixture anew for each test, so every test starts on a fresh menu with a
// navigator that has no focus yet. The frame runs before any test asks what can be focused.
struct Menu : ::testing::Test {
    Menu() : h(scenes()) {
        h.load("MainMenu");
        h.frame();
    }
    Harness h;
    FocusNavigator nav;
};

TEST_F(Menu, FocusWalksTheButtonsInReadingOrder) {
    // The row of practice, daily and stats, the mode cards, the second sum scene's card, the row
    // of links, and the corner's speaker.
    const std::vector<std::string> expected{"onPractice",    "onDaily",          "onStats",
                                            "onPlay",        "onPlay2X",         "onPlay3X",
                                            "onPlayInverse", "onPlayNextNumber", "onPlayAvarage",
                                            "OpenScene2",    "OpenScene",        "OnAndroidTextSharingClick",
                                            "onOptions",     "soundButton"};
    EXPECT_EQ(names(focusables(h.engine())), expected);
    EXPECT_FALSE(nav.visible());
    nav.move(h.engine(), Move::Next);  // the first key only shows where the focus is
    ASSERT_TRUE(nav.visible());
    EXPECT_EQ(*nav.focused(), "onPractice");
    // Starts at 1 because the move that showed the ring already landed on the first name. With 14
    // names, 13 more moves end on "soundButton", and the next one has to wrap.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        nav.move(h.engine(), Move::Next);
        EXPECT_EQ(*nav.focused(), expected[i]);
    }
    nav.move(h.engine(), Move::Next);
    EXPECT_EQ(*nav.focused(), "onPractice") << "Tab wraps around";
    nav.move(h.engine(), Move::Previous);
    EXPECT_EQ(*nav.focused(), "soundButton");
}

TEST_F(Menu, ArrowsGoToTheNearestButtonThatWay) {
    nav.move(h.engine(), Move::Down);
    struct Step {
        Move move;
        const char* to;
    };
    // Each step starts where the one before it ended, so the order matters and a step can't be
    // moved or dropped alone. A name that repeats the previous one means no button lies that way:
    // the focus stays put, where Tab would wrap. The way back need not retrace the way out: Up
    // from "onDaily" gives "soundButton", but Down from there gives "onStats".
    const Step steps[] = {
        {Move::Down, "onPlay"},      {Move::Up, "onDaily"},        {Move::Up, "soundButton"},
        {Move::Up, "soundButton"},   {Move::Down, "onStats"},      {Move::Right, "onStats"},
        {Move::Left, "onDaily"},     {Move::Left, "onPractice"},   {Move::Left, "onPractice"},
        {Move::Down, "onPlay"},      {Move::Down, "onPlay2X"},
        {Move::Down, "onPlay3X"},    {Move::Down, "onPlayInverse"},
        {Move::Down, "onPlayNextNumber"},
        {Move::Down, "onPlayAvarage"}, {Move::Down, "OpenScene2"},  {Move::Down, "OnAndroidTextSharingClick"},
        {Move::Left, "OpenScene"},   {Move::Left, "OpenScene"},    {Move::Right, "OnAndroidTextSharingClick"},
        {Move::Right, "onOptions"},  {Move::Up, "OpenScene2"},     {Move::Up, "onPlayAvarage"},
    };
    // The first Down only showed the ring on "onPractice".
    EXPECT_EQ(*nav.focused(), "onPractice");
    // Taken by reference because the failure message gets the step's index by subtracting the
    // array's start from its address; a copy would not lie inside the array.
    for (const Step& s : steps) {
        nav.move(h.engine(), s.move);
        EXPECT_EQ(*nav.focused(), s.to) << "step " << (&s - steps);
    }
}

TEST_F(Menu, PressingClicksTheFocusedButtonAndANewSceneForgetsTheFocus) {
    nav.move(h.engine(), Move::Next);  // a move with no ring shows the ring first
    EXPECT_EQ(*nav.focused(), "onPractice");
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
    nav.move(h.engine(), Move::Down);
    EXPECT_EQ(*nav.focused(), "onPlay");
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
    // From "onPlay" this goes to "onPlay2X", whose click opens "DoubleIT".
    nav.move(h.engine(), Move::Down);
    EXPECT_TRUE(nav.press(h.engine()));
    h.frame();
    EXPECT_EQ(h.engine().sceneName(), "DoubleIT");
    // The navigator learns of the scene change here. The old focus is dropped, so the next press
    // can't land on a button the player never chose in the new scene.
    nav.refresh(h.engine());
    EXPECT_FALSE(nav.focused());
}

TEST_F(Menu, TheRingIsDrawnAroundTheFocusedButton) {
    // Until a move has shown the ring, append must leave the list as it was.
    DrawList none;
    nav.append(h.engine(), none);
    EXPECT_TRUE(none.empty());
    nav.move(h.engine(), Move::Next);
    DrawList ring;
    nav.append(h.engine(), ring);
    ASSERT_FALSE(ring.empty());
    const RefRect b = referenceRect(h.engine(), *h.engine().find("onPractice"));
    // Each piece of the ring is checked by itself, in the same reference units as the button's
    // rectangle. The 2 units of slack let a piece overlap the button's edge slightly.
    for (const DrawCmd& c : ring) {
        // Around the button, outside it: nothing of the ring lies on the button's face.
        const bool inside = c.x > b.x + 2 && c.x + c.w < b.x + b.w - 2 && c.y > b.y + 2 && c.y + c.h < b.y + b.h - 2;
        EXPECT_FALSE(inside);
        // Sideways the ring may reach at most 20 units past the button: for one at x 50 and 100
        // wide, pieces must lie between 30 and 170.
        EXPECT_GE(c.x, b.x - 20);
        EXPECT_LE(c.x + c.w, b.x + b.w + 20);
    }
}

// ---------------------------------------------------------------------------------------------

struct Question : ::testing::TestWithParam<Wiring> {
    // A question of the sum scene, on a fresh game seeded for its dice.
    std::unique_ptr<Harness> start(bool tutorialDone, std::uint32_t seed = 1) {
        // The wiring comes from the test parameter, so each test of this suite runs once with Tap
        // and once with Button.
        HarnessOptions o;
        o.scene.wiring = GetParam();
        auto h = std::make_unique<Harness>(scenes(), o);
        // Seed and tutorial flag are set before the load, so the scene already finds both when it
        // starts.
        h->random().seed(seed);
        if (tutorialDone) h->store().setInt("tutorial", 1);
        h->load("Add");
        h->frame();
        // The result is dropped on purpose: lines logged while the scene started must not count as
        // answers to a key.
        h->log().take();
        return h;
    }
    // Which answer, "Right" or "Wrong", sits on that side now.
    static std::string onSide(Harness& h, Side side) {
        // The sides change with the seed, so they are read from where the two objects stand, not
        // from their names.
        const float rx = referenceRect(h.engine(), *h.engine().find("Right")).center().x;
        const float wx = referenceRect(h.engine(), *h.engine().find("Wrong")).center().x;
        // Compares two yes/no values. With "Right" at x 500 and "Wrong" at 200, rx < wx is false:
        // asking for the left gives true == false, so "Wrong", and asking for the right gives
        // false == false, so "Right".
        return (side == Side::Left) == (rx < wx) ? "Right" : "Wrong";
    }
    static bool logged(Harness& h, const std::string& line) {
        auto l = h.log().take();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

TEST_P(Question, EachAnswerKeyAnswersWithTheNumberOnItsSide) {
    std::set<std::string> seen;
    for (Side side : {Side::Left, Side::Right}) {
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            auto h = start(true, seed);
            ASSERT_TRUE(hasAnswers(h->engine()));
            // Read before the key is sent, since answering moves the game on and the positions may
            // no longer be those of this question.
            const std::string expected = onSide(*h, side);
            seen.insert(expected + (side == Side::Left ? " left" : " right"));
            ASSERT_TRUE(answer(h->engine(), side));
            h->frame();
            EXPECT_TRUE(logged(*h, expected + " clicked")) << expected << ", seed " << seed;
        }
    }
    // The four possible entries are "Right left", "Wrong left", "Right right" and "Wrong right".
    // Without this check the test could pass with the right answer on the same side for every
    // seed.
    EXPECT_EQ(seen.size(), 4u) << "the seeds put the right answer on both sides";
}

TEST_P(Question, AnswerKeysDoNothingWhileTheTutorialCardCoversTheAnswers) {
    auto h = start(false);
    // The card leaves its own button as the only one that can take the focus, so the first move
    // below is sure to land on it.
    EXPECT_EQ(names(focusables(h->engine())), std::vector<std::string>{"tutorialOkButton"});
    EXPECT_FALSE(answer(h->engine(), Side::Left));
    EXPECT_FALSE(answer(h->engine(), Side::Right));
    h->frame();
    EXPECT_FALSE(logged(*h, "Right clicked"));
    EXPECT_FALSE(logged(*h, "Wrong clicked"));
    // Dismissing the card by keyboard opens the question to the answer keys.
    FocusNavigator nav;
    nav.move(h->engine(), Move::Next);
    EXPECT_TRUE(nav.press(h->engine()));
    h->frame();
    EXPECT_TRUE(answer(h->engine(), Side::Left));
}

// The last argument names the runs Tap and Button in the test output, in place of GoogleTest's
// plain index.
INSTANTIATE_TEST_SUITE_P(BothWirings, Question, ::testing::Values(Wiring::Tap, Wiring::Button),
                         [](const auto& i) { return i.param == Wiring::Tap ? "Tap" : "Button"; });

TEST(Answers, AMenuHasNone) {
    Harness h(scenes());
    h.load("MainMenu");
    h.frame();
    EXPECT_FALSE(hasAnswers(h.engine()));
    EXPECT_FALSE(answer(h.engine(), Side::Left));
}

// The pause keys on the real scenes: what P and Escape do, and where they do nothing.
TEST(PauseKeys, POpensAndClosesThePauseCardWhereItsButtonCouldBePressed) {
    Harness h(scenes());
    h.load("Add");  // the tutorial card is up: the pause button lies under it
    h.frame();
    EXPECT_FALSE(togglePause(h.engine()));
    EXPECT_FALSE(escape(h.engine()));
    h.frame();
    EXPECT_FALSE(h.find("pausePanel")->activeInHierarchy());

    // Storing the flag stands in for pressing the card's button: the question already on screen
    // goes on without a reload.
    h.store().setInt("tutorial", 1);
    h.frame();
    h.run(1.4);  // past the fade
    ASSERT_TRUE(togglePause(h.engine()));
    h.frame();
    EXPECT_TRUE(h.find("pausePanel")->activeInHierarchy());
    EXPECT_TRUE(h.engine().held());
    EXPECT_FALSE(answer(h.engine(), Side::Left)) << "the card covers the answers";
    // The same call closes the card again and releases the engine's hold; escape below must do the
    // same both ways.
    ASSERT_TRUE(togglePause(h.engine()));
    h.frame();
    EXPECT_FALSE(h.find("pausePanel")->activeInHierarchy());
    EXPECT_FALSE(h.engine().held());
    ASSERT_TRUE(escape(h.engine()));
    h.frame();
    EXPECT_TRUE(h.find("pausePanel")->activeInHierarchy());
    ASSERT_TRUE(escape(h.engine()));
    h.frame();
    EXPECT_FALSE(h.find("pausePanel")->activeInHierarchy());

    // With the fail panel up there is nothing to pause.
    h.store().setInt("Counter", 2);
    // Each wrong answer adds one to "Counter" and the third ends the run, so the 2 stored above
    // plus this one brings up the fail panel.
    h.engine().tap("Wrong");
    h.run(0.4);
    ASSERT_TRUE(h.find("Failedpanel")->activeInHierarchy());
    EXPECT_FALSE(togglePause(h.engine()));
    EXPECT_FALSE(escape(h.engine()));
}

TEST(PauseKeys, EscapeCancelsTheLevelScenesAskingCards) {
    Harness h(scenes());
    h.store().setInt("Levels", 4);
    h.store().setInt("highscore", 9);
    h.load("GamePlay");
    h.frame();
    h.frame();
    // Both cards are asked for in the same scene, so the second round also shows that the first
    // cancel gave back control.
    for (const char* ask : {"resetAsk", "restartAsk"}) {
        SCOPED_TRACE(ask);
        h.engine().click(ask);
        h.frame();
        ASSERT_TRUE(h.engine().held());
        ASSERT_TRUE(escape(h.engine()));
        h.frame();
        EXPECT_FALSE(h.find("resetConfirm")->activeInHierarchy());
        EXPECT_FALSE(h.find("restartConfirm")->activeInHierarchy());
        EXPECT_FALSE(h.engine().held());
        // Cancelling must leave the progress stored before the load as it was, 4 and 9, in both
        // rounds.
        EXPECT_EQ(h.store().getInt("Levels"), 4);
        EXPECT_EQ(h.store().getInt("highscore"), 9);
    }
    // With no asking card left to cancel, the same key falls through to pausing.
    EXPECT_TRUE(escape(h.engine())) << "and then Escape pauses";
    h.frame();
    EXPECT_TRUE(h.find("pausePanel")->activeInHierarchy());
}

TEST(PauseKeys, BackLeavesThroughThePauseCardsHome) {
    Harness h(scenes());
    h.store().setInt("tutorial", 1);
    h.store().setInt("Counter", 1);
    h.store().setInt("Score", 6);
    h.load("Add");
    h.frame();
    // One call is enough from a running question; the test never opens the pause card itself.
    ASSERT_TRUE(leaveToMenu(h.engine()));
    h.frame();
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
    EXPECT_EQ(h.store().getInt("Score"), 6) << "a run with lives left is kept";
    // One wrong answer is short of the three that end a run, so the count stays for the player's
    // return.
    EXPECT_EQ(h.store().getInt("Counter"), 1);
    EXPECT_FALSE(leaveToMenu(h.engine())) << "the menu has no way home of its own";
}

TEST(ContinueFocus, TheContinueButtonTakesTheFocusOnlyOnceItsVideoIsReady) {
    Harness h(scenes());
    h.store().setInt("tutorial", 1);
    h.store().setInt("Counter", 2);
    h.load("Add");
    h.frame();
    h.engine().tap("Wrong");
    h.run(0.4);
    ASSERT_TRUE(h.find("Failedpanel")->activeInHierarchy());
    // The fail panel is up, but the continue button is left out until its video is reported ready,
    // so a keyboard player can't land on it.
    EXPECT_EQ(names(focusables(h.engine())), (std::vector<std::string>{"onretry", "onHome"}));
    h.ads().notifyReady("Continue");
    h.frame();
    // Once ready it comes first in the order, ahead of retry and home.
    EXPECT_EQ(names(focusables(h.engine())), (std::vector<std::string>{"RewardedAdsButton", "onretry", "onHome"}));
}

}  // namespace
}  // namespace nb::backend
