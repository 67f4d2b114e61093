// Answers that answer back and a clock you can read: the marks on the answer cards at a right
// answer, a wrong one and a time-out, on both answer paths and in the level scene, and the time
// bar's warning in the last seconds. The game's own handling stays exactly as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "game/extras/answer_marks.h"
#include "game/extras/clock_warning.h"
#include "scenes/registry.h"
#include "scenes/style.h"
#include "tests/question/mode_harness.h"

namespace nb {
namespace {

using testing::ModeGame;

// Plays questions frame by frame and checks the marks on the answer cards and the warning on the
// time bar. For the marks, a snapshot of what is on screen is taken before and after the answer
// and compared field by field with the wanted one. For the clock, the bar's calm colour and size
// are read first and later frames are measured against them. Every run starts from a new game or
// harness, and player options are set before the scene starts.
void expectColour(Color c, Color want) {
    EXPECT_NEAR(c.r, want.r, 1e-5);
    EXPECT_NEAR(c.g, want.g, 1e-5);
    EXPECT_NEAR(c.b, want.b, 1e-5);
}

// Which card the player sees marked how.
struct Seen {
    // The two face flags say whether a card has taken its marked colour; the others say whether a
    // mark is showing. They are independent: after a wrong answer the right card gets its check
    // and ring but not the mint face, so rightBadge is true while rightFaceRight is false.
    bool rightFaceRight, wrongFaceWrong, rightBadge, wrongBadge, ring, timeUp;
    std::string points;  // the pill's text, "" when hidden
};

Seen seen(Harness& h, const char* rightCard, const char* wrongCard) {
    auto active = [&](const char* n) { return h.object(n).activeInHierarchy(); };
    // Exact comparison, so a card counts as marked only with the very colour of the style, not a
    // shade close to it.
    auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    Seen s{};
    s.rightFaceRight = same(h.object(rightCard).get<Image>()->color, style::kMint);
    s.wrongFaceWrong = same(h.object(wrongCard).get<Image>()->color, style::kCoral);
    s.rightBadge = active("rightBadge");
    s.wrongBadge = active("wrongBadge");
    s.ring = active("rightRing");
    s.timeUp = active("timeUp");
    // The text is read only while the pill shows, so words left in a hidden pill cannot pass for
    // points.
    s.points = active("points") ? h.text("pointsText") : "";
    // The symbols are checked here rather than in expectSeen, so every snapshot with a badge
    // showing also proves that it carries the right picture.
    if (s.rightBadge) {
        EXPECT_EQ(h.object("rightSymbol").get<Image>()->sprite, "check");
    }
    if (s.wrongBadge) {
        EXPECT_EQ(h.object("wrongSymbol").get<Image>()->sprite, "cross");
    }
    return s;
}

// Compares field by field so that a failure names the mark that differs.
void expectSeen(const Seen& got, const Seen& want) {
    EXPECT_EQ(got.rightFaceRight, want.rightFaceRight) << "right card's look";
    EXPECT_EQ(got.wrongFaceWrong, want.wrongFaceWrong) << "wrong card's look";
    EXPECT_EQ(got.rightBadge, want.rightBadge) << "check on the right card";
    EXPECT_EQ(got.wrongBadge, want.wrongBadge) << "cross on the wrong card";
    EXPECT_EQ(got.ring, want.ring) << "ring round the right card";
    EXPECT_EQ(got.timeUp, want.timeUp) << "time's up";
    EXPECT_EQ(got.points, want.points) << "points gained";
}

TEST(AnswerMarks, EachAnswerIsMarkedAtTheTapOnEitherPath) {
    // The wanted values follow the field order of Seen. The points depend on the path as well as
    // the scene: DoubleIt gives +4 by tap but +1 by button. A wrong answer or a time-out shows no
    // points.
    struct Case {
        std::string_view scene;
        Wiring wiring;
        const char* answer;  // "Right", "Wrong" or "" for a time-out
        Seen want;
    } cases[] = {
        {scene::Add, Wiring::Tap, "Right", {true, false, true, false, false, false, "+1"}},
        {scene::DoubleIt, Wiring::Tap, "Right", {true, false, true, false, false, false, "+4"}},
        {scene::DoubleIt, Wiring::Button, "Right", {true, false, true, false, false, false, "+1"}},
        {scene::Average, Wiring::Button, "Right", {true, false, true, false, false, false, "+6"}},
        {scene::Add2, Wiring::Tap, "Right", {true, false, true, false, false, false, "+1"}},
        {scene::Add, Wiring::Tap, "Wrong", {false, true, true, true, true, false, ""}},
        {scene::InverseIt, Wiring::Button, "Wrong", {false, true, true, true, true, false, ""}},
        {scene::Add2, Wiring::Button, "Wrong", {false, true, true, true, true, false, ""}},
        {scene::Add, Wiring::Tap, "", {false, false, true, false, true, true, ""}},
        {scene::TripleIt, Wiring::Button, "", {false, false, true, false, true, true, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.wiring == Wiring::Tap ? " tap " : " button ") + c.answer);
        ModeGame g(c.wiring);
        g.dismissTutorials();
        g.start(c.scene);
        g.h.run(0.5);
        const char* rightCard = "RightText";
        const char* wrongCard = "Wrongtext";
        // Nothing may be marked before the answer; otherwise a mark that is always on would pass
        // the check further down.
        expectSeen(seen(g.h, rightCard, wrongCard), {false, false, false, false, false, false, ""});
        // An empty answer string means that nobody answers and the clock is left to run out.
        if (*c.answer) {
            if (c.wiring == Wiring::Tap) g.h.engine().tap(c.answer);
            else g.h.engine().click(c.answer);
            g.h.frame();
        } else {
            // Stops at the first frame that shows the time-out. After 600 frames it gives up, and
            // the comparison below then fails instead of the test hanging.
            for (int i = 0; i < 600 && !g.h.object("timeUp").activeInHierarchy(); ++i) g.h.frame();
        }
        expectSeen(seen(g.h, rightCard, wrongCard), c.want);
        if (c.want.ring) {
            // The ring lies round the right card wherever the question put it.
            const Vec3 ring = g.h.object("rightRing").position(), card = g.h.object(rightCard).position();
            EXPECT_FLOAT_EQ(ring.x, card.x);
            EXPECT_FLOAT_EQ(ring.y, card.y);
        }
    }
}

TEST(AnswerMarks, TheGamesOwnHandlingIsUnchanged) {
    // The same question, with its marks and with them taken out of the scene: the same store,
    // log and events, frame by frame.
    for (const char* answer : {"Right", "Wrong"}) {
        SCOPED_TRACE(answer);
        // Index 0 holds the run without marks, index 1 the run with them.
        std::vector<std::string> runs[2];
        for (int withMarks = 0; withMarks < 2; ++withMarks) {
            ModeGame g;
            g.dismissTutorials();
            // Both runs need the same seed, set before the scene starts, or they could be asked
            // different questions and differ for that reason alone.
            g.h.random().seed(11);
            g.start(scene::Add);
            if (!withMarks) g.h.object("AnswerMarks").removeFirst<AnswerMarks>();
            g.h.run(0.5);
            g.h.engine().tap(answer);
            g.h.run(0.6);
            for (auto& l : g.h.log().take()) runs[withMarks].push_back("log " + l);
            for (auto& e : g.h.events().take()) runs[withMarks].push_back("event " + e);
            // The fallback of -1 keeps a key that was never stored apart from one stored as 0.
            for (const char* k : {"Score", "highscore", "Counter"})
                runs[withMarks].push_back(std::string(k) + " " + std::to_string(g.h.store().getInt(k, -1)));
            runs[withMarks].push_back(g.h.engine().sceneName());
        }
        // Three store values and the scene name always make 4 entries, so more than 6 means at
        // least three log or event lines. Without this, two runs in which nothing happened would
        // compare equal.
        EXPECT_GT(runs[1].size(), 6u) << "the question was answered and handled";
        EXPECT_EQ(runs[0], runs[1]);
    }
}

TEST(AnswerMarks, MarksPopInUnlessMotionIsReduced) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        ModeGame g;
        g.dismissTutorials();
        PlayerOptions o;
        o.reducedMotion = reduced;
        g.h.engine().playerOptions().set(o);
        g.start(scene::Add);
        g.h.run(0.5);
        // Read while the badge is still hidden, because the pop changes the size once the answer
        // is given.
        const Vec2 full = g.h.object("rightBadge").size();
        g.h.engine().tap("Right");
        g.h.frame();
        // The first frame after the tap is where the two settings differ: reduced motion must
        // already be at full width, normal motion still below nine tenths of it.
        const float first = g.h.object("rightBadge").size().x;
        if (reduced)
            EXPECT_FLOAT_EQ(first, full.x) << "at its size at once";
        else
            EXPECT_LT(first, full.x * 0.9f) << "small at first";
        g.h.run(0.2);
        EXPECT_FLOAT_EQ(g.h.object("rightBadge").size().x, full.x) << "then at its size";
    }
}

