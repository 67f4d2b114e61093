// Keyboard play in the browser: the page's keys reach the shared key map through WebGame.
#include <gtest/gtest.h>

#include "tests/web/web_fixture.h"

namespace nb::web {
namespace {

using backend::focusables;
using test::Game;

TEST(KeyboardAnswers, PickTheSlotByItsPlaceNotByItsName) {
    // "Wrong" sits in the left slot of the quiz scene.
    struct Case {
        Key key;
        const char* call;
    };
    for (const Case c : {Case{Key::Left, "wrong"}, Case{Key::One, "wrong"}, Case{Key::Right, "right"},
                         Case{Key::Two, "right"}}) {
        Game g("Quiz", test::testScenes());
        EXPECT_TRUE(g.key(c.key));
        EXPECT_EQ(g.probe().calls, std::vector<std::string>{c.call});
        EXPECT_FALSE(g.game->keyboard().visible());  // answering shows no ring
    }
}

TEST(KeyboardAnswers, FollowTheLabelsWhenTheSlotsSwap) {
    Game g("Quiz", test::testScenes());
    g.game->engine().find("Right")->setPosition({180, 800, 0});
    g.game->engine().find("Wrong")->setPosition({540, 800, 0});
    g.key(Key::Left);
    g.key(Key::Two);
    EXPECT_EQ(g.probe().calls, (std::vector<std::string>{"right", "wrong"}));
}

TEST(KeyboardAnswers, NothingToAnswerWhenATargetIsOffOrGone) {
    Game g("Quiz", test::testScenes());
    g.game->engine().find("Right")->get<TapTarget>()->enabled = false;
    EXPECT_FALSE(g.key(Key::Two));
    g.game->engine().find("Wrong")->setActive(false);
    EXPECT_FALSE(g.key(Key::One));
    EXPECT_TRUE(g.probe().calls.empty());
}

TEST(KeyboardFocus, TabWalksReachableButtonsInReadingOrder) {
    Game g("Quiz", test::testScenes());
    KeyboardPlay& kb = g.game->keyboard();
    ASSERT_EQ(focusables(g.game->engine()).size(), 3u);
    // The first key only shows the ring where the focus is.
    EXPECT_TRUE(g.key(Key::Tab));
    EXPECT_EQ(kb.focused(), "A");
    EXPECT_TRUE(kb.visible());
    g.key(Key::Tab);
    EXPECT_EQ(kb.focused(), "B");  // same row as A though 5 units lower
    g.key(Key::Tab);
    EXPECT_EQ(kb.focused(), "C");
    g.key(Key::Tab);
    EXPECT_EQ(kb.focused(), "A");
    g.key(Key::BackTab);
    EXPECT_EQ(kb.focused(), "C");
    g.key(Key::Enter);
    EXPECT_EQ(g.probe().calls, std::vector<std::string>{"c"});
}

TEST(KeyboardFocus, ACoveredButtonCannotBeFocusedOrPressed) {
    Game g("Quiz", test::testScenes());
    g.key(Key::Tab);
    g.key(Key::BackTab);
    ASSERT_EQ(g.game->keyboard().focused(), "C");
    g.game->engine().find("Cover")->setActive(true);
    g.frames(1);
    EXPECT_FALSE(g.game->keyboard().focused().has_value());
    g.key(Key::Space);  // shows the ring again, on a button that can be reached
    g.key(Key::Space);
    EXPECT_EQ(g.probe().calls, std::vector<std::string>{"a"});
}

TEST(KeyboardFocus, ArrowsGoToTheNearestButtonThatWay) {
    Game g("Buttons", test::testScenes());
    KeyboardPlay& kb = g.game->keyboard();
    g.key(Key::Down);
    ASSERT_EQ(kb.focused(), "A");
    struct Step {
        Key key;
        const char* to;
    };
    // No answer pair in this scene, so Left and Right move the focus too.
    for (const Step s : {Step{Key::Right, "B"}, Step{Key::Down, "C"}, Step{Key::Down, "C"},
                         Step{Key::Up, "A"}, Step{Key::Left, "A"}, Step{Key::Right, "B"}}) {
        g.key(s.key);
        EXPECT_EQ(kb.focused(), s.to);
    }
}

TEST(KeyboardFocus, RingIsDrawnAroundTheFocusAndHidesOnPointerUse) {
    Game g("Buttons", test::testScenes());
    const std::size_t plain = g.game->presented().size();
    g.key(Key::Tab);
    ASSERT_GT(g.game->presented().size(), plain);
    // Every piece of the ring lies just outside button A (centre 180,300; 200 x 100).
    for (std::size_t i = plain; i < g.game->presented().size(); ++i) {
        const DrawCmd& d = g.game->presented()[i];
        EXPECT_GE(d.x, 180 - 100 - 13) << i;
        EXPECT_LE(d.x + d.w, 180 + 100 + 13) << i;
        EXPECT_GE(d.y, 300 - 50 - 13) << i;
        EXPECT_LE(d.y + d.h, 300 + 50 + 13) << i;
    }
    g.tapRef({700, 1200});  // nothing there
    EXPECT_EQ(g.game->presented().size(), plain);
}

TEST(KeyboardFocus, EscapeMeansNothingToTheGame) {
    Game g("Buttons", test::testScenes());
    EXPECT_FALSE(g.key(Key::Escape));
    EXPECT_TRUE(g.probe().calls.empty());
}

}  // namespace
}  // namespace nb::web
