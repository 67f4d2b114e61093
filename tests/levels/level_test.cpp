// The level scene: which layout each stored level shows, the fifty questions themselves,
// answering right and wrong, and the reset handlers.
#include <cmath>
#include <cstdlib>
#include <set>

#include "game/extras/camera_resize.h"
#include "game/extras/score.h"
#include "tests/levels/level_rig.h"

namespace nb::test {
namespace {

constexpr int kLevels = GameManagerScript::kLevelCount;

// Each level gets a new rig, so no stored value or loaded scene carries over from the level
// before.
TEST(LevelScene, EveryStoredLevelShowsExactlyItsOwnLayout) {
    std::set<std::pair<float, float>> rightSpots;
    for (int n = 1; n <= kLevels; ++n) {
        LevelRig r;
        r.open(n);
        SCOPED_TRACE("stored level " + std::to_string(n));
        ASSERT_EQ(r.gm().Levels.size(), std::size_t(kLevels));
        for (int i = 0; i < kLevels; ++i)
            EXPECT_EQ(r.gm().Levels[std::size_t(i)], &r.h.object(levelName(i))) << "entry " << i;
        // Stored levels count from 1 and layouts from 0: stored level 1 shows Levels0, stored
        // level 50 shows Levels49.
        EXPECT_EQ(r.shownLevels(), std::vector<int>{n - 1});
        EXPECT_TRUE(r.active("Right"));
        EXPECT_TRUE(r.active("Wrong"));
        EXPECT_FALSE(r.active("completePanel"));
        EXPECT_FALSE(r.active("pastLast"));
        EXPECT_FALSE(r.active("beforeFirst"));

        // The buttons stand on this level's own answers.
        GameObject& level = r.h.object(levelName(n - 1));
        // The slots are found by name among the level's own children. Both must exist before their
        // positions are read, hence the assertion after the loop.
        const GameObject* rightSlot = nullptr;
        const GameObject* wrongSlot = nullptr;
        for (GameObject* c : level.children()) {
            if (c->name() == "rightSlot") rightSlot = c;
            if (c->name() == "wrongSlot") wrongSlot = c;
        }
        ASSERT_TRUE(rightSlot && wrongSlot);
        EXPECT_EQ(r.h.object("Right").position(), rightSlot->position());
        EXPECT_EQ(r.h.object("Wrong").position(), wrongSlot->position());
        // Collects the distinct places of the right answer over all levels; one place for all
        // fifty would leave the set with a single entry.
        rightSpots.insert({rightSlot->position().x, rightSlot->position().y});
        EXPECT_FALSE(rightSlot->position() == wrongSlot->position());
    }
    EXPECT_GE(rightSpots.size(), 2u) << "the right answer does not always stand on one side";
}

// Works in two passes. The first loads each level, solves its question from the visible dice and
// prompt, and keeps a row. The second compares rows with each other. A failed assertion in the
// first pass ends the test, so the second can index all fifty rows.
TEST(LevelScene, EveryLevelIsASolvableQuestionAndTheyGetHarder) {
    struct Row {
        Shown s;
        int right, wrong;
    };
    std::vector<Row> rows;
    std::set<std::string> prompts;
    int rightOnLeft = 0;
    for (int n = 1; n <= kLevels; ++n) {
        LevelRig r;
        r.open(n);
        SCOPED_TRACE("level " + std::to_string(n));
        const Shown s = shown(r, n - 1);
        ASSERT_GE(s.faces.size(), 2u);
        ASSERT_LE(s.faces.size(), 4u);
        for (int f : s.faces) EXPECT_TRUE(f >= 1 && f <= 6) << f;
        // Empty when the prompt is unknown or an average isn't whole, for example dice 2 and 3
        // under "Average?".
        const auto answer = solve(s.prompt, s.faces);
        ASSERT_TRUE(answer.has_value()) << "\"" << s.prompt << "\" cannot be answered";
        EXPECT_EQ(s.rightText, std::to_string(*answer));
        const int wrong = std::stoi(s.wrongText);
        EXPECT_NE(wrong, *answer);
        // The conversion to a number ignores trailing characters and leading zeros. Turning it
        // back into text catches these: "07" reads as 7 but doesn't equal "7".
        EXPECT_EQ(std::to_string(wrong), s.wrongText);
        // A positive answer gets a positive wrong one, a negative one a negative.
        EXPECT_EQ(wrong > 0, *answer > 0);
        prompts.insert(s.prompt);
        rightOnLeft += s.rightPos.x < s.wrongPos.x;
        rows.push_back({s, *answer, wrong});
    }
    EXPECT_EQ(prompts.size(), 6u) << "every mode's question comes up";
    // The right answer must be on the left in 15 to 35 of the 50 levels, so neither side can be
    // favoured heavily.
    EXPECT_GE(rightOnLeft, 15);
    EXPECT_LE(rightOnLeft, 35);

    // Harder over the fifty: the first levels are two-dice sums far apart, the last ones
    // four dice with the nearest wrong answer of their question.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rows[i].s.prompt, "Sum?") << i;
        EXPECT_EQ(rows[i].s.faces.size(), 2u) << i;
    }
    auto gap = [](const Row& row) { return std::abs(row.wrong - row.right); };
    // The step between neighbouring answers of a question. Doubled sums differ by at least 2 and
    // tripled ones by at least 3, so dividing the gap by this makes questions comparable: 20
    // against 24 under "Double the sum?" is a gap of 4, or 2 units.
    auto unit = [](const Row& row) {
        return row.s.prompt == "Double the sum?" ? 2 : row.s.prompt == "Triple the sum?" ? 3 : 1;
    };
    // Both totals cover ten levels, so they can be compared without taking averages.
    double early = 0, late = 0;
    for (int i = 0; i < 10; ++i) early += double(gap(rows[i])) / unit(rows[i]);
    for (int i = kLevels - 10; i < kLevels; ++i) late += double(gap(rows[i])) / unit(rows[i]);
    EXPECT_GT(early, 2 * late);
    std::set<std::string> lastPrompts;
    // Covers levels 45 to 50. A gap of exactly one unit is the closest a wrong answer can be, and
    // six different prompts in six levels means that each question comes up once.
    for (int i = kLevels - 6; i < kLevels; ++i) {
        EXPECT_EQ(rows[i].s.faces.size(), 4u) << i;
        EXPECT_EQ(gap(rows[i]), unit(rows[i])) << i;
        lastPrompts.insert(rows[i].s.prompt);
    }
    EXPECT_EQ(lastPrompts.size(), 6u);
}

TEST(LevelScene, NothingStoredShowsLevelOneAndMovesTheManagerByTheDraw) {
    for (int draw : {-1, 0, 1, 2}) {
        LevelRig r;
        // Queued before the scene opens, because the draw happens while level 1 is being shown.
        // The drawn number becomes the manager's x.
        r.h.random().queue(draw);
        r.open(std::nullopt);
        EXPECT_EQ(r.shownLevels(), std::vector<int>{0}) << draw;
        EXPECT_EQ(r.h.object("GameManagerScript").position(), (Vec3{float(draw), 0, 0})) << draw;
        EXPECT_FALSE(r.h.store().hasKey(key::Levels)) << "showing a level writes nothing";
    }
    // Only level 1 draws and moves.
    LevelRig r;
    // Nothing is queued here, and the draw count of 0 shows that the random source wasn't asked at
    // all.
    r.open(2);
    EXPECT_EQ(r.h.random().draws(), 0u);
    EXPECT_EQ(r.h.object("GameManagerScript").position(), (Vec3{0, 0, 0}));
}

// Anything below 1 gives the beforeFirst panel and anything above 50 the pastLast panel. The
// nearest values, 0 and 51, are tested along with distant ones.
TEST(LevelScene, StoredLevelsOutsideOneToFiftyShowNoLayoutButAPanel) {
    struct Case {
        int stored;
        const char* panel;
    };
    for (const Case c : {Case{0, "beforeFirst"}, Case{-1, "beforeFirst"}, Case{-40, "beforeFirst"},
                         Case{51, "pastLast"}, Case{52, "pastLast"}, Case{100000, "pastLast"}}) {
        LevelRig r;
        r.open(c.stored);
        SCOPED_TRACE(c.stored);
        EXPECT_TRUE(r.shownLevels().empty());
        EXPECT_FALSE(r.active("Right"));
        EXPECT_FALSE(r.active("Wrong"));
        EXPECT_TRUE(r.active(c.panel));
        EXPECT_FALSE(r.active(std::string(c.panel) == "pastLast" ? "beforeFirst" : "pastLast"));
        EXPECT_EQ(r.h.random().draws(), 0u);
        // Without a level the clock does not run: nothing happens however long one waits.
        r.h.run(30, 0.1);
        EXPECT_EQ(r.h.engine().sceneName(), scene::GamePlay);
        EXPECT_FALSE(r.h.engine().pendingLoad().has_value());
        EXPECT_TRUE(r.h.events().lines().empty());
        // Showing a panel doesn't correct the stored value; it changes only when the player starts
        // again.
        EXPECT_EQ(r.h.store().getInt(key::Levels), c.stored);
        EXPECT_FALSE(r.active("completePanel"));

        // Start again: back at level 1.
        r.h.engine().click(std::string(c.panel) == "pastLast" ? "Prefs2" : "Prefs3");
        r.h.frame();
        EXPECT_EQ(r.h.store().getInt(key::Levels), 1);
        // The frame of the click ends with the reload; these two show the new scene, as in `open`.
        r.h.frame();
        r.h.frame();
        EXPECT_EQ(r.shownLevels(), std::vector<int>{0});
    }
}

// A missing value counts as level 1, so the next is 2. From 50 the stored value goes on to 51,
// which has no layout and brings up the pastLast panel.
TEST(LevelScene, ARightAnswerStoresTheNextLevelAndReloads) {
    struct Case {
        std::optional<int> stored;
        int after;
    };
    for (const Case c : {Case{std::nullopt, 2}, Case{1, 2}, Case{7, 8}, Case{49, 50}, Case{50, 51}}) {
        LevelRig r;
        r.open(c.stored);
        // Empties the log, so the comparison below sees only lines written after the click.
        r.h.log().take();
        r.h.engine().click("Right");
        r.h.frame();
        SCOPED_TRACE(c.after);
        EXPECT_EQ(r.h.store().getInt(key::Levels), c.after);
        // The order matters: the tapped answer's tag is logged first, then the new level.
        EXPECT_EQ(r.h.log().take(), (std::vector<std::string>{"Right", std::to_string(c.after)}));
        // The load took effect at the end of that frame.
        EXPECT_EQ(r.h.engine().sceneName(), scene::GamePlay);
        r.h.frame();
        r.h.frame();
        if (c.after <= kLevels) {
            EXPECT_EQ(r.shownLevels(), std::vector<int>{c.after - 1});
        } else {
            EXPECT_TRUE(r.shownLevels().empty());
            EXPECT_TRUE(r.active("pastLast"));
        }
        EXPECT_EQ(r.events("shake"), 0);
    }
}

// A scene may bind Complete at any stored level; the addition holds at the 32-bit limits.
TEST(LevelScene, CompleteAtTheLimitsOfTheStoredLevel) {
    struct Case {
        std::int32_t stored;
        std::int32_t after;
    };
    // One below the maximum still goes up by one, while the maximum stays where it is instead of
    // wrapping to a negative level. Negative levels count up normally, so -1 gives 0 and isn't
    // moved to 1.
    for (const Case c : {Case{2147483646, 2147483647}, Case{2147483647, 2147483647},
                         Case{-2147483648, -2147483647}, Case{-1, 0}}) {
        LevelRig r;
        r.open(c.stored);
        r.h.log().take();
        // Called directly, since the answer buttons are hidden at levels outside 1 to 50. No tag
        // is logged this way, only the new level.
        r.gm().call("Complete");
        EXPECT_EQ(r.h.store().getInt(key::Levels), c.after) << c.stored;
        EXPECT_EQ(r.h.log().take(), std::vector<std::string>{std::to_string(c.after)});
        r.h.frame();
        EXPECT_EQ(r.h.engine().sceneName(), scene::GamePlay);
    }
}

// Follows one wrong answer through three stages: the lock in the same frame, the panel after half
// a second, and then a long wait in which nothing more may happen.
TEST(LevelScene, AWrongAnswerLocksAtOnceAndShowsThePanelHalfASecondLater) {
    LevelRig r;
    r.open(12);
    r.h.log().take();
    r.h.events().take();
    r.h.engine().click("Wrong");
    r.h.frame(0.1);
    EXPECT_EQ(r.h.log().take(), std::vector<std::string>{"Wrong"});
    // At this point the buttons are locked but still visible; they are hidden only when the panel
    // appears.
    EXPECT_FALSE(r.button("Right").interactable);
    EXPECT_FALSE(r.button("Wrong").interactable);
    EXPECT_FALSE(r.h.object("timeBar").activeSelf());
    EXPECT_EQ(r.h.events().lines(), std::vector<std::string>{"shake"});
    EXPECT_FALSE(r.active("completePanel"));

    // Locked means locked: further clicks are not heard.
    r.h.engine().click("Right");
    r.h.frame(0.1);
    EXPECT_TRUE(r.h.log().take().empty());

    r.h.run(0.39, 0.01);  // 0.49 s after the frame of the answer
    EXPECT_FALSE(r.active("completePanel"));
    EXPECT_TRUE(r.active("Right"));
    // Brings the time to about 0.51 s, just past the half second, so the two checks enclose the
    // moment the panel opens.
    r.h.run(0.02, 0.01);
    EXPECT_TRUE(r.active("completePanel"));
    EXPECT_FALSE(r.h.object("Right").activeSelf());
    EXPECT_FALSE(r.h.object("Wrong").activeSelf());
    EXPECT_EQ(r.h.store().getInt(key::Levels), 12);
    EXPECT_FALSE(r.h.engine().pendingLoad().has_value());

    // Nothing leaves this state by itself: the clock stopped with its hidden bar (it is not
    // destroyed), so no time-out comes later behind the panel.
    r.h.run(20, 0.1);
    EXPECT_EQ(r.h.engine().sceneName(), scene::GamePlay);
    EXPECT_FALSE(r.h.engine().pendingLoad().has_value());
    EXPECT_EQ(r.h.events().lines(), std::vector<std::string>{"shake"});
    // The timer component is removed on a time-out, so finding it here shows that none took place
    // during the 20 seconds.
    ASSERT_NE(r.h.find("timerScript")->get<QuestionTimer>(), nullptr);
    EXPECT_TRUE(r.h.find("timerScript")->get<QuestionTimer>()->isOverBar());

    // Retry replays the same level.
    r.h.engine().click("Onretry");
    r.h.frame();
    r.h.frame();
    r.h.frame();
    // Stored level 12 is layout 11. The reloaded scene also has its buttons unlocked again.
    EXPECT_EQ(r.shownLevels(), std::vector<int>{11});
    EXPECT_TRUE(r.button("Wrong").interactable);
}

TEST(LevelScene, APlayersTapOnACardAnswers) {
    for (const char* card : {"Right", "Wrong"}) {
        LevelRig r;
        r.open(9);
        r.h.log().take();
        const Vec3 at = r.h.object(card).position();
        // Taps a point on the screen instead of clicking an object by name, so the card must
        // really be what lies under the finger.
        r.h.engine().pointerTap({at.x + 100, at.y - 60});  // off centre, still on the card
        r.h.frame();
        // Only the first line is compared, because a right answer logs the new level after its
        // tag.
        EXPECT_EQ(r.h.log().lines().front(), card);
        EXPECT_EQ(r.h.store().getInt(key::Levels), std::string(card) == "Right" ? 10 : 9);
    }
}

// The answer is judged by the object's tag, not its name: the Right button with another tag
// neither advances the level nor counts as wrong.
TEST(LevelScene, ATapOnAnUntaggedAnswerOnlyLogsItsTag) {
    for (const char* tag : {"Untagged", "Player"}) {
        LevelRig r;
        r.open(5);
        r.h.log().take();
        r.h.events().take();
        r.h.object("Right").setTag(tag);
        r.h.engine().click("Right");
        // One second is longer than the half second before the panel of a wrong answer, so a
        // delayed reaction would show up here.
        r.h.run(1);
        EXPECT_EQ(r.h.log().take(), std::vector<std::string>{tag});
        EXPECT_TRUE(r.h.events().lines().empty());
        EXPECT_EQ(r.h.store().getInt(key::Levels), 5);
        EXPECT_FALSE(r.h.engine().pendingLoad().has_value());
        EXPECT_TRUE(r.button("Wrong").interactable);
        EXPECT_FALSE(r.active("completePanel"));
    }
}

TEST(LevelScene, PrefsSetsTheLevelBackToOne) {
    LevelRig r;
    r.open(30);
    ASSERT_TRUE(r.gm().call("Prefs"));
    EXPECT_EQ(r.h.store().getInt(key::Levels), 1);
    EXPECT_FALSE(r.h.engine().pendingLoad().has_value()) << "the handler alone loads nothing";
    // The layout is chosen when the scene loads, so level 30 stays on screen although the store
    // already says 1.
    EXPECT_EQ(r.shownLevels(), std::vector<int>{29});

    // The scene's button (on the card the top bar's asks with) also goes straight to level 1.
    r.h.store().setInt(key::Levels, 30);
    r.h.engine().click("restartAsk");
    r.h.frame();
    r.h.engine().click("Prefs");
    r.h.frame();
    EXPECT_EQ(r.h.store().getInt(key::Levels), 1);
    r.h.frame();
    r.h.frame();
    EXPECT_EQ(r.shownLevels(), std::vector<int>{0});
}

TEST(LevelScene, ResetallvaluesClearsEveryKeyOfEveryMode) {
    LevelRig r;
    // The two keys shared by all modes are listed by hand and the rest come from the mode table,
    // so a new mode's keys are covered without changing this test. Empty names are skipped, as a
    // mode may lack a key.
    std::vector<std::string> keys{std::string(key::Counter), std::string(key::Levels)};
    for (const auto& m : kPlayModes)
        for (std::string_view k : {m.scoreKey, m.bestKey, m.tutorialKey})
            if (!k.empty()) keys.emplace_back(k);
    // Each key gets a value, so a key that the reset misses is still present afterwards. Levels is
    // then overwritten with 9 to give a layout that can be checked, Levels8.
    int v = 3;
    for (const auto& k : keys) r.h.store().setInt(k, v++);
    r.h.store().setInt(key::Levels, 9);
    // Passing no level leaves the store as it is, so the scene opens at the 9 set above.
    r.open(std::nullopt);
    ASSERT_EQ(r.shownLevels(), std::vector<int>{8});

    r.h.engine().click("resetAsk");  // the erase button is on the card this opens
    r.h.frame();
    r.h.engine().click("Resetallvalues");
    r.h.frame();
    for (const auto& k : keys) EXPECT_FALSE(r.h.store().hasKey(k)) << k;
    // With the level erased the scene falls back to level 1, which makes one draw; this answers
    // it.
    r.h.random().queue(0);
    r.h.frame();
    r.h.frame();
    EXPECT_EQ(r.shownLevels(), std::vector<int>{0});

    // And the menu shows nothing but zeros.
    r.h.engine().click("onHome");
    r.h.frame();
    r.h.frame();
    // Must hold before the labels are read, because they belong to the menu scene.
    ASSERT_EQ(r.h.engine().sceneName(), scene::MainMenu);
    for (const auto& m : kPlayModes)
        if (!m.menuLabel.empty()) {
            EXPECT_EQ(r.h.text(m.menuLabel), "0") << m.menuLabel;
        }
}

TEST(LevelScene, HomeButtonsLoadTheMenu) {
    for (const char* button : {"onHome", "onHome2", "onHome3", "onHome4"}) {
        LevelRig r;
        r.open(3);
        // Panels hide their buttons; show them as the game would.
        for (const char* panel : {"completePanel", "pastLast", "beforeFirst"})
            r.h.object(panel).setActive(true);
        // The same steps serve all four buttons, because all three panels were opened above
        // whichever one holds the button.
        r.h.engine().click(button);
        r.h.frame();
        EXPECT_EQ(r.h.engine().sceneName(), scene::MainMenu) << button;
        EXPECT_EQ(r.h.store().getInt(key::Levels), 3) << button;
    }
}

TEST(LevelScene, CarriesTheWidthProbeAndTheEmptyBehaviour) {
    LevelRig r;
    // Loads the scene directly and runs a single frame, since no level needs to be shown for these
    // checks.
    r.h.load(scene::GamePlay);
    r.h.frame();
    EXPECT_NE(r.h.object("CameraResize").get<CameraResize>(), nullptr);
    EXPECT_NE(r.h.object("Score").get<Score>(), nullptr);
    const auto log = r.h.log().lines();
    // Whole lines are compared, so this needs exactly one line with this text and nothing around
    // it.
    EXPECT_EQ(r.count(log, "0.31640625"), 1);
}

}  // namespace
}  // namespace nb::test