TEST(AnswerMarks, TheLevelSceneMarksAWrongAnswerAndATimeOut) {
    SceneRegistry scenes;
    registerGameScenes(scenes);
    for (bool timeout : {false, true}) {
        SCOPED_TRACE(timeout ? "time-out" : "wrong");
        Harness h(scenes);
        h.store().setInt("Levels", 7);
        h.load(scene::GamePlay);
        h.run(0.5);
        // With the half second already played this makes 8.5 s, past the level's 8 s clock.
        if (timeout)
            h.run(8);
        else
            h.engine().click("Wrong");
        h.frame();
        // The cards in this scene are named Right and Wrong. Both endings show the check and the
        // ring; the coral face and the cross need a wrong card to have been chosen, and the
        // time-out mark needs nobody to have answered.
        expectSeen(seen(h, "Right", "Wrong"), {false, !timeout, true, !timeout, true, timeout, ""});
        h.run(0.6);
        EXPECT_TRUE(h.object("completePanel").activeInHierarchy()) << "the level ends as before";
    }
}

TEST(ClockWarning, TheLastSecondsTurnThickenAndPulse) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        ModeGame g;
        g.dismissTutorials();
        PlayerOptions o;
        o.reducedMotion = reduced;
        g.h.engine().playerOptions().set(o);
        g.start(scene::Add);  // a 5 s clock
        GameObject& bar = g.h.object("timeBar");
        // Colour and size are taken while the clock is calm and serve as the measure for
        // everything below.
        const Color calm = bar.get<Image>()->color;
        const Vec2 size = bar.size();
        auto warns = [&] { return g.h.object("ClockWarning").get<ClockWarning>()->warns(); };
        // 5 - 3.4 leaves 1.6 s. The next 0.2 s brings it to 1.4 s, so the two checks close in on
        // the moment the warning begins from both sides.
        g.h.run(3.4);
        EXPECT_FALSE(warns()) << "1.6 s left";
        expectColour(bar.get<Image>()->color, calm);
        EXPECT_FLOAT_EQ(bar.size().y, size.y);
        g.h.run(0.2);
        EXPECT_TRUE(warns()) << "1.4 s left";
        EXPECT_GT(bar.size().y, size.y * 1.3f) << "thicker, not only another colour";
        const Color hot = bar.get<Image>()->color;
        // Adds up the change in green and blue only; a change in red would not count towards the
        // 0.15.
        EXPECT_GT(std::fabs(hot.g - calm.g) + std::fabs(hot.b - calm.b), 0.15f) << "another colour too";
        // Over a pulse the bar swells and settles; a still bar stays as it is.
        float lo = 1e9f, hi = 0;
        // The lowest and highest of 24 frames are kept because a single frame could fall anywhere
        // in the pulse. With reduced motion the two must be equal, though the bar is still thicker
        // than when calm.
        for (int i = 0; i < 24; ++i) {
            g.h.frame();
            lo = std::min(lo, bar.size().y);
            hi = std::max(hi, bar.size().y);
        }
        if (reduced)
            EXPECT_FLOAT_EQ(hi, lo);
        else
            EXPECT_GT(hi - lo, size.y * 0.1f);
        // An answer ends the clock and its warning.
        g.h.engine().tap("Right");
        g.h.frame();
        EXPECT_FALSE(warns());
        // The height must come back exactly, not stay at whatever the pulse had reached when the
        // answer came.
        EXPECT_FLOAT_EQ(bar.size().y, size.y);
    }
}

TEST(ClockWarning, TheLevelsClockWarnsToo) {
    SceneRegistry scenes;
    registerGameScenes(scenes);
    Harness h(scenes);
    h.store().setInt("Levels", 3);
    h.load(scene::GamePlay);
    // The level's clock is 8 s, so 6 s played leaves 2 s and one more second leaves 1 s; the
    // warning has to begin between the two.
    h.run(6.0);
    EXPECT_FALSE(h.object("ClockWarning").get<ClockWarning>()->warns()) << "2 s of 8 left";
    h.run(1.0);
    EXPECT_TRUE(h.object("ClockWarning").get<ClockWarning>()->warns()) << "1 s left";
}

}  // namespace
}  // namespace nb
