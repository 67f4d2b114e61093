// The one key map every backend uses, on the real scenes: answers where there is an answer to
// give, focus moves where there is none, presses that a held key never repeats, the share
// sheet taking every key while it is open, and nothing for the game while a video covers it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "backends/common/key_map.h"
#include "harness/harness.h"
#include "tests/game_scenes.h"

namespace nb::backend {
namespace {

const SceneRegistry& scenes() { return testing::gameScenes(); }

// The game on the real scenes with the shared sheet and keys, as a backend holds them.
struct Rig {
    explicit Rig(const char* scene, bool tutorialDone = true, std::uint32_t seed = 1) {
        h.random().seed(seed);
        if (tutorialDone) h.store().setInt("tutorial", 1);
        h.load(scene);
        h.frame();
        h.log().take();
    }
    bool key(Key k, bool repeat = false, bool blocked = false) {
        const bool used = keys.key(h.engine(), {k, repeat}, blocked);
        h.frame();
        keys.refresh(h.engine());
        return used;
    }
    bool logged(const std::string& line) {
        auto l = h.log().take();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Which answer, "Right" or "Wrong", sits on the left now.
    std::string onTheLeft() {
        const float rx = referenceRect(h.engine(), *h.engine().find("Right")).center().x;
        const float wx = referenceRect(h.engine(), *h.engine().find("Wrong")).center().x;
        return rx < wx ? "Right" : "Wrong";
    }
    std::string onTheRight() { return onTheLeft() == "Right" ? "Wrong" : "Right"; }

    Harness h{scenes()};
    std::vector<std::string> copies;
    ShareSheet sheet{[this](const std::string& t) -> std::optional<bool> {
        copies.push_back(t);
        return true;
    }};
    KeyboardPlay keys{sheet};
};

TEST(KeyMap, AnswerKeysAnswerWithTheNumberOnTheirSide) {
    struct Case {
        Key key;
        bool left;
    };
    for (const Case c : {Case{Key::Left, true}, Case{Key::One, true}, Case{Key::Right, false}, Case{Key::Two, false}}) {
        SCOPED_TRACE(int(c.key));
        Rig r("Add");
        const std::string expected = c.left ? r.onTheLeft() : r.onTheRight();
        EXPECT_TRUE(r.key(c.key));
        EXPECT_TRUE(r.logged(expected + " clicked"));
        EXPECT_FALSE(r.keys.visible()) << "answering shows no ring";
    }
}

TEST(KeyMap, AHeldKeyNeitherAnswersNorWandersOffTheAnswers) {
    for (Key k : {Key::Left, Key::Right, Key::One, Key::Two}) {
        SCOPED_TRACE(int(k));
        Rig r("Add");
        r.key(k, true);
        const auto log = r.h.log().take();
        EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                                 [](const std::string& l) { return l == "Right clicked" || l == "Wrong clicked"; }));
        EXPECT_FALSE(r.keys.visible());
    }
}

TEST(KeyMap, LeftAndRightMoveTheFocusWhereThereIsNoAnswerToGive) {
    // The menu has no answers; on a first question the tutorial card covers them.
    struct Case {
        const char* scene;
        bool tutorialDone;
        const char* firstFocus;
    };
    for (const Case c : {Case{"MainMenu", true, "onPractice"}, Case{"Add", false, "tutorialOkButton"}}) {
        SCOPED_TRACE(c.scene);
        Rig r(c.scene, c.tutorialDone);
        EXPECT_TRUE(r.key(Key::Right));
        ASSERT_TRUE(r.keys.visible());
        EXPECT_EQ(*r.keys.focused(), c.firstFocus);
        EXPECT_FALSE(r.logged("Right clicked"));
        EXPECT_FALSE(r.logged("Wrong clicked"));
    }
    // The card dismissed by keyboard, the same key answers.
    Rig r("Add", false);
    r.key(Key::Left);
    r.key(Key::Enter);
    const std::string left = r.onTheLeft();
    r.key(Key::Left);
    EXPECT_TRUE(r.logged(left + " clicked"));
}

TEST(KeyMap, EnterPressesTheFocusedButtonOnceHoweverLongItIsHeld) {
    Rig r("MainMenu");
    EXPECT_TRUE(r.key(Key::Tab)) << "the first move shows the ring";
    EXPECT_EQ(*r.keys.focused(), "onPractice");
    EXPECT_EQ(r.h.engine().sceneName(), "MainMenu");
    r.key(Key::Down);
    EXPECT_EQ(*r.keys.focused(), "onPlay");
    r.key(Key::Down);
    EXPECT_EQ(*r.keys.focused(), "onPlay2X");
    EXPECT_TRUE(r.key(Key::Space, true)) << "a held key is taken but presses nothing";
    EXPECT_EQ(r.h.engine().sceneName(), "MainMenu");
    r.key(Key::Space);
    EXPECT_EQ(r.h.engine().sceneName(), "DoubleIT");
}

TEST(KeyMap, TheFirstEnterOfAScreenDoesItsNaturalNextStep) {
    // Menu, tutorial, question: two presses of Enter, not four.
    Rig r("MainMenu", false);
    EXPECT_TRUE(r.key(Key::Enter));
    r.h.frame();
    ASSERT_EQ(r.h.engine().sceneName(), "Add") << "the menu's first mode";
    r.h.frame();
    ASSERT_TRUE(r.h.object("tutorialPanel").activeInHierarchy());
    EXPECT_TRUE(r.key(Key::Enter));
    EXPECT_FALSE(r.h.object("tutorialPanel").activeInHierarchy()) << "the tutorial's GOT IT";
    EXPECT_EQ(r.h.store().getInt("tutorial"), 1);
}

TEST(KeyMap, AScreenWithoutANaturalStepShowsTheRingFirst) {
    // A question names no button for Enter: a first Enter must not answer blindly.
    Rig r("Add");
    r.h.run(1.5);
    EXPECT_TRUE(r.key(Key::Enter));
    EXPECT_TRUE(r.keys.visible());
    EXPECT_FALSE(r.h.store().hasKey("Score"));
    EXPECT_FALSE(r.h.store().hasKey("Counter"));
}

TEST(KeyMap, AFocusOnAnAnswerDoesNotCarryToTheNextQuestion) {
    // The answer objects are named for being right: a focus kept on "Right" across the reload
    // would answer the next question right by Enter alone.
    Rig r("Add");
    r.h.run(1.5);
    r.key(Key::Tab);
    while (*r.keys.focused() != "Right") r.key(Key::Tab);
    EXPECT_TRUE(r.key(Key::Enter));
    r.h.run(0.5);
    ASSERT_EQ(r.h.store().getInt("Score"), 1);
    r.h.run(1.5);  // the next question, faded in
    r.keys.refresh(r.h.engine());
    EXPECT_NE(r.keys.focused().value_or(""), "Right");
    r.key(Key::Enter);
    r.h.run(0.5);
    EXPECT_EQ(r.h.store().getInt("Score"), 1) << "the next answer is not given away";
}

TEST(KeyMap, TheOpenSheetTakesEveryKey) {
    Rig r("MainMenu");
    r.keys.key(r.h.engine(), {Key::Tab}, false);
    r.sheet.open(ShareRequest{"Share Via", "Play", "", "https://x.org"}, r.keys.keyboardInUse());
    ASSERT_TRUE(r.sheet.ringShown()) << "opened from a key: the ring is on the copy button";
    const std::string before = r.h.engine().sceneName();
    for (Key k : {Key::One, Key::Two}) EXPECT_TRUE(r.key(k));
    EXPECT_TRUE(r.key(Key::Enter, true)) << "held: no copy";
    EXPECT_TRUE(r.copies.empty());
    EXPECT_TRUE(r.key(Key::Enter));
    EXPECT_EQ(r.copies, std::vector<std::string>{"Play\nhttps://x.org"});
    for (Key k : {Key::Tab, Key::BackTab, Key::Down}) {
        const ShareSheet::Control was = r.sheet.focus();
        EXPECT_TRUE(r.key(k));
        EXPECT_NE(r.sheet.focus(), was);
    }
    EXPECT_EQ(r.h.engine().sceneName(), before) << "the game behind took nothing";
    EXPECT_EQ(r.keys.focused(), std::optional<std::string>("onPractice")) << "nor did its focus move";
    DrawList ring;
    r.keys.appendRing(r.h.engine(), ring);
    EXPECT_TRUE(ring.empty()) << "the game's ring is not drawn under the sheet";
    EXPECT_TRUE(r.key(Key::Escape));
    EXPECT_FALSE(r.sheet.isOpen());
}

TEST(KeyMap, EscapeOnTheMenuIsNothingAndWhileAVideoCoversTheGameTheBackends) {
    Rig r("MainMenu");
    EXPECT_FALSE(r.key(Key::Escape)) << "nothing to pause";
    EXPECT_FALSE(r.key(Key::Escape, false, true));
}

TEST(KeyMap, PAndEscapePauseOnceHoweverLongHeldButNotUnderTheSheetOrAVideo) {
    Rig r("Add");
    r.h.run(1.4);  // past the fade
    auto paused = [&] { return r.h.find("pausePanel")->activeInHierarchy(); };
    ASSERT_FALSE(paused());
    EXPECT_TRUE(r.key(Key::Pause, false, true)) << "swallowed while a video covers the game";
    EXPECT_FALSE(paused());
    EXPECT_TRUE(r.key(Key::Pause));
    EXPECT_TRUE(paused());
    r.key(Key::Pause, true);
    r.key(Key::Escape, true);
    EXPECT_TRUE(paused()) << "a held key does not resume";
    EXPECT_TRUE(r.key(Key::Escape));
    EXPECT_FALSE(paused());

    r.sheet.open(ShareRequest{"Share Via", "Play", "", "https://x.org"});
    EXPECT_TRUE(r.key(Key::Pause));
    EXPECT_FALSE(paused()) << "the sheet took it";
    EXPECT_TRUE(r.key(Key::Escape));
    EXPECT_FALSE(r.sheet.isOpen());
    EXPECT_FALSE(paused()) << "Escape closed the sheet only";
}

TEST(KeyMap, WhileAVideoCoversTheGameItsKeysAreSwallowed) {
    Rig r("Add");
    for (Key k : {Key::Left, Key::Right, Key::One, Key::Two, Key::Tab, Key::Up, Key::Enter}) {
        SCOPED_TRACE(int(k));
        EXPECT_TRUE(r.key(k, false, true));
    }
    EXPECT_FALSE(r.keys.visible());
    const auto log = r.h.log().take();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                             [](const std::string& l) { return l == "Right clicked" || l == "Wrong clicked"; }));
}

TEST(KeyMap, AFocusOnAReloadedSceneStaysOnItsButton) {
    // The next question reloads the scene: a keyboard player keeps their place.
    Rig r("MainMenu");
    r.key(Key::Tab);
    r.key(Key::Tab);
    ASSERT_EQ(*r.keys.focused(), "onDaily");
    r.h.load("MainMenu");
    r.h.frame();
    r.keys.refresh(r.h.engine());
    ASSERT_TRUE(r.keys.focused());
    EXPECT_EQ(*r.keys.focused(), "onDaily");
    DrawList ring;
    r.keys.appendRing(r.h.engine(), ring);
    EXPECT_FALSE(ring.empty());
}

TEST(KeyMap, APointerEndsKeyboardUse) {
    Rig r("MainMenu");
    EXPECT_FALSE(r.keys.keyboardInUse());
    r.key(Key::Tab);
    EXPECT_TRUE(r.keys.keyboardInUse());
    EXPECT_TRUE(r.keys.visible());
    r.keys.hide();
    EXPECT_FALSE(r.keys.keyboardInUse());
    EXPECT_FALSE(r.keys.visible());
}

}  // namespace
}  // namespace nb::backend
